// The box recipe on the reference backend's box window: what it measures, where it puts the
// parts and the window, and the copy key.

#include "BackendParts.h"
#include "BoxWindow.h"
#include "ExpectedBoxCopy.h"
#include "NullBackend.h"
#include "TApplication.h"
#include "TMessageForm.h"

#include <gtest/gtest.h>

namespace {

// Drives the message box recipe without a real window. Some tests show a box through TMessageForm
// or TApplication and read back what the reference backend recorded, and others call the limit
// functions directly or run the recipe on a probe window that stores the figures it is handed. The
// recorded boxes and the clipboard are shared between tests, so a test empties them before it acts
// and counts afterwards.
TShownBox ShowMessageForm(const std::string& caption, TMessageIcon icon, const std::string& text)
{
    // The result is dropped on purpose: taking empties the record, so boxes left by an earlier
    // test do not spoil the count of one below.
    TakeShownBoxes();
    TMessageForm::Execute(caption, icon, text);
    std::vector<TShownBox> shown = TakeShownBoxes();
    // A function that returns a value cannot use ASSERT, so a wrong count is noted here and the
    // next line still has to cope with an empty list, where front() would be undefined.
    EXPECT_EQ(shown.size(), 1u);
    return shown.empty() ? TShownBox{} : shown.front();
}

} // namespace

TEST(BoxRecipe, ArrangesTheBoxByTheBoxRulesAndCentresItsFrameOnTheScreen)
{
    const TShownBox box = ShowMessageForm("Informationen", TMessageIcon::Information, "abc");
    const TBoxArrangement& arranged = box.arrangement;
    // Margin 13 and gap 9 from the line height; the button 75 wide as BoxButtonSize makes it.
    EXPECT_EQ(arranged.icon.left, kNullLineHeight);
    EXPECT_EQ(arranged.icon.width, kBoxIconSize);
    // Margin, icon and gap add up from the left: 13 + icon + 9.
    EXPECT_EQ(arranged.text.left, kNullLineHeight + kBoxIconSize + 9);
    EXPECT_EQ(arranged.text.width, 3 * kNullCharWidth);
    EXPECT_EQ(arranged.text.height, kNullLineHeight);
    EXPECT_EQ(arranged.button.width, 75);
    // "Informationen" has 13 letters, and the last term is the margin of 13 on both sides. The
    // text "abc" is far too short to decide the width here.
    EXPECT_EQ(arranged.button.height, kNullButtonHint.height);
    // The caption bar needs more room than icon and text: 13 characters and five squares.
    EXPECT_EQ(arranged.client.width, 13 * kNullCharWidth + 5 * kNullCaptionBarHeight + 2 * 13);

    // The frame's border counts on both sides, the caption bar once in the height. Centring the
    // client area alone would put the box off by these amounts.
    const TSize frame{arranged.client.width + 2 * kNullFrame,
                      arranged.client.height + kNullCaptionBarHeight + 2 * kNullFrame};
    EXPECT_EQ(box.frameCorner.x, (kNullScreen.width - frame.width) / 2);
    EXPECT_EQ(box.frameCorner.y, (kNullScreen.height - frame.height) / 2);
}

TEST(BoxRecipe, WrapsTheTextAtHalfTheScreenAndBreaksItsLinesOnce)
{
    const TShownBox wide = ShowMessageForm("", TMessageIcon::None, std::string(200, 'x'));
    EXPECT_LE(wide.arrangement.text.width, BoxTextWidthLimit(kNullScreen.width));
    // 200 characters at 85 a line make lines of 85, 85 and 30.
    EXPECT_EQ(wide.arrangement.text.height, 3 * kNullLineHeight) << "85 characters a line";
    EXPECT_EQ(wide.arrangement.icon.width, 0) << "no icon";

    const TShownBox lines = ShowMessageForm("", TMessageIcon::None, "a\r\nb\rc\nd");
    EXPECT_EQ(lines.arrangement.text.height, 4 * kNullLineHeight) << "CR LF is one break";
    EXPECT_EQ(lines.text, "a\r\nb\rc\nd") << "the box keeps the program's text";
}

