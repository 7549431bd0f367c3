// The density rule and its rounding.

#include "LayoutScaling.h"

#include <gtest/gtest.h>

TEST(MulDiv, RoundsHalfAwayFromZeroWithoutOverflow)
{
    const struct {
        int number, numerator, denominator, result;
    } cases[] = {
        {11, 120, 96, 14}, // 13.75
        {10, 3, 4, 8},     // 7.5 rounds up
        {-10, 3, 4, -8},   // and -7.5 down
        {10, -3, 4, -8},
        {10, 3, -4, -8},
        {-10, -3, 4, 8},
        {266, 16, 13, 327},
        {5, 1, 2, 3},
        {3, 1, 2, 2},
        {0, 7, 3, 0},
        {7, 0, 3, 0},
        {2147483647, 2, 2, 2147483647}, // the product needs 64 bits
        {7, 1, 0, -1},                  // no denominator
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

namespace {

constexpr TFontDescription kWindowFont{"MS Sans Serif", 11, false, false, {}};
constexpr TFormDescription kLayout{.className = "TForm1",
                                   .name = "Form1",
                                   .caption = "",
                                   .bounds = {241, 201, 266, 231},
                                   .font = kWindowFont,
                                   .pixelsPerInch = 96,
                                   .textHeight = 13,
                                   .borderStyle = TFormBorderStyle::bsSingle,
                                   .borderIcons = biSystemMenu,
                                   .position = TPosition::poScreenCenter,
                                   .controls = {},
                                   .tabOrder = {}};

} // namespace

TEST(LayoutScaling, TheWindowFontGrowsWithTheDensityFirst)
{
    EXPECT_EQ(ScreenFontHeight(kLayout, 96), 11) << "the stored density changes nothing";
    EXPECT_EQ(ScreenFontHeight(kLayout, 120), 14);
    EXPECT_EQ(ScreenFontHeight(kLayout, 144), 17); // 16.5
    EXPECT_EQ(ScreenFontHeight(kLayout, 72), 8);   // 8.25
}

TEST(LayoutScaling, ThenEverythingByTheTextHeightOverTheStoredOne)
{
    EXPECT_TRUE(LayoutScale(kLayout, 13).IsIdentity());
    const TScale grow = LayoutScale(kLayout, 16);
    EXPECT_FALSE(grow.IsIdentity());
    EXPECT_EQ(grow(266), 327);
    EXPECT_EQ(grow(231), 284);
    const TBounds scaled = Scaled({8, 82, 249, 84}, grow);
    EXPECT_EQ(scaled.left, 10);
    EXPECT_EQ(scaled.top, 101);
    EXPECT_EQ(scaled.width, 306);
    EXPECT_EQ(scaled.height, 103);
}
