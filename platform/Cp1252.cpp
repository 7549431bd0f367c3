#include "Cp1252.h"

#include <algorithm>
#include <array>

namespace {

// Unicode code points of the bytes 0x80 to 0x9F; all other bytes are Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char kReplacement = '?';

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

char ByteFor(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char>(unit);
    const auto* found = std::find(kHighControls.begin(), kHighControls.end(), unit);
    if (found == kHighControls.end())
        return kReplacement;
    return static_cast<char>(0x80 + (found - kHighControls.begin()));
}

} // namespace

std::u16string Utf16FromCp1252(std::string_view text)
{
    std::u16string result(text.size(), u'\0');
    auto out = result.begin();
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char16_t(byte);
    }
    return result;
}

std::string Cp1252FromUtf16(std::u16string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            result += kReplacement;
            ++i;
            continue;
        }
        result += ByteFor(text[i]);
    }
    return result;
}

char LowerCp1252(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    constexpr unsigned char kMultiplicationSign = 0xD7;
    if ((byte >= 'A' && byte <= 'Z') ||
        (byte >= 0xC0 && byte <= 0xDE && byte != kMultiplicationSign))
        return static_cast<char>(byte + 0x20);
    switch (byte) {
    case 0x8A: // Š
    case 0x8C: // Œ
    case 0x8E: // Ž
        return static_cast<char>(byte + 0x10);
    case 0x9F: // Ÿ
        return static_cast<char>(0xFF);
    default:
        return c;
    }
}
