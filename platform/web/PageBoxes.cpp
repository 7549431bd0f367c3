// The boxes: the page builds one, measures what it holds, the shared box recipe arranges it, and
// the page centres it and shows it modally until it is closed.

#include "PageBoxes.h"

#include "BoxRules.h"
#include "BoxWindow.h"
#include "PageText.h"

#include <array>
#include <emscripten.h>
#include <optional>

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

// A box of the page: made hidden with its texts and its copy, which the page's own key handler
// puts on the clipboard; the page draws the caption bar and centres the box when it shows it.
class TPageBox final : public TBoxWindow {
public:
    TPageBox(TPageBoxKind kind, const std::string& caption, TMessageIcon icon,
             const std::string& text)
        : TBoxWindow(caption, icon, text)
    {
        const std::u16string pageCaption = PageStringFrom(caption);
        // The page's text elements break lines at line feeds.
        const std::u16string shown = PageStringFrom(WithLineBreaks(text, "\n"));
        const std::u16string copy = PageStringFrom(CopyText());
        m_id =
            JsCreateBox(static_cast<int>(kind), static_cast<int>(icon), pageCaption.data(),
                        static_cast<int>(pageCaption.size()), shown.data(),
                        static_cast<int>(shown.size()), copy.data(), static_cast<int>(copy.size()));
        JsViewportSize(m_viewport.data());
        // A very long text is cut where the box would leave the viewport: at two thirds of it.
        m_textHeightLimit = m_viewport[1] * 2 / 3;
        // Measured first at the width the box recipe will give the text, which then needs no
        // second measure.
        m_textWidthLimit = BoxTextWidthLimit(m_viewport[0]);
    }

    int LineHeight() const override { return Measured()[kLineHeight]; }
    TSize ButtonSizeHint() const override
    {
        return {Measured()[kButtonWidth], Measured()[kButtonHeight]};
    }
    TBounds ScreenArea() const override { return {0, 0, m_viewport[0], m_viewport[1]}; }
    TSize LayOutText(int widthLimit, int) override
    {
        if (widthLimit != m_textWidthLimit) {
            m_textWidthLimit = widthLimit;
            m_measured.reset();
        }
        return {Measured()[kTextWidth], Measured()[kTextHeight]};
    }
    // The page draws the caption bar itself and measures the width the caption needs there.
    int CaptionClientWidth(int) const override { return Measured()[kCaptionWidth]; }
    void Arrange(const TBoxArrangement& arrangement, TPoint) override
    {
        const std::array<int, 14> bounds = {
            arrangement.icon.left,    arrangement.icon.top,     arrangement.icon.width,
            arrangement.icon.height,  arrangement.text.left,    arrangement.text.top,
            arrangement.text.width,   arrangement.text.height,  arrangement.button.left,
            arrangement.button.top,   arrangement.button.width, arrangement.button.height,
            arrangement.client.width, arrangement.client.height};
        JsArrangeBox(m_id, bounds.data());
    }
    void RunModal() override { JsRunBox(m_id); }
    // The page's own key handler beeps and copies (CopyText, given as the box is made).
    void Beep() override {}
    void PutOnClipboard(const std::string&) override {}

private:
    // The page measures everything at once, the text at the limits given last (at first, those
    // that the text will have).
    const std::array<int, 6>& Measured() const
    {
        if (!m_measured) {
            m_measured.emplace();
            JsMeasureBox(m_id, m_textWidthLimit, m_textHeightLimit, m_measured->data());
        }
        return *m_measured;
    }

    int m_id = 0;
    std::array<int, 2> m_viewport{};
    int m_textWidthLimit = 0;
    int m_textHeightLimit = 0;
    mutable std::optional<std::array<int, 6>> m_measured;
};

} // namespace

std::unique_ptr<TBoxWindow> NewPageBox(TPageBoxKind kind, const std::string& caption,
                                       TMessageIcon icon, const std::string& text)
{
    return std::make_unique<TPageBox>(kind, caption, icon, text);
}
