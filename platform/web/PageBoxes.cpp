// The boxes: the page builds one, measures what it holds, the shared box rules arrange and centre
// it, and the page shows it modally until it is closed.

#include "PageBoxes.h"

#include "BoxRules.h"
#include "PageText.h"
#include "TMessageForm.h"

#include <array>
#include <emscripten.h>

namespace {

// clang-format off
EM_JS(int, JsCreateBox, (int kind, int icon, const char16_t* caption, int captionLength,
                         const char16_t* text, int textLength,
                         const char16_t* copy, int copyLength), {
    return KnobelwixPage.createBox(kind, icon, KnobelwixPage.text(caption, captionLength),
                                   KnobelwixPage.text(text, textLength),
                                   KnobelwixPage.text(copy, copyLength));
});
EM_JS(void, JsViewportSize, (int* size), {
    KnobelwixPage.boxRoom(size);
});
EM_JS(void, JsMeasureBox, (int box, int textWidthLimit, int textHeightLimit, int* measured), {
    KnobelwixPage.measureBox(box, textWidthLimit, textHeightLimit, measured);
});
EM_JS(void, JsArrangeBox, (int box, const int* bounds), {
    KnobelwixPage.arrangeBox(box, bounds);
});
EM_ASYNC_JS(void, JsRunBox, (int box), {
    await KnobelwixPage.runBox(box);
});
// clang-format on

// What the page measures of a box, in this order (measureBox in page/PageBoxes.js).
enum TMeasure { kTextWidth, kTextHeight, kButtonWidth, kButtonHeight, kLineHeight, kCaptionWidth };

} // namespace

void ShowPageBox(TPageBoxKind kind, TMessageIcon icon, std::string_view caption,
                 std::string_view text)
{
    const std::u16string pageCaption = PageStringFrom(caption);
    // The page's text elements break lines at line feeds.
    const std::u16string shown = PageStringFrom(WithLineBreaks(text, "\n"));
    const std::u16string copy = PageStringFrom(BoxCopyText(caption, text, {"OK"}));
    const int box =
        JsCreateBox(static_cast<int>(kind), static_cast<int>(icon), pageCaption.data(),
                    static_cast<int>(pageCaption.size()), shown.data(),
                    static_cast<int>(shown.size()), copy.data(), static_cast<int>(copy.size()));

    std::array<int, 2> viewport{};
    JsViewportSize(viewport.data());
    // A very long text is cut where the box would leave the viewport.
    const int textHeightLimit = viewport[1] * 2 / 3;
    std::array<int, 6> measured{};
    JsMeasureBox(box, BoxTextWidthLimit(viewport[0]), textHeightLimit, measured.data());

    TBoxContent content{};
    content.text = {measured[kTextWidth], measured[kTextHeight]};
    content.hasIcon = icon != TMessageIcon::None;
    content.spacing = BoxSpacingFor(measured[kLineHeight]);
    content.button =
        BoxButtonSize({measured[kButtonWidth], measured[kButtonHeight]}, content.spacing);
    // The page draws the caption bar itself, so it measures the width the caption needs there.
    content.captionWidth = measured[kCaptionWidth];
    const TBoxArrangement arrangement = ArrangeBox(content);
    const std::array<int, 14> bounds = {
        arrangement.icon.left,    arrangement.icon.top,     arrangement.icon.width,
        arrangement.icon.height,  arrangement.text.left,    arrangement.text.top,
        arrangement.text.width,   arrangement.text.height,  arrangement.button.left,
        arrangement.button.top,   arrangement.button.width, arrangement.button.height,
        arrangement.client.width, arrangement.client.height};
    JsArrangeBox(box, bounds.data());
    JsRunBox(box);
}

void TMessageForm::Execute(const std::string& caption, TMessageIcon icon, const std::string& text)
{
    ShowPageBox(TPageBoxKind::Message, icon, caption, text);
}
