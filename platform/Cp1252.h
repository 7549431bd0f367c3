#pragma once

#include <string>
#include <string_view>

// The program's own texts are single-byte Windows-1252 strings; the toolkits speak UTF-16. These
// two functions are the only crossing between them, the same table for every toolkit, so the
// program shows the same characters whatever code page the system uses.

// Every byte has a Unicode counterpart; the five bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control characters of the same value.
std::u16string Utf16FromCp1252(std::string_view text);

// A character that Windows-1252 cannot hold becomes "?", as a single-byte edit control shows it.
// A character outside the Basic Multilingual Plane (a surrogate pair) becomes a single "?". A
// letter followed by a combining mark that together spell a letter of Windows-1252 (e and U+0301
// is "é") becomes that letter; a mark that composes with nothing before it becomes "?".
std::string Cp1252FromUtf16(std::u16string_view text);

// The Windows-1252 lower case of one character: A-Z, the accented capitals 0xC0-0xDE except the
// multiplication sign 0xD7, and the four capitals above 0x80 (Š, Œ, Ž, Ÿ); others stay.
char LowerCp1252(char c);
