// What the page asks the program while it handles a key or places a window: the shared rules,
// answered at once (no event handler runs here, so these never wait).

#include "BoxRules.h"
#include "Cp1252.h"
#include "TBitBtn.h"
#include "TForm.h"
#include "WebForms.h"

#include <emscripten.h>

namespace {

// Key codes as the page sends them (page/PageForms.js).
enum PageKey { kOther = 0, kEnter = 1, kEscape = 2, kCharacter = 3, kTab = 4 };

TKeyPress KeyPressOf(int key, int character, int shift, int ctrl, int alt)
{
    TKeyPress press;
    switch (key) {
    case kEnter:
        press.key = TKeyPress::Key::Enter;
        break;
    case kEscape:
        press.key = TKeyPress::Key::Escape;
        break;
    case kTab:
        press.key = TKeyPress::Key::Tab;
        break;
    case kCharacter:
        press.key = TKeyPress::Key::Character;
        press.character = Cp1252FromUtf16(std::u16string(1, static_cast<char16_t>(character)))[0];
        break;
    default:
        break;
    }
    press.shift = shift != 0;
    press.ctrl = ctrl != 0;
    press.alt = alt != 0;
    return press;
}

} // namespace

extern "C" {

// What the form's key dispatch answers for a key while the control of index `focused` has the
// focus (-1: none has it): the kind of the action (TKeyAction::Kind) times 65536 plus the control
// index of the button it clicks or the control it focuses, or 0xFFFF.
EMSCRIPTEN_KEEPALIVE int KnobelwixDispatchKey(int formId, int key, int character, int shift,
                                              int ctrl, int alt, int focused)
{
    const TForm* form = FormOfId(formId);
    if (!form)
        return 0xFFFF;
    const TKeyAction action =
        form->DispatchKey(KeyPressOf(key, character, shift, ctrl, alt), ControlAt(*form, focused));
    const TControl* target = action.button ? action.button : action.control;
    return static_cast<int>(action.kind) * 0x10000 | (IndexOfControl(target) & 0xFFFF);
}

// Tells the form that the control of index `focused` got the focus; the control index of the
// button that shows the default frame now, or -1.
EMSCRIPTEN_KEEPALIVE int KnobelwixFocusMoved(int formId, int focused)
{
    TForm* form = FormOfId(formId);
    if (!form)
        return -1;
    form->FocusMoved(ControlAt(*form, focused));
    return IndexOfControl(form->FramedButton());
}

// The control index of the tab stop at that place of the tab order among those that take the
// focus, or -1 past the last.
EMSCRIPTEN_KEEPALIVE int KnobelwixTabStop(int formId, int position)
{
    const TForm* form = FormOfId(formId);
    if (!form || position < 0)
        return -1;
    int at = 0;
    for (TControl* stop : form->TabStops())
        if (TakesInput(*stop) && at++ == position)
            return IndexOfControl(stop);
    return -1;
}

// The control index of the tab stop that takes the focus when the window is activated and no
// control holds it, or -1.
EMSCRIPTEN_KEEPALIVE int KnobelwixFirstTabStop(int formId)
{
    const TForm* form = FormOfId(formId);
    return form ? IndexOfControl(form->FirstTabStop()) : -1;
}

// Whether the key of that letter (upper case) with those modifiers is a box's copy key.
EMSCRIPTEN_KEEPALIVE int KnobelwixIsBoxCopyKey(int letter, int shift, int ctrl, int alt)
{
    return IsBoxCopyKey(static_cast<char>(letter), shift != 0, ctrl != 0, alt != 0) ? 1 : 0;
}

// Where a window of that size (its frame) stands in a viewport of that size: left * 65536 + top.
EMSCRIPTEN_KEEPALIVE int KnobelwixCentredPosition(int viewportWidth, int viewportHeight, int width,
                                                  int height)
{
    const TPoint at = CentredPosition({0, 0, viewportWidth, viewportHeight}, {width, height});
    return at.x * 65536 + at.y;
}

} // extern "C"
