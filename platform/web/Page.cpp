// The page's functions as the program calls them: thin EM_JS wrappers around KnobelwixPage.

#include "Page.h"

#include "AccessLetter.h"
#include "PageText.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(char16_t*, JsAddressPath, (int* length), {
    return KnobelwixPage.toProgram(location.pathname, length);
});
// The module as Emscripten located it beside the program's script.
EM_JS(char16_t*, JsModuleFileName, (int* length), {
    return KnobelwixPage.toProgram(String(wasmBinaryFile).split("/").pop(), length);
});
EM_JS(void, JsSetTabTitle, (const char16_t* title, int length), {
    document.title = KnobelwixPage.text(title, length);
});
// A missing or zero ratio counts as 1, so PixelsPerInch in TForm.cpp works out 96 rather than a
// density of nothing.
EM_JS(double, JsDevicePixelRatio, (), {
    return window.devicePixelRatio || 1;
});
EM_JS(void, JsCreateForm, (int formId, const char16_t* name, int nameLength,
                           const char16_t* caption, int captionLength), {
    KnobelwixPage.createForm(formId, KnobelwixPage.text(name, nameLength),
                             KnobelwixPage.text(caption, captionLength));
});
// Only numbers cross into JavaScript here, so each text travels as a pointer and a length in
// UTF-16 units, and KnobelwixPage.text makes a string of the pair.
EM_JS(void, JsCreateControl, (int formId, int index, int controlClass, int parent,
                              const char16_t* name, int nameLength,
                              const char16_t* caption, int captionLength,
                              const char16_t* letter, int letterLength,
                              const char16_t* glyph, int glyphLength,
                              const char16_t* buddy, int buddyLength), {
    KnobelwixPage.createControl(formId, index, controlClass, parent,
                                KnobelwixPage.text(name, nameLength),
                                KnobelwixPage.text(caption, captionLength),
                                KnobelwixPage.text(letter, letterLength),
                                KnobelwixPage.text(glyph, glyphLength),
                                KnobelwixPage.text(buddy, buddyLength));
});
EM_JS(void, JsSetBounds, (int formId, int index, int left, int top, int width, int height), {
    KnobelwixPage.setBounds(formId, index, left, top, width, height);
});
// The flags cross as integers and become booleans here; the colour stays a number, with -1 for a
// font that has none.
EM_JS(void, JsSetFont, (int formId, int index, const char16_t* family, int familyLength,
                        int height, int bold, int colour, int narrow), {
    KnobelwixPage.setFont(formId, index, KnobelwixPage.text(family, familyLength), height,
                          bold !== 0, colour, narrow !== 0);
});
EM_JS(void, JsSetClientSize, (int formId, int width, int height), {
    KnobelwixPage.setClientSize(formId, width, height);
});
EM_JS(int, JsLineHeight, (const char16_t* family, int familyLength, int height, int bold), {
    return KnobelwixPage.lineHeight(KnobelwixPage.text(family, familyLength), height, bold !== 0);
});
EM_JS(void, JsShowForm, (int formId, int focusIndex), {
    KnobelwixPage.showForm(formId, focusIndex);
});
EM_JS(void, JsFocusControl, (int formId, int index), {
    KnobelwixPage.focusControl(formId, index);
});
EM_JS(void, JsHideForm, (int formId), {
    KnobelwixPage.hideForm(formId);
});
EM_JS(void, JsDestroyForm, (int formId), {
    KnobelwixPage.destroyForm(formId);
});
EM_JS(char16_t*, JsEditText, (int formId, int index, int* length), {
    return KnobelwixPage.editText(formId, index, length);
});
// The program is suspended here until the page's promise resolves, with its C++ stack kept, so to
// the caller this is an ordinary call that returns late. The browser goes on handling input
// meanwhile.
EM_ASYNC_JS(int, JsNextEvent, (), {
    return await KnobelwixPage.nextEvent();
});
// clang-format on

std::string TakeText(char16_t* (*get)(int*))
{
    int length = 0;
    // The page allocates the text and writes its length through the pointer. ProgramTextFrom frees
    // that memory, so the pointer is dead after the return.
    char16_t* text = get(&length);
    return ProgramTextFrom(text, length);
}

// The name as the page's attributes take it; names are ASCII.
std::u16string PageName(std::string_view name)
{
    return PageStringFrom(name);
}

// The font's family as the page's style sheet knows it: the layouts' own family names, for which
// the site serves the faces that stand in for them (page/Knobelwix.css).
std::u16string FamilyOf(const TFontDescription& font)
{
    return PageStringFrom(font.family);
}

// From 15 pixels up, "MS Sans Serif" is narrower for its height than DejaVu Sans Condensed, the
// face that stands in for it ("Anzahl:" takes 43 pixels at 15 where the stand-in takes 50), so
// there the page draws the text at three quarters of its width, which gives the stored widths
// back; decided by the layout's height, so a font scaled later keeps that width in proportion.
bool IsNarrow(const TFontDescription& font)
{
    constexpr int kNarrowFromPixels = 15;
    // Both conditions must hold: the family has to match exactly, case included, and a height of
    // 15 already counts while 14 does not.
    return std::string_view(font.family) == "MS Sans Serif" && font.height >= kNarrowFromPixels;
}

} // namespace

