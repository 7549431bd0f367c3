#pragma once

#include <cstdint>
#include <string_view>

// Converts the typed count (Windows-1252 bytes, taken exactly as typed) to a 32-bit signed
// integer. Accepted: leading spaces, at most one sign, then decimal digits, or hexadecimal digits
// after "$", "x", "X", "0x" or "0X". Decimal values must lie in -2147483648 ... 2147483647;
// hexadecimal values have at most eight significant digits and are read as a two's-complement
// pattern ($FFFFFFFF is -1), and a minus before them negates modulo 2^32.
// Anything else raises EConvertError with "'<text>' ist kein gültiger Integerwert".
std::int32_t ParseCount(std::string_view text);
