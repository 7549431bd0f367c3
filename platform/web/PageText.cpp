#include "PageText.h"

#include "Cp1252.h"

#include <cstdlib>

std::u16string PageTextFrom(std::string_view text)
{
    std::string withLineFeeds;
    withLineFeeds.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            withLineFeeds += text[i];
            continue;
        }
        withLineFeeds += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return Utf16FromCp1252(withLineFeeds);
}

std::u16string PageStringFrom(std::string_view text)
{
    return Utf16FromCp1252(text);
}

std::string ProgramTextFrom(char16_t* pageText, int length)
{
    std::string text = Cp1252FromUtf16(std::u16string_view(pageText, length));
    std::free(pageText);
    return text;
}