TEST(BoxRecipe, TheCopyKeyBeepsAndCopiesTheBoxAndOtherKeysGoOn)
{
    const std::unique_ptr<TBoxWindow> box =
        BackendParts().makeBox("Knobelwix", TMessageIcon::None, "...");
    // Beeps and text are kept outside the box, so they are reset before counting.
    NullClipboard() = {};
    EXPECT_FALSE(box->TakeCopyKey('C', true, true, false)) << "Ctrl+Shift+C";
    EXPECT_FALSE(box->TakeCopyKey('V', false, true, false));
    // Refused keys must leave no trace, hence this check comes before the one key that is taken.
    EXPECT_EQ(NullClipboard().beeps, 0);
    EXPECT_TRUE(box->TakeCopyKey('C', false, true, false));
    EXPECT_EQ(NullClipboard().beeps, 1);
    EXPECT_EQ(NullClipboard().text, ExpectedBoxCopy("Knobelwix", "..."));
}

TEST(BoxRecipe, TheHeightLimitLeavesRoomForFrameMarginsAndButtonAndAtLeastALine)
{
    EXPECT_EQ(BoxTextHeightLimit(768, 24, 13, 9, 23, 13), 768 - 24 - 26 - 9 - 23);
    // Here 60 - 24 - 26 - 9 - 23 is -22, so the last argument, the line height of 13, takes over.
    EXPECT_EQ(BoxTextHeightLimit(60, 24, 13, 9, 23, 13), 13);
}

TEST(BoxRecipe, TheStandardBoxIsTheBackendsOwnWhereItHasOne)
{
    TApplication application;
    TakeShownBoxes();
    application.MessageBox("Knobelwix", TMessageIcon::Error, "kaputt");
    const std::vector<TShownBox> shown = TakeShownBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].standard);
    EXPECT_EQ(shown[0].text, "kaputt");
}

TEST(BoxRecipe, TheSystemBoxsCopyIsTheSameAsTheBoxWindows)
{
    EXPECT_EQ(BoxCopyOf("Knobelwix", "kaputt"), ExpectedBoxCopy("Knobelwix", "kaputt"));
}

namespace {

// A box window that replaces every optional part, and notes what the recipe asks of it.
class TProbeBox final : public TBoxWindow {
public:
    TProbeBox() : TBoxWindow("Titel", TMessageIcon::None, "Text") {}

    int LineHeight() const override { return 16; }
    TSize ButtonSizeHint() const override { return {40, 25}; }
    int ButtonMinimumWidth() const override { return 90; }
    TBounds ScreenArea() const override { return {100, 0, 1000, 800}; }
    TBounds WorkArea() const override { return {100, 40, 600, 500}; }
    TSize LayOutText(int widthLimit, int heightLimit) override
    {
        widthAsked = widthLimit;
        heightAsked = heightLimit;
        return {50, 16};
    }
    int CaptionClientWidth(int margin) const override { return 300 + margin; }
    // The parameter hides the member of the same name, so the answer depends on the size asked
    // about and not on the last arrangement.
    TSize FrameSize(TSize client) const override { return {client.width + 10, client.height + 30}; }
    void Arrange(const TBoxArrangement& arrangement, TPoint frameCorner) override
    {
        ++arranged;
        client = arrangement.client;
        button = arrangement.button;
        corner = frameCorner;
    }
    void RunModal() override { ++ran; }
    void Beep() override {}
    void PutOnClipboard(const std::string&) override {}

    // These start at zero, so a part the recipe did not call shows up as a zero in the checks.
    int widthAsked = 0, heightAsked = 0, arranged = 0, ran = 0;
    TSize client{};
    TBounds button{};
    TPoint corner{};
};

} // namespace

TEST(BoxRecipe, TakesEachOptionalPartWhereTheBackendHasOne)
{
    TProbeBox box;
    // Arranging first and running afterwards is the case where a second arrangement could slip in;
    // the counter tells the two apart.
    ArrangeBoxWindow(box);
    RunBox(box);
    EXPECT_EQ(box.arranged, 1) << "arranged once, also when arranged before it runs";
    EXPECT_EQ(box.ran, 1);

    // The text is limited by the work area, less the frame, margins, gap and button.
    EXPECT_EQ(box.widthAsked, 300);
    // With a line height of 16 the margin is 16 and the gap 12, which leaves 401. The width limit
    // above is half of the work area's 600.
    EXPECT_EQ(box.heightAsked, 500 - 30 - 2 * 16 - 12 - 25);
    EXPECT_EQ(box.button.width, 90) << "the system's least button width";
    EXPECT_EQ(box.client.width, 316) << "the caption's width as the backend measures it";
    // Centred with its frame on the whole screen, not on the work area.
    EXPECT_EQ(box.corner.x, 100 + (1000 - (316 + 10)) / 2);
    // There is no offset to add because the screen area starts at 0, while the work area starts at
    // 40.
    EXPECT_EQ(box.corner.y, (800 - (box.client.height + 30)) / 2);
}
