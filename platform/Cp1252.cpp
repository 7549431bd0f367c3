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

// The letters of Windows-1252 that Unicode also spells as a base letter followed by a combining
// mark (as some input methods type them): the capitals; each small letter is its capital's base
// and byte plus 0x20, except where the table of small letters says otherwise.
struct TComposition {
    char16_t base;
    char16_t mark;
    unsigned char byte;
};

constexpr char16_t kGrave = 0x0300, kAcute = 0x0301, kCircumflex = 0x0302, kTilde = 0x0303,
                   kDiaeresis = 0x0308, kRing = 0x030A, kCaron = 0x030C, kCedilla = 0x0327;

constexpr TComposition kCapitals[] = {
    {u'A', kGrave, 0xC0},      {u'A', kAcute, 0xC1},      {u'A', kCircumflex, 0xC2},
    {u'A', kTilde, 0xC3},      {u'A', kDiaeresis, 0xC4},  {u'A', kRing, 0xC5},
    {u'C', kCedilla, 0xC7},    {u'E', kGrave, 0xC8},      {u'E', kAcute, 0xC9},
    {u'E', kCircumflex, 0xCA}, {u'E', kDiaeresis, 0xCB},  {u'I', kGrave, 0xCC},
    {u'I', kAcute, 0xCD},      {u'I', kCircumflex, 0xCE}, {u'I', kDiaeresis, 0xCF},
    {u'N', kTilde, 0xD1},      {u'O', kGrave, 0xD2},      {u'O', kAcute, 0xD3},
    {u'O', kCircumflex, 0xD4}, {u'O', kTilde, 0xD5},      {u'O', kDiaeresis, 0xD6},
    {u'U', kGrave, 0xD9},      {u'U', kAcute, 0xDA},      {u'U', kCircumflex, 0xDB},
    {u'U', kDiaeresis, 0xDC},  {u'Y', kAcute, 0xDD},
};

// Those whose small letter does not lie 0x20 above: Y with diaeresis is 0x9F, its small letter
// 0xFF; S and Z with caron and their small letters lie 0x10 apart.
constexpr TComposition kOthers[] = {
    {u'Y', kDiaeresis, 0x9F}, {u'y', kDiaeresis, 0xFF}, {u'S', kCaron, 0x8A},
    {u's', kCaron, 0x9A},     {u'Z', kCaron, 0x8E},     {u'z', kCaron, 0x9E},
};

// The byte of the letter that base and mark spell together, or 0 when Windows-1252 has none.
unsigned char Composed(char16_t base, char16_t mark)
{
    for (const auto& letter : kCapitals) {
        if (letter.mark != mark)
            continue;
        if (letter.base == base)
            return letter.byte;
        if (letter.base + 0x20 == base)
            return static_cast<unsigned char>(letter.byte + 0x20);
    }
    for (const auto& letter : kOthers)
        if (letter.base == base && letter.mark == mark)
            return letter.byte;
    return 0;
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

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
        if (i + 1 < text.size()) {
            if (const unsigned char composed = Composed(text[i], text[i + 1])) {
                result += static_cast<char>(composed);
                ++i;
                continue;
            }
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
