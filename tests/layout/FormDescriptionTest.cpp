// The typed descriptions that the build compiles from stored layouts: the main window's, control
// by control, and a small layout of texts beyond ASCII and of the defaults.

#include "TextsLayout.h"
#include "uKnobelwixLayout.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;

// What the window's code relies on holds at compile time.
static_assert(Form1Layout.Has("EdtAnzahl", TControlClass::Edit));
static_assert(!Form1Layout.Has("EdtAnzahl", TControlClass::Label));
static_assert(Form1Layout.IndexOf("Form1") == -1 && Form1Layout.IndexOf("Nobody") == -1);
static_assert(Form1Layout.NamesHandler("BitBtnSchliessenClick"));
static_assert(!Form1Layout.NamesHandler("BitBtnSchliessen"));

std::string Describe(const TFontDescription& font)
{
    std::string text = std::string(font.family) + ", " + std::to_string(font.height) + " px" +
                       (font.bold ? ", bold" : "");
    if (font.hasColor)
        text += ", rgb " + std::to_string(font.color.red) + "/" + std::to_string(font.color.green) +
                "/" + std::to_string(font.color.blue);
    return text;
}

std::string Describe(const TBounds& bounds)
{
    return std::to_string(bounds.left) + ", " + std::to_string(bounds.top) + " " +
           std::to_string(bounds.width) + " x " + std::to_string(bounds.height);
}

// A text of the description as gtest prints it readably; a null text as "".
std::string_view Text(const char* text)
{
    return text ? text : "";
}

const TFontDescription kWindowFont{"MS Sans Serif", 11, false, false, {}};
const TFontDescription kGroupBoxFont{"MS Sans Serif", 11, true, false, {}};

struct ExpectedControl {
    const char* name;
    TControlClass controlClass;
    const char* parent; // nullptr: the window
    TBounds bounds;
    std::string_view caption;      // as the layout gives it
    std::string_view shownCaption; // with the kind's own caption where the layout gives none
    bool ownFont;
    TFontDescription font; // the font shown, the control's own or inherited
    TBitBtnKind kind;
    const char* onClick;
    const char* buddy;
};

// The main window's controls in creation order: name, class, parent, bounds, the caption the
// layout gives and the one shown, own font or not and the font shown, kind, handler, buddy.
// clang-format off
const ExpectedControl kMainWindow[] = {
    {"PnlUeberschrift", TControlClass::Panel, nullptr, {8, 8, 249, 49},
     "Knobelwix (V0.9)", "Knobelwix (V0.9)", true, {"Arial", 24, true, true, {0, 0, 128}},
     TBitBtnKind::bkCustom, nullptr, nullptr},
    {"BitBtnSchliessen", TControlClass::BitBtn, nullptr, {112, 194, 95, 28},
     "", "&Schlie\337en", false, kWindowFont,
     TBitBtnKind::bkClose, "BitBtnSchliessenClick", nullptr},
    {"GrpBoxWasMacheIch", TControlClass::GroupBox, nullptr, {8, 82, 249, 84},
     "Was mache ich?", "Was mache ich?", true, kGroupBoxFont,
     TBitBtnKind::bkCustom, nullptr, nullptr},
    {"LblAnzahl", TControlClass::Label, "GrpBoxWasMacheIch", {15, 41, 43, 16},
     "Anzahl:", "Anzahl:", true, {"MS Sans Serif", 15, false, false, {}},
     TBitBtnKind::bkCustom, nullptr, "EdtAnzahl"},
    {"EdtAnzahl", TControlClass::Edit, "GrpBoxWasMacheIch", {65, 39, 49, 21},
     "", "", true, {"MS Sans Serif", 11, false, false, {}},
     TBitBtnKind::bkCustom, nullptr, nullptr},
    {"BitBtnLosGehts", TControlClass::BitBtn, "GrpBoxWasMacheIch", {138, 36, 95, 28},
     "&Los geht's!", "&Los geht's!", false, kGroupBoxFont,
     TBitBtnKind::bkOK, "BitBtnLosGehtsClick", nullptr},
    {"BitBtnInformation", TControlClass::BitBtn, nullptr, {8, 194, 95, 28},
     "&Information", "&Information", false, kWindowFont,
     TBitBtnKind::bkHelp, "BitBtnInformationClick", nullptr},
};
// clang-format on

} // namespace

