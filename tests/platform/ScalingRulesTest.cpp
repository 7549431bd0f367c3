// The density rule and its rounding.

#include "FontStandIns.h"
#include "LayoutScaling.h"

#include <gtest/gtest.h>

// Each row works out number * numerator / denominator, rounded to the nearest whole number with
// halves going away from zero. The later tests rest on this rounding, since their expected sizes
// are rounded quotients too.
TEST(MulDiv, RoundsHalfAwayFromZeroWithoutOverflow)
{
    // The sign comes from all three arguments together: one negative turns 7.5 into -8 wherever it
    // stands, two cancel out to 8. The largest int times 2 is 4294967294, which no 32-bit int
    // holds, though the quotient fits again. A zero denominator gives -1 instead of dividing.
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
// The figures the tests below scale from: font height 11, density 96, text height 13 and a client
// area of 266 by 231. Changing one of them shifts nearly every expected number.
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

// The font height is multiplied by the screen's density over the stored 96 and rounded: 11 * 120 /
// 96 = 13.75 gives 14. A lower density shrinks it the same way.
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
    // A measured height of 16 over the stored 13 is the factor for all lengths: 266 * 16 / 13 =
    // 327.4 gives 327.
    const TScale grow = LayoutScale(kLayout, 16);
    EXPECT_FALSE(grow.IsIdentity());
    EXPECT_EQ(grow(266), 327);
    EXPECT_EQ(grow(231), 284);
    // Position and size are rounded separately: 8 becomes 9.8 and so 10, 249 becomes 306.5 and so
    // 306.
    const TBounds scaled = Scaled({8, 82, 249, 84}, grow);
    EXPECT_EQ(scaled.left, 10);
    EXPECT_EQ(scaled.top, 101);
    EXPECT_EQ(scaled.width, 306);
    EXPECT_EQ(scaled.height, 103);
}

// Density acts only through the window font: ScaleLayout derives that font's height, hands it to
// the callback to be measured, and scales by the answer over the stored text height.
TEST(LayoutScaling, TheWholeLayoutIsScaledOnceFromTheDensityAndTheMeasuredZero)
{
    constexpr TFontDescription kBold{"MS Sans Serif", 11, true, false, {}};
    constexpr TControlDescription kControls[] = {
        {"Box",
         TControlClass::GroupBox,
         -1,
         {8, 82, 249, 84},
         "",
         true,
         kBold,
         TBitBtnKind::bkCustom,
         nullptr,
         nullptr},
        {"Go",
         TControlClass::BitBtn,
         0,
         {138, 36, 95, 28},
         "",
         false,
         {},
         TBitBtnKind::bkOK,
         nullptr,
         nullptr},
    };
    TFormDescription layout = kLayout;
    layout.controls = kControls;

    // Comparing the whole list checks both the height passed in and that the callback ran exactly
    // once.
    std::vector<int> asked;
    const TScaledLayout large = ScaleLayout(layout, 120, [&](int windowFontHeight) {
        asked.push_back(windowFontHeight);
        return 16;
    });
    EXPECT_EQ(asked, std::vector<int>{14}) << "the window font at the screen's density";
    EXPECT_EQ(large.windowFontHeight, 14);
    EXPECT_EQ(large.client.width, 327);
    EXPECT_EQ(large.client.height, 284);
    ASSERT_EQ(large.controls.size(), 2u);
    EXPECT_EQ(large.controls[0].bounds.top, 101);
    // This 14 is 11 * 16 / 13 = 13.5 rounded, by the layout's factor; the window font's 14 is
    // 13.75 rounded, by density.
    EXPECT_EQ(large.controls[0].fontHeight, 14) << "a font of its own grows with the layout";
    EXPECT_EQ(large.controls[1].bounds.width, 117);
    EXPECT_EQ(large.controls[1].fontHeight, 0) << "without one it takes its parent's";
    EXPECT_EQ(ShownFontHeight(layout, large, 0), 14);
    // The button's stored 0 means no font of its own, so the lookup goes on to control 0, its
    // parent.
    EXPECT_EQ(ShownFontHeight(layout, large, 1), 14) << "the parent's, resolved";
    // The button's window bounds add its group box's corner: (10, 101) + (170, 44).
    EXPECT_EQ(large.controls[1].bounds.left, 170);
    EXPECT_EQ(WindowBounds(layout, large, 1).left, 180);
    EXPECT_EQ(WindowBounds(layout, large, 1).top, 145);
    EXPECT_EQ(WindowBounds(layout, large, 1).width, 117);
    EXPECT_EQ(WindowBounds(layout, large, 0).top, 101) << "a child of the form as it is";

    // 13 equals the stored text height, while 0 and -1 are no usable measurement; all three must
    // leave the layout at its stored size.
    for (const int measured : {13, 0, -1}) {
        const TScaledLayout same = ScaleLayout(layout, 96, [=](int) { return measured; });
        EXPECT_TRUE(same.scale.IsIdentity()) << measured;
        EXPECT_EQ(same.client.width, 266);
        EXPECT_EQ(same.controls[0].fontHeight, 11);
    }

    // A control with no font of its own nor above it shows the window font.
    constexpr TControlDescription kPlain[] = {{"Lbl",
                                               TControlClass::Label,
                                               -1,
                                               {8, 8, 40, 13},
                                               "",
                                               false,
                                               {},
                                               TBitBtnKind::bkCustom,
                                               nullptr,
                                               nullptr}};
    layout.controls = kPlain;
    const TScaledLayout plain = ScaleLayout(layout, 144, [](int) { return 20; });
    EXPECT_EQ(plain.controls[0].fontHeight, 0);
    // 11 * 144 / 96 = 16.5 gives 17. The factor 20 / 13 is not applied on top, as the window font
    // already carries the density.
    EXPECT_EQ(ShownFontHeight(layout, plain, 0), 17);
}

TEST(FontStandIns, NameTheFacesForTheLayoutsFamiliesAndNarrowTheLargeSans)
{
    ASSERT_NE(FontStandInFor("MS Sans Serif"), nullptr);
    // Names match whatever their case, but only as a whole: the shortened "MS Sans" below finds
    // nothing.
    EXPECT_STREQ(FontStandInFor("ms sans serif")->face, "DejaVu Sans Condensed");
    EXPECT_STREQ(FontStandInFor("Arial")->face, "Liberation Sans");
    EXPECT_EQ(FontStandInFor("Tahoma"), nullptr) << "asked of the system as it is";
    EXPECT_EQ(FontStandInFor("MS Sans"), nullptr);

    // The narrowing starts between heights 14 and 15 and concerns this family alone; the others
    // keep full width even at 40.
    EXPECT_EQ(StandInWidthPercent("MS Sans Serif", 14), 100);
    EXPECT_EQ(StandInWidthPercent("MS Sans Serif", 15), 75);
    EXPECT_EQ(StandInWidthPercent("Arial", 40), 100);
    EXPECT_EQ(StandInWidthPercent("Tahoma", 40), 100);
}
