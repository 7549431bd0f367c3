#pragma once

#include <string>
#include <string_view>

// Texts between the program (Windows-1252) and the page (UTF-16, which JavaScript strings are).

// The text as the page shows it: the program's line breaks, a carriage return alone or CR LF,
// become line feeds, as the page's text elements break lines at line feeds.
std::u16string PageTextFrom(std::string_view text);

// The text as the program's Windows-1252 bytes, line breaks as they are.
std::u16string PageStringFrom(std::string_view text);

// A text that the page gave in memory it allocated, which this frees.
std::string ProgramTextFrom(char16_t* pageText, int length);