TEST(FormDescription, MainWindowHoldsItsControlsInCreationOrder)
{
    const TFormDescription& form = Form1Layout;
    ASSERT_EQ(form.controls.size(), std::size(kMainWindow));
    for (std::size_t i = 0; i < form.controls.size(); ++i) {
        const TControlDescription& control = form.controls[i];
        const ExpectedControl& expected = kMainWindow[i];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(Text(control.name), std::string_view(expected.name));
        EXPECT_EQ(control.controlClass, expected.controlClass);
        const int parent = expected.parent ? form.IndexOf(expected.parent) : -1;
        EXPECT_EQ(control.parent, parent);
        EXPECT_LT(control.parent, static_cast<int>(i)) << "a parent is created first";
        EXPECT_EQ(Describe(control.bounds), Describe(expected.bounds));
        EXPECT_EQ(Text(control.caption), expected.caption);
        EXPECT_EQ(Text(control.ShownCaption()), expected.shownCaption);
        EXPECT_EQ(control.hasFont, expected.ownFont);
        EXPECT_EQ(Describe(form.FontOf(static_cast<int>(i))), Describe(expected.font));
        EXPECT_EQ(control.kind, expected.kind);
        EXPECT_EQ(Text(control.onClick), Text(expected.onClick));
        EXPECT_EQ(Text(control.buddy), Text(expected.buddy));
    }
}

TEST(FormDescription, MainWindowSettingsAndTabOrder)
{
    const TFormDescription& form = Form1Layout;
    EXPECT_EQ(Text(form.className), "TForm1"sv);
    EXPECT_EQ(Text(form.name), "Form1"sv);
    EXPECT_EQ(Text(form.caption), "Knobelwix (V0.9)"sv);
    EXPECT_EQ(Describe(form.bounds), Describe(TBounds{241, 201, 266, 231}));
    EXPECT_EQ(Describe(form.font), Describe(kWindowFont));
    EXPECT_EQ(form.pixelsPerInch, 96);
    EXPECT_EQ(form.textHeight, 13);
    EXPECT_EQ(form.borderStyle, TFormBorderStyle::bsSingle);
    EXPECT_EQ(form.borderIcons, unsigned{biSystemMenu | biMinimize | biMaximize});
    EXPECT_EQ(form.position, TPosition::poScreenCenter);
    EXPECT_EQ(std::vector<std::string_view>(form.tabOrder.begin(), form.tabOrder.end()),
              (std::vector<std::string_view>{"EdtAnzahl", "BitBtnLosGehts", "BitBtnInformation",
                                             "BitBtnSchliessen"}));
}

TEST(FormDescription, TextsAreWindows1252BytesAndUnsetFieldsHaveTheirDefaults)
{
    const TFormDescription& form = TextsLayout;
    EXPECT_EQ(Text(form.caption), "Gr\xF6\xDF"
                                  "e"sv);
    // The digits after the sharp s and the letter after the euro sign stay characters of their own.
    EXPECT_EQ(Text(form.controls[0].caption), "Ma\xDF"
                                              "1 \x80"
                                              "e \"\\\" && \x8C"sv);
    EXPECT_EQ(Text(form.controls[2].caption), "12"sv) << "an edit's text at start";
    EXPECT_EQ(Describe(form.bounds), Describe(TBounds{-3, 0, 100, 50}));
    EXPECT_EQ(Describe(form.font), "Tahoma, 13 px, bold, rgb 255/1/2");
    EXPECT_EQ(form.pixelsPerInch, 120);
    EXPECT_EQ(form.textHeight, 16);
    EXPECT_EQ(form.borderStyle, TFormBorderStyle::bsSizeable);
    EXPECT_EQ(form.borderIcons, 0u);
    EXPECT_EQ(form.position, TPosition::poDesigned);
    EXPECT_TRUE(form.tabOrder.empty());

    const TControlDescription& bare = form.controls[1];
    EXPECT_STREQ(bare.caption, "");
    EXPECT_FALSE(bare.hasFont);
    EXPECT_EQ(Describe(form.FontOf(1)), Describe(form.font)) << "the form's font";
    EXPECT_EQ(bare.kind, TBitBtnKind::bkCustom);
    EXPECT_EQ(bare.onClick, nullptr);
    EXPECT_EQ(bare.buddy, nullptr);
}
