// The main window's handlers and the error report, on the reference backend: which box each
// handler asks for, with which caption, icon and text.

#include "EConvertError.h"
#include "InformationText.h"
#include "MessageBoxes.h"
#include "NullBackend.h"
#include "TApplication.h"
#include "TBitBtn.h"
#include "TEdit.h"
#include "uKnobelwix.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a new fixture, and so its own application and its own CreateForm call. The member
// application is initialised before the constructor body runs, although it is declared below it,
// so it exists when the body goes through Application.
class Handlers : public ::testing::Test {
protected:
    Handlers()
    {
        // Conversion errors that leave a click handler end up here, which is why the tests can
        // call Click without catching anything.
        Application->OnException = ReportError;
        Application->CreateForm(Form1);
        // Taking the boxes empties the record, so each test counts only those it causes itself.
        TakeShownBoxes();
    }

    TApplication application;
};

} // namespace

TEST_F(Handlers, LosGehtsShowsTheResultUnderTheApplicationsTitleWithoutAnIcon)
{
    SetEditText(*Form1->EdtAnzahl, "12");
    Form1->BitBtnLosGehts->Click();
    const std::vector<TShownBox> boxes = TakeShownBoxes();
    // The assertion ends the test before boxes[0] could read from an empty vector.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, Application->Title());
    EXPECT_NE(boxes[0].caption, Form1->Layout().caption) << "not the window's caption";
    EXPECT_EQ(boxes[0].icon, TMessageIcon::None);
    EXPECT_EQ(boxes[0].text, "...");
    EXPECT_FALSE(boxes[0].standard);
    EXPECT_EQ(Form1->EdtAnzahl->Text(), "12") << "the field keeps its text";
}

TEST_F(Handlers, InformationShowsTheInformationBox)
{
    Form1->BitBtnInformation->Click();
    const std::vector<TShownBox> boxes = TakeShownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Informationen");
    EXPECT_EQ(boxes[0].icon, TMessageIcon::Information);
    EXPECT_EQ(boxes[0].text, InformationText());
    EXPECT_FALSE(boxes[0].standard);
}

TEST_F(Handlers, ACountThatDoesNotConvertReachesTheErrorReportWhole)
{
    // The explicit length keeps all four bytes; built from the bare literal, the string would end
    // at the NUL as "12", which converts.
    const std::string typed("12\0x", 4);
    SetEditText(*Form1->EdtAnzahl, typed);
    Form1->BitBtnLosGehts->Click();
    const std::vector<TShownBox> boxes = TakeShownBoxes();
    ASSERT_EQ(boxes.size(), 1u) << "the report only, no result box";
    EXPECT_TRUE(boxes[0].standard);
    EXPECT_EQ(boxes[0].caption, Application->Title());
    EXPECT_EQ(boxes[0].icon, TMessageIcon::Error);
    EXPECT_EQ(boxes[0].text, "'" + typed + "' ist kein g\xFCltiger Integerwert.")
        << "the NUL and what follows it included";

    // An empty field is a failed conversion, not a count of zero.
    SetEditText(*Form1->EdtAnzahl, "");
    Form1->BitBtnLosGehts->Click();
    // The first report was already taken, so index 0 is the new one; at() throws if no box was
    // shown.
    EXPECT_EQ(TakeShownBoxes().at(0).text, "'' ist kein g\xFCltiger Integerwert.");
}

TEST_F(Handlers, SchliessenClosesTheMainWindowAndEndsTheProgram)
{
    // Showing the window first makes the later visible check prove a change.
    Form1->Show();
    Form1->BitBtnSchliessen->Click();
    EXPECT_FALSE(Form1->Native().visible);
    EXPECT_TRUE(application.Native().terminated);
    EXPECT_TRUE(TakeShownBoxes().empty()) << "no question";
}

// The comparison with '.' (46) is strict, so a message already ending in one is not given a
// second. The byte FC counts as 252; read as a signed char it would be -4 and get no full stop. An
// empty message has no last character to compare and stays empty.
TEST(ErrorReport, AddsAFullStopOnlyAfterCharactersAboveIt)
{
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"'abc' ist kein g\xFCltiger Integerwert", "'abc' ist kein g\xFCltiger Integerwert."},
        {"ends.", "ends."},
        {"ends-", "ends-"}, // '-' is below the full stop
        {"ends ", "ends "},
        {"ends/", "ends/."}, // '/' is just above it
        {"\xFC", "\xFC."},   // a high byte counts by its unsigned code
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorReportText(c.message), c.shown) << c.message;
}
