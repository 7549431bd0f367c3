/*
 * Converts between UTF-8 and UTF-16 one code point at a time and checks UTF-8 for validity. IsUtf8
 * and Utf16FromUtf8 both walk the bytes with Decode and advance by the length it returns, so they
 * agree on what is malformed. Decode never returns a length of zero, which is what makes both
 * loops end. The way back joins surrogate pairs first and then writes each code point with
 * AppendUtf8.
 */
#include "Utf8.h"

#include <utility>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The code point that starts at bytes[at] and the number of bytes it takes; kReplacement and one
// byte for a malformed sequence.
std::pair<char32_t, std::size_t> Decode(std::string_view bytes, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t lowest = 0;
    // 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could only begin overlong forms, and
    // bytes above 0xF4 would lead past U+10FFFF, so none of them may lead. `lowest` is the
    // smallest value that needs this length.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, lowest = 0x10000;
    } else {
        return {kReplacement, 1};
    }
    // Needs at < bytes.size(): the subtraction then cannot wrap, and the loop below stays inside
    // the view.
    if (bytes.size() - at < length)
        return {kReplacement, 1};
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[at + i]);
        if (!IsContinuation(byte))
            return {kReplacement, 1};
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (byte & 0x3F);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    // The lead byte alone does not rule these out: E0 80 80 gives 0, below 0x800; ED A0 80 gives
    // the surrogate 0xD800; F4 90 80 80 gives 0x110000.
    if (value < lowest || surrogate || value > 0x10FFFF)
        return {kReplacement, 1};
    return {value, length};
}

void AppendUtf16(std::u16string& out, char32_t value)
{
    if (value < 0x10000) {
        out += static_cast<char16_t>(value);
        return;
    }
    // The remaining 20 bits are split in two halves of ten: U+1F600 leaves 0xF600, which becomes
    // 0xD83D and 0xDE00.
    value -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (value >> 10));
    out += static_cast<char16_t>(0xDC00 + (value & 0x3FF));
}

void AppendUtf8(std::string& out, char32_t value)
{
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        out += static_cast<char>(0xE0 | (value >> 12));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (value >> 18));
        out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

} // namespace

bool IsUtf8(std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const auto [value, length] = Decode(bytes, at);
        // U+FFFD spelled out takes three bytes; a malformed byte yields it with one.
        if (value == kReplacement && length == 1)
            return false;
        at += length;
    }
    return true;
}

std::u16string Utf16FromUtf8(std::string_view bytes)
{
    std::u16string text;
    // No sequence gives more UTF-16 units than it has bytes (four bytes give two), so the text
    // does not outgrow this.
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const auto [value, length] = Decode(bytes, at);
        AppendUtf16(text, value);
        at += length;
    }
    return text;
}

std::string Utf8FromUtf16(std::u16string_view text)
{
    std::string bytes;
    // A lower bound only: a unit from 0x800 up takes three bytes, so the string may still grow.
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t value = text[i];
        if (value >= 0xD800 && value <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            value = 0x10000 + ((value - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (value >= 0xD800 && value <= 0xDFFF) {
            value = kReplacement;
        }
        AppendUtf8(bytes, value);
    }
    return bytes;
}
