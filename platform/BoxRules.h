#pragma once

#include "Geometry.h"

#include <initializer_list>
#include <string>
#include <string_view>

// The rules of the message boxes that do not depend on a toolkit: where icon, text and button go,
// how wide the text may be, where a window stands on the screen, and the Ctrl+C copy.

// The icon of a box is 32 x 32 pixels.
inline constexpr int kBoxIconSize = 32;

// The caption of a box's one button.
inline constexpr const char* kBoxOkCaption = "OK";
// A box shows a NUL of its text as this symbol, where the clipboard and screen readers would end
// the text; everything after it stays.
inline constexpr char16_t kShownNul = u'\u2400';
// A box's text that its screen cannot hold ends in this, after the last line that fits.
inline constexpr char16_t kBoxEllipsis = u'\u2026';

// A box's text is wrapped at most this wide on a screen (or work area) of that width.
constexpr int BoxTextWidthLimit(int screenWidth)
{
    return screenWidth / 2;
}

// How high a box's text may be on a work area of that height: what the frame (`frameHeight`
// above and below the client area), the margins, the gap and the button leave; at least a line.
constexpr int BoxTextHeightLimit(int workAreaHeight, int frameHeight, int margin, int gap,
                                 int buttonHeight, int lineHeight)
{
    const int left = workAreaHeight - frameHeight - 2 * margin - gap - buttonHeight;
    return left > lineHeight ? left : lineHeight;
}

// Margins around a box's content and the gap between its parts, from its font's line height.
struct TBoxSpacing {
    int margin, gap;
};
constexpr TBoxSpacing BoxSpacingFor(int lineHeight)
{
    return {lineHeight, lineHeight * 3 / 4};
}

// The OK button: the toolkit's own size for it, at least 75 pixels wide with room to spare.
constexpr TSize BoxButtonSize(TSize toolkitHint, const TBoxSpacing& spacing)
{
    const int roomy = toolkitHint.width + spacing.gap;
    constexpr int kMinimumWidth = 75;
    return {roomy > kMinimumWidth ? roomy : kMinimumWidth, toolkitHint.height};
}

// The client width that lets a caption bar show a caption of `captionTextWidth` pixels whole.
// A window manager that frames the box may draw an icon and minimise, maximise and close
// buttons, in a title font of its own: each of those four and the title's own padding takes a
// square of the caption bar's height, and the box's margin stands on either side.
constexpr int CaptionBarWidth(int captionTextWidth, int captionBarHeight, int margin)
{
    constexpr int kCaptionBarSquares = 5;
    return captionTextWidth + kCaptionBarSquares * captionBarHeight + 2 * margin;
}

// The text with each of its line breaks (a carriage return alone, CR LF or a line feed alone)
// as `lineBreak`, the one that the toolkit's text drawing knows.
std::string WithLineBreaks(std::string_view text, std::string_view lineBreak);

// What a box holds, measured by its toolkit.
struct TBoxContent {
    TSize text;   // the wrapped text
    bool hasIcon; // the 32 x 32 icon at the top left, the text to its right
    TSize button; // the one OK button
    TBoxSpacing spacing;
    int captionWidth; // the client width that lets the caption bar show the caption whole
};

// Where a box's parts go in its client area, and the client area's size: icon at the top left,
// text beside it, the button centred below both, the whole as small as the content allows.
struct TBoxArrangement {
    TBounds icon; // zero-sized without an icon
    TBounds text;
    TBounds button;
    TSize client;
};
TBoxArrangement ArrangeBox(const TBoxContent& content);

// The top-left corner of a window of `window` size (its whole frame) centred on `screen`:
// left = (screen width - window width) / 2, top likewise, each at least the screen's origin.
constexpr TPoint CentredPosition(const TBounds& screen, TSize window)
{
    const int left = (screen.width - window.width) / 2;
    const int top = (screen.height - window.height) / 2;
    return {screen.left + (left > 0 ? left : 0), screen.top + (top > 0 ? top : 0)};
}

// Whether a key is a box's copy key: C with Ctrl and no other modifier. `letter` is the key's
// letter in upper case, whatever the keyboard's character for it with Ctrl.
constexpr bool IsBoxCopyKey(char letter, bool shift, bool ctrl, bool alt)
{
    return letter == 'C' && ctrl && !shift && !alt;
}

// The box as plain text for the clipboard (Windows-1252): a rule of 27 hyphens, the caption, the
// rule, the text, the rule, the button labels (each followed by three spaces, ampersands
// removed), the rule; every line ends with CR LF, the text's own lines too (whether the text
// breaks them with CR, LF or CR LF).
std::string BoxCopyText(std::string_view caption, std::string_view text,
                        std::initializer_list<std::string_view> buttons);

// The copy of a box with one OK button (BoxCopyText), which its copy key puts on the clipboard;
// for a box that is no box window of the backend's (the system's standard box) as well.
std::string BoxCopyOf(std::string_view caption, std::string_view text);
