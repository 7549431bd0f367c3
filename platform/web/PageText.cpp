/*
 * Converts texts between Windows-1252 and UTF-16, freeing the page's buffer once its text is
 * converted.
 */
#include "PageText.h"

#include "Cp1252.h"

#include <cstdlib>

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
