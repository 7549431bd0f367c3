// What the page asks the program while it handles a key or places a window: the shared rules,
// answered at once (no event handler runs here, so these never wait).

#include "BoxRules.h"
#include "Cp1252.h"
#include "TBitBtn.h"
#include "TForm.h"
#include "WebForms.h"

#include <emscripten.h>

namespace {

// Key codes as the page sends them (page/KnobelwixPage.js).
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

// The control index of the button that the key clicks while the control of index `focused` has
// the focus (-1: none has it), or -1 when the key is not the form's.
EMSCRIPTEN_KEEPALIVE int KnobelwixButtonForKey(int formId, int key, int character, int shift,
                                               int ctrl, int alt, int focused)
{
    const TForm* form = FormOfId(formId);
    if (!form)
        return -1;
    const TKeyPress press = KeyPressOf(key, character, shift, ctrl, alt);
    return IndexOfControl(form->ButtonForKey(press, ControlAt(*form, focused)));
}

// The control index of the button that Enter would press, which shows the default frame, or -1.
EMSCRIPTEN_KEEPALIVE int KnobelwixEnterButton(int formId, int focused)
{
    const TForm* form = FormOfId(formId);
    return form ? IndexOfControl(form->ButtonForEnter(ControlAt(*form, focused))) : -1;
}

// The control index of the tab stop after (or with `backwards`, before) the control of index
// `focused`, round the form; from no tab stop, the first (or the last). -1 in a form without one.
EMSCRIPTEN_KEEPALIVE int KnobelwixNextTabStop(int formId, int focused, int backwards)
{
    const TForm* form = FormOfId(formId);
    if (!form)
        return -1;
    const std::vector<TControl*> stops = form->TabStops();
    if (stops.empty())
        return -1;
    const int count = static_cast<int>(stops.size());
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (IndexOfControl(stops[i]) == focused)
            at = i;
    int next;
    if (at < 0)
        next = backwards ? count - 1 : 0;
    else
        next = backwards ? (at + count - 1) % count : (at + 1) % count;
    return IndexOfControl(stops[next]);
}

// Where a window of that size (its frame) stands in a viewport of that size: left * 65536 + top.
EMSCRIPTEN_KEEPALIVE int KnobelwixCentredPosition(int viewportWidth, int viewportHeight, int width,
                                                  int height)
{
    const TPoint at = CentredPosition({0, 0, viewportWidth, viewportHeight}, {width, height});
    return at.x * 65536 + at.y;
}

} // extern "C"
