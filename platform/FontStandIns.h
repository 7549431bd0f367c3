#pragma once

#include <string_view>

// The faces that stand for the layouts' font families where the system has not the classic
// Windows fonts the layouts name (Linux, the page); on Windows each family is the system's own.
// "MS Sans Serif": DejaVu Sans Condensed has its text height at every size the layouts use and
// nearly its widths, but from 15 pixels up it is wider for its height ("Anzahl:" takes 43 pixels
// at 15 where the stand-in takes 50), so there the stand-in is drawn at three quarters of its
// normal width, which gives the stored widths back. "Arial": Liberation Sans has Arial's widths.
// A family the table lacks is asked of the system as it is.
struct TFontStandIn {
    const char* layoutFamily;
    const char* face;
    int narrowFromPixels; // 0: never narrowed
    int narrowPercent;    // the width from that height on, in percent of the normal width
};

inline constexpr TFontStandIn kFontStandIns[] = {
    {"MS Sans Serif", "DejaVu Sans Condensed", 15, 75},
    {"Arial", "Liberation Sans", 0, 100},
};

// The stand-in for a layout's family (its case ignored), or nullptr where the family stays.
constexpr const TFontStandIn* FontStandInFor(std::string_view layoutFamily)
{
    for (const TFontStandIn& standIn : kFontStandIns) {
        const std::string_view family = standIn.layoutFamily;
        if (family.size() != layoutFamily.size())
            continue;
        // Family names are ASCII.
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        };
        bool same = true;
        for (std::size_t i = 0; i < family.size() && same; ++i)
            same = lower(family[i]) == lower(layoutFamily[i]);
        if (same)
            return &standIn;
    }
    return nullptr;
}

// The width, in percent of the face's normal width, at which a layout font of that family and
// pixel height is drawn.
constexpr int StandInWidthPercent(std::string_view layoutFamily, int pixelHeight)
{
    const TFontStandIn* standIn = FontStandInFor(layoutFamily);
    return standIn && standIn->narrowFromPixels > 0 && pixelHeight >= standIn->narrowFromPixels
               ? standIn->narrowPercent
               : 100;
}
