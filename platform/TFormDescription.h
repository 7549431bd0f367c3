#pragma once

// The typed description of a form as its stored layout gives it: the window settings and every
// control with its class, parent, bounds, caption, font, kind and handler name. The build
// compiles each stored layout into one such constant, so no layout is read at start-up, and any
// toolkit can build the form from it. Standard library only; everything is usable in constant
// expressions.

#include "BitBtnKinds.h"
#include "Geometry.h"

#include <cstdint>
#include <span>
#include <string_view>

enum class TControlClass { Panel, GroupBox, Label, Edit, BitBtn };

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };

// The boxes in a form's caption bar; a form's borderIcons is a set of them, or-ed together.
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };

// Where a form stands when first shown: at its stored design position, or centred on the screen.
enum class TPosition { poDesigned, poScreenCenter };

struct TColorRGB {
    std::uint8_t red, green, blue;
};

struct TFontDescription {
    const char* family;
    int height; // character height in pixels at the stored density, without internal leading
    bool bold;
    bool hasColor; // without a colour of its own the text takes the window-text colour
    TColorRGB color;
};

struct TControlDescription {
    const char* name;
    TControlClass controlClass;
    int parent; // index into the form's controls; -1: the form itself
    TBounds bounds;
    const char*
        caption;  // Windows-1252 bytes, an edit's text at start; "" when the layout gives none
    bool hasFont; // without a font of its own the control takes its parent's
    TFontDescription font;
    TBitBtnKind kind;    // bkCustom for every class but TBitBtn
    const char* onClick; // the name of the form's handler that a click calls, or nullptr
    const char* buddy;   // the control a label's access key focuses, or nullptr

    // The caption the control shows: its own, or else the one its button kind brings.
    constexpr const char* ShownCaption() const
    {
        return *caption != '\0' ? caption : DescriptionOf(kind).caption;
    }
};

struct TFormDescription {
    const char* className;
    const char* name;
    const char* caption; // Windows-1252 bytes
    TBounds bounds;      // design position and client size
    TFontDescription font;
    int pixelsPerInch; // the density the layout was designed at
    int textHeight;    // the height of the digit "0" in the form's font at that density
    TFormBorderStyle borderStyle;
    unsigned borderIcons; // a set of TBorderIcon
    TPosition position;
    std::span<const TControlDescription> controls; // in creation order, parents before children
    std::span<const char* const> tabOrder;         // control names, first focus first

    // The index of the control of that name in controls, or -1 when the form has none.
    constexpr int IndexOf(std::string_view controlName) const
    {
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (controls[i].name == controlName)
                return static_cast<int>(i);
        }
        return -1;
    }

    // Whether the form has a control of that name and class.
    constexpr bool Has(std::string_view controlName, TControlClass controlClass) const
    {
        const int index = IndexOf(controlName);
        return index >= 0 && controls[index].controlClass == controlClass;
    }

    // Whether some control's click calls the handler of that name.
    constexpr bool NamesHandler(std::string_view handler) const
    {
        for (const TControlDescription& control : controls) {
            if (control.onClick && control.onClick == handler)
                return true;
        }
        return false;
    }

    // The font the control at that index shows: its own, or else the nearest ancestor's.
    constexpr const TFontDescription& FontOf(int index) const
    {
        for (; index >= 0; index = controls[index].parent) {
            if (controls[index].hasFont)
                return controls[index].font;
        }
        return font;
    }
};
