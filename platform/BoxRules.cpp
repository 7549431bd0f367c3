#include "BoxRules.h"

#include <algorithm>

TBoxArrangement ArrangeBox(const TBoxContent& content)
{
    const TBoxSpacing& spacing = content.spacing;
    const int iconWidth = content.hasIcon ? kBoxIconSize + spacing.gap : 0;
    const int contentWidth = iconWidth + content.text.width;
    const int contentHeight = std::max(content.hasIcon ? kBoxIconSize : 0, content.text.height);
    const int clientWidth =
        std::max({contentWidth + 2 * spacing.margin, content.button.width + 2 * spacing.margin,
                  content.captionWidth});
    const int buttonTop = spacing.margin + contentHeight + spacing.gap;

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

namespace {

// The text with each of its line breaks (CR LF, a lone CR or a lone LF, as the box shows them)
// written as CR LF.
void AppendWithCrLf(std::string& copy, std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            copy += "\r\n";
        } else {
            copy += text[i];
        }
    }
}

} // namespace

std::string BoxCopyText(std::string_view caption, std::string_view text,
                        const std::vector<std::string>& buttons)
{
    const std::string rule(27, '-');
    constexpr std::string_view kLineEnd = "\r\n";
    std::string copy;
    for (const std::string_view line : {std::string_view(rule), caption, std::string_view(rule)}) {
        copy += line;
        copy += kLineEnd;
    }
    AppendWithCrLf(copy, text);
    copy += kLineEnd;
    copy += rule;
    copy += kLineEnd;
    for (const std::string& label : buttons) {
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
