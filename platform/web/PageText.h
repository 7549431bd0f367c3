#pragma once

#include <string>
#include <string_view>

// Texts between the program (Windows-1252) and the page (UTF-16, which JavaScript strings are).

// The text as the page's UTF-16.
std::u16string PageStringFrom(std::string_view text);

// A text that the page gave in memory it allocated, which this frees.
std::string ProgramTextFrom(char16_t* pageText, int length);
