// Every member that a backend defines (Backend.h), for no toolkit at all.

#include "NullBackend.h"

#include "BackendParts.h"
#include "BoxWindow.h"
#include "TApplication.h"
#include "TEdit.h"
#include "TForm.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

std::vector<TShownBox>& ShownBoxes()
{
    // Created on first use, so the list is there whichever is called first, a box that adds to it
    // or TakeShownBoxes.
    static std::vector<TShownBox> boxes;
    return boxes;
}

} // namespace

std::vector<TShownBox> TakeShownBoxes()
{
    // Moves the list out and leaves an empty one behind, so each box is reported once.
    return std::exchange(ShownBoxes(), {});
}

void SetEditText(TEdit& edit, std::string text)
{
    edit.Native().text = std::move(text);
}

TNullClipboard& NullClipboard()
{
    static TNullClipboard clipboard;
    return clipboard;
}

// The application

TNativeApplication* StartToolkit()
{
    return new TNativeApplication;
}

// The boxes

namespace {

// A box measured in a font of fixed pitch: its text wrapped by characters, never cut.
class TNullBox final : public TBoxWindow {
public:
    using TBoxWindow::TBoxWindow;

    int LineHeight() const override { return kNullLineHeight; }
    TSize ButtonSizeHint() const override { return kNullButtonHint; }
    TBounds ScreenArea() const override { return kNullScreen; }
    // Wraps by counting characters and ignores the height limit. With a width limit of 60 a line
    // holds 60 / 6 = 10 characters; a single line of 25 then takes (25 + 9) / 10 = 3 rows, and the
    // result is 60 wide and 39 high.
    TSize LayOutText(int widthLimit, int) override
    {
        // At least one character per line, or a limit below 6 pixels would make the division below
        // one by zero.
        const int perLine = std::max(1, widthLimit / kNullCharWidth);
        const std::string shown = WithLineBreaks(Text(), "\n");
        int lines = 0;
        int widest = 0;
        for (std::size_t start = 0;;) {
            // Without a further break find gives npos, which min turns into the text's end, and
            // that ends the loop. A text ending in a break goes round once more with length 0.
            const std::size_t end = std::min(shown.find('\n', start), shown.size());
            const int length = static_cast<int>(end - start);
            // Rounded up, and an empty line still takes one row.
            lines += std::max(1, (length + perLine - 1) / perLine);
            widest = std::max(widest, std::min(length, perLine));
            if (end == shown.size())
                break;
            start = end + 1;
        }
        return {widest * kNullCharWidth, lines * kNullLineHeight};
    }
    int CaptionClientWidth(int margin) const override
    {
        return CaptionBarWidth(static_cast<int>(Caption().size()) * kNullCharWidth,
                               kNullCaptionBarHeight, margin);
    }
    TSize FrameSize(TSize client) const override
    {
        return {client.width + 2 * kNullFrame,
                client.height + kNullCaptionBarHeight + 2 * kNullFrame};
    }
    // Only keeps the result; RunModal copies it into the note, so it has to be called first, as
    // RunBox does through ArrangeBoxWindow.
    void Arrange(const TBoxArrangement& arrangement, TPoint frameCorner) override
    {
        m_arrangement = arrangement;
        m_frameCorner = frameCorner;
    }
    void RunModal() override
    {
        // Notes the box and returns at once, as nobody is there to close it. The false marks it as
        // the message form.
        ShownBoxes().push_back({Caption(), Icon(), Text(), false, m_arrangement, m_frameCorner});
    }
    void Beep() override { ++NullClipboard().beeps; }
    void PutOnClipboard(const std::string& text) override { NullClipboard().text = text; }

private:
    TBoxArrangement m_arrangement{};
    TPoint m_frameCorner{};
};

} // namespace

const TBackendParts& BackendParts()
{
    // Since standardBox is set here, TApplication::MessageBox never reaches TNullBox on this
    // backend; only TMessageForm::Execute does.
    static const TBackendParts parts{
        .titleOf = [](const TNativeApplication&) { return std::string(kNullApplicationTitle); },
        .freeToolkit = [](TNativeApplication* native) { delete native; },
        // Nothing comes from a user: the loop ends as soon as it starts.
        .dispatchNextEvent = [](TNativeApplication&) { return false; },
        .endEventLoop = [](TNativeApplication& native) { native.terminated = true; },
        .makeBox = [](const std::string& caption, TMessageIcon icon,
                      const std::string& text) -> std::unique_ptr<TBoxWindow> {
            return std::make_unique<TNullBox>(caption, icon, text);
        },
        .standardBox =
            [](const std::string& caption, TMessageIcon icon, const std::string& text) {
                // No layout is worked out for this box, so its arrangement and frame corner keep
                // their zero defaults.
                ShownBoxes().push_back({caption, icon, text, true});
            },
    };
    return parts;
}

// The forms and their controls

namespace {

// A form's controls' sides live as long as the tests that look at them.
TNativeControl& NewNative()
{
    // The vector holds pointers, so the references handed out stay valid when it grows. Nothing is
    // removed before the program ends, so a control's side outlives its form.
    static std::vector<std::unique_ptr<TNativeControl>> natives;
    natives.push_back(std::make_unique<TNativeControl>());
    return *natives.back();
}

} // namespace

// The form keeps the layout's address, so the description must outlive the form. Controls are made
// in the layout's order, parents before children.
TForm::TForm(const TFormDescription& layout)
    : m_layout(&layout), m_native(std::make_unique<TNativeForm>())
{
    for (const TControlDescription& description : layout.controls) {
        TNativeControl& native = NewNative();
        AddControl(description, native);
        // Only an edit starts with its caption as text; for other classes the native text stays
        // empty.
        if (description.controlClass == TControlClass::Edit)
            native.text = description.caption;
    }
}

TForm::~TForm() = default;

void TForm::Show()
{
    m_native->visible = true;
}

void TForm::Close()
{
    // Hidden first, so that Closed already finds the form not visible.
    m_native->visible = false;
    Closed();
}

bool TakesInput(const TControl& control)
{
    return control.Native().enabled;
}

std::string TEdit::Text() const
{
    return Native().text;
}
