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
enum PageKey { kOther = 0, kEnter = 1, kEscape = 2, kCharacter = 3 };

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

// What a key does while the control of index `focused` has the focus (-1: none has it): the
// control index of the button it clicks, or -1, plus kKeyTaken when the key is the form's and
// goes no further.
EMSCRIPTEN_KEEPALIVE int KnobelwixTakeKey(int formId, int key, int character, int shift, int ctrl,
                                          int alt, int focused)
{
    const TForm* form = FormOfId(formId);
    if (!form)
        return -1;
    const TKeyOutcome outcome =
        form->TakeKey(KeyPressOf(key, character, shift, ctrl, alt), ControlAt(*form, focused));
    constexpr int kKeyTaken = 0x10000;
    return (outcome.taken ? kKeyTaken : 0) | (IndexOfControl(outcome.button) & 0xFFFF);
}

// The control index of the button that Enter would press, which shows the default frame, or -1.
EMSCRIPTEN_KEEPALIVE int KnobelwixEnterButton(int formId, int focused)
{
    const TForm* form = FormOfId(formId);
    return form ? IndexOfControl(form->ButtonForEnter(ControlAt(*form, focused))) : -1;
}

// The control index of the tab stop that Tab (or with `backwards` Shift+Tab) moves to from the
// control of index `focused`, or -1 when none takes the focus.
EMSCRIPTEN_KEEPALIVE int KnobelwixNextTabStop(int formId, int focused, int backwards)
{
    const TForm* form = FormOfId(formId);
    return form ? IndexOfControl(form->NextTabStop(ControlAt(*form, focused), backwards != 0)) : -1;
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