namespace Page {

// The path comes still percent-encoded; FileNameFromAddressPath takes it apart and decodes it.
std::string AddressPath()
{
    return TakeText(JsAddressPath);
}

std::string ModuleFileName()
{
    return TakeText(JsModuleFileName);
}

void SetTabTitle(std::string_view title)
{
    // The page gets only a pointer into this string, so it needs a name that outlives the call.
    // The other wrappers keep their texts in locals for the same reason.
    const std::u16string text = PageStringFrom(title);
    JsSetTabTitle(text.data(), static_cast<int>(text.size()));
}

double DevicePixelRatio()
{
    return JsDevicePixelRatio();
}

void CreateForm(int formId, std::string_view name, std::string_view caption)
{
    const std::u16string pageName = PageName(name);
    const std::u16string text = PageStringFrom(caption);
    JsCreateForm(formId, pageName.data(), static_cast<int>(pageName.size()), text.data(),
                 static_cast<int>(text.size()));
}

void CreateControl(int formId, int index, const TControlDescription& control,
                   std::string_view caption, const char* glyph)
{
    const std::u16string name = PageName(control.name);
    const std::u16string text = PageStringFrom(caption);
    const char letter = AccessLetter(caption);
    // AccessLetter gives a zero character for a caption without an access letter, which becomes an
    // empty text. Otherwise the single char is viewed with an explicit length of 1, as no
    // terminator follows it.
    const std::u16string accessLetter = letter ? PageStringFrom({&letter, 1}) : u"";
    const std::u16string glyphName = PageName(glyph);
    // A control without a buddy has a null pointer here, from which no string_view may be made, so
    // it is sent as an empty name. The glyph has no such check and must not be null.
    const std::u16string buddy = PageName(control.buddy ? control.buddy : "");
    JsCreateControl(
        formId, index, static_cast<int>(control.controlClass), control.parent, name.data(),
        static_cast<int>(name.size()), text.data(), static_cast<int>(text.size()),
        accessLetter.data(), static_cast<int>(accessLetter.size()), glyphName.data(),
        static_cast<int>(glyphName.size()), buddy.data(), static_cast<int>(buddy.size()));
}

void SetBounds(int formId, int index, const TBounds& bounds)
{
    JsSetBounds(formId, index, bounds.left, bounds.top, bounds.width, bounds.height);
}

void SetFont(int formId, int index, const TFontDescription& font, int height)
{
    const std::u16string family = FamilyOf(font);
    // Packs the colour as 0xRRGGBB: red 255, green 128, blue 0 gives 16711680 + 32768 + 0 =
    // 16744448 (0xFF8000). Components of 0 to 255 never give a negative number, which leaves -1
    // free for "no colour".
    const int colour =
        font.hasColor ? font.color.red << 16 | font.color.green << 8 | font.color.blue : -1;
    // The height sent is the scaled one, while IsNarrow looks at the layout's: a font of 12 scaled
    // to 24 keeps its full width.
    JsSetFont(formId, index, family.data(), static_cast<int>(family.size()), height,
              font.bold ? 1 : 0, colour, IsNarrow(font) ? 1 : 0);
}

void SetClientSize(int formId, int width, int height)
{
    JsSetClientSize(formId, width, height);
}

// ScaleLayout calls this through ApplyLayout's callback while it works out the sizes, before the
// window's font is set. Narrowing is not passed on, since it changes widths and not the height of
// a line.
int LineHeight(const TFontDescription& font, int height)
{
    const std::u16string family = FamilyOf(font);
    return JsLineHeight(family.data(), static_cast<int>(family.size()), height, font.bold ? 1 : 0);
}

// The index is -1 when the form has no tab stop to take the focus.
void ShowForm(int formId, int focusIndex)
{
    JsShowForm(formId, focusIndex);
}

void FocusControl(int formId, int index)
{
    JsFocusControl(formId, index);
}

// The window's elements stay in the page until DestroyForm, so a closed form can be shown again
// with the layout it was given first.
void HideForm(int formId)
{
    JsHideForm(formId);
}

// TForm's destructor takes the form out of the id map before this call, so an event that still
// carries the id finds no form and is dropped.
void DestroyForm(int formId)
{
    JsDestroyForm(formId);
}

std::string EditText(int formId, int index)
{
    int length = 0;
    // The getter needs the form and the index as well as the length, so it does not fit TakeText;
    // the memory is handed over and freed in the same way.
    char16_t* text = JsEditText(formId, index, &length);
    return ProgramTextFrom(text, length);
}

TPageEvent WaitForEvent()
{
    const int event = JsNextEvent();
    // The event is packed as kind from bit 24 up, form id in bits 12 to 23 and control index in
    // bits 0 to 11, so id and index each range from 0 to 4095. A click on control 5 of form 3
    // arrives as 16777216 + 12288 + 5 = 16789509.
    return {static_cast<TPageEvent::Kind>(event >> 24), event >> 12 & 0xFFF, event & 0xFFF};
}

} // namespace Page
