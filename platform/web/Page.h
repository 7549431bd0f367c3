#pragma once

#include "TFormDescription.h"

#include <string>
#include <string_view>

// The calls into the page (page/Page.js and the files after it), one for each thing the page does
// for the program. Texts are the program's Windows-1252; bounds and font heights of forms are in
// device pixels, the page turns them into CSS pixels.
namespace Page {

// The page's address path (location.pathname) and the file name of the program's module.
std::string AddressPath();
std::string ModuleFileName();
// Makes the title the browser tab's.
void SetTabTitle(std::string_view title);
// The browser's device pixel ratio.
double DevicePixelRatio();

// A form's window, hidden until shown, and its controls, parents first (a button with its kind's
// glyph, "" for none).
void CreateForm(int formId, std::string_view name, std::string_view caption);
void CreateControl(int formId, int index, const TControlDescription& control,
                   std::string_view caption, const char* glyph);
void SetBounds(int formId, int index, const TBounds& bounds);
// The font of a control, or with index -1 the window's.
void SetFont(int formId, int index, const TFontDescription& font, int height);
void SetClientSize(int formId, int width, int height);
// The height of a line of text in that font and height, in device pixels.
int LineHeight(const TFontDescription& font, int height);
// Shows the window centred in the viewport, with the focus on that control.
void ShowForm(int formId, int focusIndex);
void FocusControl(int formId, int index);
void HideForm(int formId);
void DestroyForm(int formId);
std::string EditText(int formId, int index);

// The next event of the page, waiting for one: the event loop's only wait.
struct TPageEvent {
    enum class Kind { Click = 1, Close = 2 } kind;
    int formId;
    int index; // the control clicked
};
TPageEvent WaitForEvent();

} // namespace Page
