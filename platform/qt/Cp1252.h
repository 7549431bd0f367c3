#pragma once

#include <QString>
#include <string>
#include <string_view>

// The program's own texts are single-byte Windows-1252 strings; Qt speaks Unicode. These two
// functions are the only crossing between them.

// Every byte has a Unicode counterpart; the five bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control characters of the same value.
QString FromCp1252(std::string_view text);

// A character that Windows-1252 cannot hold becomes "?", as a single-byte edit control shows it.
// A character outside the Basic Multilingual Plane becomes a single "?".
std::string ToCp1252(QStringView text);
