#include "ParseCount.h"

#include "EConvertError.h"

#include <string>

namespace {

// Kept out of line so that the accepting path stays small.
[[noreturn, gnu::cold, gnu::noinline]] void ThrowNotAnInteger(std::string_view text)
{
    // Built by concatenation: the typed text may hold '%' and must never act as a format.
    // 0xFC is the "ü" of Windows-1252.
    throw EConvertError("'" + std::string(text) + "' ist kein g\xFCltiger Integerwert");
}

// A decimal value above this cannot take another digit without leaving 32 bits.
constexpr std::uint32_t kDecimalLimit = 214748364;
// A hexadecimal value above this would lose its top digit on the next shift.
constexpr std::uint32_t kHexLimit = 0x0FFFFFFF;

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::int32_t ParseCount(std::string_view text)
{
    const char* p = text.data();
    const char* const end = p + text.size();

    while (p != end && *p == ' ')
        ++p;

    bool negative = false;
    if (p != end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end)
        ThrowNotAnInteger(text);

    // All arithmetic is unsigned so that no text can overflow a signed integer.
    std::uint32_t value = 0;

    const bool hexPrefix = *p == '$' || *p == 'x' || *p == 'X';
    const bool zeroXPrefix = *p == '0' && end - p > 1 && (p[1] == 'x' || p[1] == 'X');
    if (hexPrefix || zeroXPrefix) {
        p += zeroXPrefix ? 2 : 1;
        if (p == end)
            ThrowNotAnInteger(text);
        for (; p != end; ++p) {
            const int digit = HexDigitValue(*p);
            if (digit < 0 || value > kHexLimit)
                ThrowNotAnInteger(text);
            value = value * 16 + static_cast<std::uint32_t>(digit);
        }
        // The pattern is two's complement: $80000000 ... $FFFFFFFF are negative, and a minus
        // negates modulo 2^32, so -$FFFFFFFF is 1.
        if (negative)
            value = 0u - value;
        return static_cast<std::int32_t>(value);
    }

    for (; p != end; ++p) {
        const std::uint32_t digit = static_cast<unsigned char>(*p) - std::uint32_t{'0'};
        if (digit > 9 || value > kDecimalLimit)
            ThrowNotAnInteger(text);
        value = value * 10 + digit;
    }
    // Reaching here means at least one digit was read: an empty rest was refused above.
    if (negative) {
        if (value > 2147483648u)
            ThrowNotAnInteger(text);
        return static_cast<std::int32_t>(0u - value);
    }
    if (value > 2147483647u)
        ThrowNotAnInteger(text);
    return static_cast<std::int32_t>(value);
}
