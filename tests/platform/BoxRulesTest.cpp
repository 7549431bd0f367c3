// Where a box's parts go, where a window stands, and the Ctrl+C copy.

#include "BoxRules.h"

#include "ExpectedBoxCopy.h"

#include <gtest/gtest.h>

namespace {

// Reports the four comparisons as one result, so a failed EXPECT_TRUE says that two rectangles
// differ but not in which field.
bool SameBounds(const TBounds& a, const TBounds& b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

} // namespace

TEST(BoxRules, TheTextIsAtMostHalfTheScreenWideAndSpacingFollowsTheFont)
{
    // The odd width shows that the half is rounded down: 1279 / 2 is 639.5 and gives 639.
    EXPECT_EQ(BoxTextWidthLimit(1024), 512);
    EXPECT_EQ(BoxTextWidthLimit(1279), 639);
    // For 16 the margin is the full 16 and the gap three quarters of it, 12. The button test below
    // builds on that 12.
    const TBoxSpacing spacing = BoxSpacingFor(16);
    EXPECT_EQ(spacing.margin, 16);
    EXPECT_EQ(spacing.gap, 12);
}

TEST(BoxRules, TheOkButtonIsAtLeast75PixelsWideWithRoomBesideItsCaption)
{
    const TBoxSpacing spacing = BoxSpacingFor(16);
    // The caption width plus the gap of 12 is compared with the minimum: 40 + 12 = 52 is raised to
    // 75, while 70 + 12 = 82 stands. The height passes through unchanged.
    EXPECT_EQ(BoxButtonSize({40, 30}, spacing).width, 75);
    EXPECT_EQ(BoxButtonSize({70, 30}, spacing).width, 82);
    EXPECT_EQ(BoxButtonSize({70, 30}, spacing).height, 30);
}

TEST(BoxRules, IconTopLeftTextBesideItOneOkCentredBelowBoth)
{
    // Margin 10 and gap 8 differ, so an arrangement that mixes the two up fails the sums below.
    const TBoxSpacing spacing{10, 8};
    // The content is 32 + 8 + 200 = 240 wide, 260 with both margins, so the button starts at (260
    // - 80) / 2 = 90.
    const TBoxArrangement withIcon = ArrangeBox({.text = {200, 20},
                                                 .hasIcon = true,
                                                 .button = {80, 30},
                                                 .spacing = spacing,
                                                 .captionWidth = 0});
    EXPECT_TRUE(SameBounds(withIcon.icon, {10, 10, 32, 32}));
    EXPECT_TRUE(SameBounds(withIcon.text, {10 + 32 + 8, 10, 200, 20}));
    // The icon is taller than one line of text, so the button goes below the icon.
    EXPECT_TRUE(SameBounds(withIcon.button, {(260 - 80) / 2, 10 + 32 + 8, 80, 30}));
    EXPECT_EQ(withIcon.client.width, 10 + 32 + 8 + 200 + 10);
    EXPECT_EQ(withIcon.client.height, 10 + 32 + 8 + 30 + 10);

    // Without an icon neither its 32 pixels nor the gap beside it is reserved, and the text starts
    // at the margin. The widest part is now the button: 80 + 2 * 10 = 100. The narrower text stays
    // at the left margin and is not centred.
    const TBoxArrangement plain = ArrangeBox({.text = {30, 60},
                                              .hasIcon = false,
                                              .button = {80, 30},
                                              .spacing = spacing,
                                              .captionWidth = 0});
    EXPECT_EQ(plain.icon.width, 0);
    EXPECT_TRUE(SameBounds(plain.text, {10, 10, 30, 60}));
    EXPECT_EQ(plain.client.width, 100) << "the button is wider than the text";
    EXPECT_TRUE(SameBounds(plain.button, {10, 10 + 60 + 8, 80, 30}));
    EXPECT_EQ(plain.client.height, 10 + 60 + 8 + 30 + 10);

    // The parts alone need only 100, so the caption decides. Its width is taken as the client
    // width without margins added, and the button is centred in the widened box: (300 - 80) / 2 =
    // 110.
    const TBoxArrangement titled = ArrangeBox({.text = {30, 20},
                                               .hasIcon = false,
                                               .button = {80, 30},
                                               .spacing = spacing,
                                               .captionWidth = 300});
    EXPECT_EQ(titled.client.width, 300) << "wide enough to show the caption whole";
    EXPECT_EQ(titled.button.left, 110);
}

TEST(BoxRules, AWindowIsCentredByItsWholeSizeButNeverLeftOfOrAboveTheScreen)
{
    // Half of the free space goes on each side: (1024 - 268) / 2 = 378 and (768 - 252) / 2 = 258.
    const TPoint centred = CentredPosition({0, 0, 1024, 768}, {268, 252});
    EXPECT_EQ(centred.x, 378);
    EXPECT_EQ(centred.y, 258);
    // The screen's own origin is added to the offset. The odd free width, 800 - 201 = 599, is
    // halved downwards to 299.
    const TPoint onSecond = CentredPosition({1024, 100, 800, 600}, {201, 100});
    EXPECT_EQ(onSecond.x, 1024 + 299);
    EXPECT_EQ(onSecond.y, 100 + 250);
    // Plain centring would give (640 - 1000) / 2 = -180, so the position is held at the screen's
    // left and top edge, and the excess runs off to the right and below.
    const TPoint tooLarge = CentredPosition({0, 0, 640, 480}, {1000, 900});
    EXPECT_EQ(tooLarge.x, 0);
    EXPECT_EQ(tooLarge.y, 0);
}

TEST(BoxRules, TheCopyHasTheSevenLinesOfTheBoxEachEndingInCrLf)
{
    EXPECT_EQ(BoxCopyText("Knobelwix", "...", {"OK"}), ExpectedBoxCopy("Knobelwix", "..."));
    // The text's own lines end in CR LF too, however the text breaks them.
    const std::string rule(27, '-');
    const std::string head = rule + "\r\nInformationen\r\n" + rule + "\r\n";
    const std::string tail = "\r\n" + rule + "\r\nOK   \r\n" + rule + "\r\n";
    // A CR directly followed by LF is one break, and a CR or LF on its own is one as well. The
    // last variant holds LF then CR, which therefore counts as two breaks and gives the blank
    // line.
    for (const char* text : {"a\rb\r\rc", "a\nb\n\nc", "a\r\nb\r\n\r\nc", "a\r\nb\n\rc"})
        EXPECT_EQ(BoxCopyText("Informationen", text, {"OK"}), head + "a\r\nb\r\n\r\nc" + tail)
            << text;
    // A break at the end of the text is kept: the text's CR LF is followed by the one that opens
    // the tail, which leaves an empty line above the rule.
    EXPECT_EQ(BoxCopyText("Informationen", "a\r", {"OK"}), head + "a\r\n" + tail);
    // ExpectedBoxCopy has to convert lone CRs just as BoxCopyText does, or this comparison fails.
    EXPECT_EQ(BoxCopyText("Informationen", "a\rb\r\rc", {"OK"}),
              ExpectedBoxCopy("Informationen", "a\rb\r\rc"));
    // Ampersands leave the button labels, each of which is followed by three spaces.
    EXPECT_EQ(BoxCopyText("C", "t", {"&Ja", "&Nein"}), rule + "\r\nC\r\n" + rule + "\r\nt\r\n" +
                                                           rule + "\r\nJa   Nein   \r\n" + rule +
                                                           "\r\n");
}

TEST(BoxRules, OnlyCtrlAndCAloneCopyTheBox)
{
    // The three flags are Shift, Ctrl and Alt, in that order.
    EXPECT_TRUE(IsBoxCopyKey('C', false, true, false));
    EXPECT_FALSE(IsBoxCopyKey('C', true, true, false)) << "Ctrl+Shift+C";
    EXPECT_FALSE(IsBoxCopyKey('C', false, true, true)) << "Ctrl+Alt+C";
    EXPECT_FALSE(IsBoxCopyKey('C', false, false, false));
    EXPECT_FALSE(IsBoxCopyKey('V', false, true, false));
}
