#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// A form's stored layout in typed form, as the layout compiler writes it from the layout file at
// build time. Nothing here depends on a window toolkit; each backend builds its windows from it.

enum class TControlClass { Panel, GroupBox, Label, Edit, BitBtn };
enum class TBitBtnKind { bkCustom, bkOK, bkHelp, bkClose };
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
// A set of these makes a form's border icons.
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
enum class TPosition { poDesigned, poScreenCenter };

struct TColorRGB {
    std::uint8_t red, green, blue;
};

struct TFontDescription {
    const char* family;
    int height; // pixels at the stored density, without internal leading
    bool bold;
    bool hasColor; // without a colour of its own the font has the window-text colour
    TColorRGB color;
};

struct TBounds {
    int left, top, width, height;
};

struct TControlDescription {
    const char* name;
    TControlClass controlClass;
    int parent; // index into the form's controls; -1: the form itself
    TBounds bounds;
    const char* caption; // Windows-1252 bytes; "" when the layout gives none
    bool hasFont;        // without a font of its own a control takes its parent's
    TFontDescription font;
    TBitBtnKind kind;    // bkCustom for every class but TBitBtn
    const char* onClick; // the form's handler that a click calls, or nullptr
    const char* buddy;   // a label's focus control, or nullptr
};

struct TFormDescription {
    const char* className;
    const char* name;
    const char* caption;
    TBounds bounds; // design position and client size
    TFontDescription font;
    int pixelsPerInch;
    int textHeight;
    TFormBorderStyle borderStyle;
    unsigned borderIcons;
    TPosition position;
    std::span<const TControlDescription> controls; // in creation order
    std::span<const char* const> tabOrder;

    // The index of the control of that name, or -1.
    constexpr int IndexOf(std::string_view controlName) const
    {
        for (std::size_t i = 0; i < controls.size(); ++i)
            if (controlName == controls[i].name)
                return static_cast<int>(i);
        return -1;
    }

    // Whether the layout has a control of that name and class.
    constexpr bool Has(std::string_view controlName, TControlClass controlClass) const
    {
        const int index = IndexOf(controlName);
        return index >= 0 && controls[static_cast<std::size_t>(index)].controlClass == controlClass;
    }

    // Whether some control's click calls the handler of that name.
    constexpr bool NamesHandler(std::string_view handler) const
    {
        for (const TControlDescription& control : controls)
            if (control.onClick && handler == control.onClick)
                return true;
        return false;
    }
};
