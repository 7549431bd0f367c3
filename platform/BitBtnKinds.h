#pragma once

// The kinds of a bitmap button and what each brings: its own caption, its glyph and the glyph's
// greyed twin, and whether it is the form's default button. The entries are in BitBtnKinds.def,
// the one table that the layout compiler and the image build read as well.

#include <array>
#include <cstddef>

enum class TBitBtnKind {
#define KNOBELWIX_BITBTN_KIND(kind, caption, glyph, disabledGlyph, isDefault) kind,
#include "BitBtnKinds.def"
#undef KNOBELWIX_BITBTN_KIND
};

struct TBitBtnKindDescription {
    TBitBtnKind kind;
    const char* name;          // as the stored layouts spell it: "bkOK"
    const char* caption;       // Windows-1252 bytes; "" for none
    const char* glyph;         // the glyph's resource name, "" for none: "BBOK"
    const char* disabledGlyph; // its greyed twin for the disabled state: "BBOKDISABLED"
    bool isDefault;            // the button is its form's default button
};

inline constexpr std::array kBitBtnKinds = {
#define KNOBELWIX_BITBTN_KIND(kind, caption, glyph, disabledGlyph, isDefault)                      \
    TBitBtnKindDescription{TBitBtnKind::kind, #kind, caption, glyph, disabledGlyph, isDefault},
#include "BitBtnKinds.def"
#undef KNOBELWIX_BITBTN_KIND
};

constexpr const TBitBtnKindDescription& DescriptionOf(TBitBtnKind kind)
{
    return kBitBtnKinds[static_cast<std::size_t>(kind)];
}

// The table is in the order of the enumeration, which it also makes.
static_assert([] {
    for (std::size_t i = 0; i < kBitBtnKinds.size(); ++i)
        if (static_cast<std::size_t>(kBitBtnKinds[i].kind) != i)
            return false;
    return true;
}());
