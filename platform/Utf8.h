#pragma once

#include <string>
#include <string_view>

// UTF-8, the way the file system spells names, and the UTF-16 of the toolkits. Only names cross
// here; the program's own texts stay Windows-1252 (Cp1252.h).

// Whether the bytes are well-formed UTF-8: no stray continuation byte, no truncated or overlong
// sequence, no surrogate, nothing above U+10FFFF.
bool IsUtf8(std::string_view bytes);

// The UTF-16 of well-formed UTF-8 (IsUtf8); a malformed byte becomes U+FFFD.
std::u16string Utf16FromUtf8(std::string_view bytes);

// The UTF-8 of UTF-16; a lone surrogate becomes U+FFFD.
std::string Utf8FromUtf16(std::u16string_view text);
