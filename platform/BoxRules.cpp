/*
 * Computes the layout of a message box from measured sizes and builds its plain-text copy. Both
 * halves work on their arguments alone and keep no state. The copy runs from BoxCopyOf, which
 * supplies the single button label, through BoxCopyText, which passes only the body text through
 * WithLineBreaks.
 */
#include "BoxRules.h"

#include <algorithm>

TBoxArrangement ArrangeBox(const TBoxContent& content)
{
    const TBoxSpacing& spacing = content.spacing;
    const int iconWidth = content.hasIcon ? kBoxIconSize + spacing.gap : 0;
    const int contentWidth = iconWidth + content.text.width;
    const int contentHeight = std::max(content.hasIcon ? kBoxIconSize : 0, content.text.height);
    // The widest of content, button and caption wins. With margin 16, gap 12, an icon and text 100
    // wide, the content needs 32 + 12 + 100 + 32 = 176.
    const int clientWidth =
        std::max({contentWidth + 2 * spacing.margin, content.button.width + 2 * spacing.margin,
                  content.captionWidth});
    const int buttonTop = spacing.margin + contentHeight + spacing.gap;

    // Zeroed first, so the icon's bounds stay empty when there is none.
    TBoxArrangement arrangement{};
    if (content.hasIcon)
        arrangement.icon = {spacing.margin, spacing.margin, kBoxIconSize, kBoxIconSize};
    arrangement.text = {spacing.margin + iconWidth, spacing.margin, content.text.width,
                        content.text.height};
    arrangement.button = {(clientWidth - content.button.width) / 2, buttonTop, content.button.width,
                          content.button.height};
    arrangement.client = {clientWidth, buttonTop + content.button.height + spacing.margin};
    return arrangement;
}

std::string BoxCopyText(std::string_view caption, std::string_view text,
                        std::initializer_list<std::string_view> buttons)
{
    // Parentheses matter: braces would make a string of two characters, code 27 and a hyphen.
    const std::string rule(27, '-');
    constexpr std::string_view kLineEnd = "\r\n";
    std::string copy;
    for (const std::string_view line : {std::string_view(rule), caption, std::string_view(rule)}) {
        copy += line;
        copy += kLineEnd;
    }
    copy += WithLineBreaks(text, kLineEnd);
    copy += kLineEnd;
    copy += rule;
    copy += kLineEnd;
    for (const std::string_view label : buttons) {
        for (const char c : label)
            if (c != '&')
                copy += c;
        copy += "   ";
    }
    copy += kLineEnd;
    copy += rule;
    copy += kLineEnd;
    return copy;
}

std::string WithLineBreaks(std::string_view text, std::string_view lineBreak)
{
    std::string lines;
    lines.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            // Skips the LF of a CR LF pair, so the pair yields one break; the bound check covers a
            // CR that ends the text.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            lines += lineBreak;
        } else if (text[i] == '\n') {
            lines += lineBreak;
        } else {
            lines += text[i];
        }
    }
    return lines;
}

std::string BoxCopyOf(std::string_view caption, std::string_view text)
{
    return BoxCopyText(caption, text, {kBoxOkCaption});
}
