/*
 * Loads the glyph resources of bitmap buttons and paints a whole owner-drawn button into the
 * device context that Windows hands over. DrawBitBtn lays the button out from the back to the
 * front: face, frame, glyph, caption, focus rectangle. Glyph and caption are measured before
 * either is drawn, because the pair is centred as one block. A missing glyph measures 0 by 0 and
 * is skipped, so the caption is then centred alone.
 */
#include "BitBtnDrawing.h"

#include "WideText.h"

#include <string>

namespace {

// The gap between a button's glyph and its caption.
constexpr int kGlyphSpacing = 4;

SIZE BitmapSize(HBITMAP bitmap)
{
    // A null or unreadable bitmap gives 0 by 0, which callers take as "no glyph".
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info))
        return {0, 0};
    return {info.bmWidth, info.bmHeight};
}

// Draws a glyph whose bottom-left pixel's colour is see-through, as glyphs of bitmap buttons
// have it: the background shows wherever the glyph has that colour.
void DrawGlyph(HDC target, HBITMAP glyph, int left, int top)
{
    const SIZE size = BitmapSize(glyph);
    if (size.cx == 0)
        return;
    const HDC image = CreateCompatibleDC(target);
    const HGDIOBJ previousImage = SelectObject(image, glyph);
    const HBITMAP maskBitmap = CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
    const HDC mask = CreateCompatibleDC(target);
    const HGDIOBJ previousMask = SelectObject(mask, maskBitmap);

    // The mask is white where the glyph is see-through and black where it paints.
    SetBkColor(image, GetPixel(image, 0, size.cy - 1));
    BitBlt(mask, 0, 0, size.cx, size.cy, image, 0, 0, SRCCOPY);

    // Going from one bit to colour, white bits take the target's background colour and black bits
    // its text colour, so these two must be white and black for the mask to work in SRCAND.
    const COLORREF previousBack = SetBkColor(target, RGB(255, 255, 255));
    const COLORREF previousText = SetTextColor(target, RGB(0, 0, 0));
    // XOR, AND, XOR: under white mask bits the glyph is XORed in twice and the background returns;
    // under black bits the AND clears the pixel and the last XOR leaves the glyph's own colour.
    BitBlt(target, left, top, size.cx, size.cy, image, 0, 0, SRCINVERT);
    BitBlt(target, left, top, size.cx, size.cy, mask, 0, 0, SRCAND);
    BitBlt(target, left, top, size.cx, size.cy, image, 0, 0, SRCINVERT);
    SetBkColor(target, previousBack);
    SetTextColor(target, previousText);

    // A bitmap cannot be deleted while it is selected, so the old objects go back first.
    SelectObject(mask, previousMask);
    DeleteDC(mask);
    DeleteObject(maskBitmap);
    SelectObject(image, previousImage);
    DeleteDC(image);
}

} // namespace

HBITMAP LoadGlyph(const char* name)
{
    if (!name || *name == '\0')
        return nullptr;
    return static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), WideFromCp1252(name).c_str(),
                                           IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

void DrawBitBtn(const TNativeControl& button, const DRAWITEMSTRUCT& item, bool isDefault)
{
    const HDC dc = item.hDC;
    RECT area = item.rcItem;
    const bool pressed = item.itemState & ODS_SELECTED;
    const bool disabled = item.itemState & ODS_DISABLED;
    const bool focused = item.itemState & ODS_FOCUS;

    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    if (isDefault) {
        FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&area, -1, -1);
    }
    DrawFrameControl(dc, &area, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));

    const std::wstring caption = WindowText(item.hwndItem);
    // The font has to be selected before the caption is measured, or the width would belong to
    // another font.
    const HGDIOBJ previousFont = SelectObject(dc, button.font);
    RECT textExtent{0, 0, 0, 0};
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &textExtent,
              DT_CALCRECT | DT_SINGLELINE);
    const HBITMAP glyph = disabled && button.disabledGlyph ? button.disabledGlyph : button.glyph;
    const SIZE glyphSize = BitmapSize(glyph);
    const int spacing = glyphSize.cx > 0 && !caption.empty() ? kGlyphSpacing : 0;
    const int contentWidth = glyphSize.cx + spacing + textExtent.right;
    const int shift = pressed ? 1 : 0;
    // With an area 75 wide and 25 high from 0, a glyph of 16 by 16 and a caption of 30, the
    // content is 16 + 4 + 30 = 50 wide, so left is 12, the glyph's top is 12 - 8 = 4 and the
    // caption starts at 32. Pressed, everything moves by one pixel right and down.
    const int left = area.left + (area.right - area.left - contentWidth) / 2 + shift;
    const int middle = area.top + (area.bottom - area.top) / 2 + shift;

    DrawGlyph(dc, glyph, left, middle - glyphSize.cy / 2);
    RECT text{left + glyphSize.cx + spacing, area.top + shift, area.right, area.bottom + shift};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : button.textColor);
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, previousFont);

    if (focused) {
        RECT focus = area;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(dc, &focus);
    }
}
