// Feeds arbitrary bytes to ParseCount. Each input must either convert to a value whose decimal
// and hexadecimal texts convert back to the same value, or fail with exactly the message that
// quotes the input. Both must agree with a plain restatement of the rules written the other way
// round (digits counted, not accumulated with limits). Any crash or undefined behaviour is a
// finding as well.
#include "EConvertError.h"
#include "ParseCount.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what, std::string_view input)
{
    std::fprintf(stderr, "%s for input of %zu bytes\n", what, input.size());
    std::abort();
}

std::string HexText(std::int32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "$%X", static_cast<unsigned>(value));
    return buffer;
}

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

// Leading spaces, one sign, a prefix, then digits only; at most ten significant decimal digits
// within the signed range, or at most eight significant hexadecimal ones.
std::optional<std::int32_t> Expected(std::string_view text)
{
    const std::size_t firstNonSpace = text.find_first_not_of(' ');
    if (firstNonSpace == text.npos)
        return std::nullopt;
    text.remove_prefix(firstNonSpace);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    int base = 10;
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
        base = 16;
        text.remove_prefix(1);
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;
    for (const char c : text) {
        if (DigitValue(c) >= base)
            return std::nullopt;
    }
    text.remove_prefix(std::min(text.find_first_not_of('0'), text.size()));
    if (text.size() > (base == 16 ? 8u : 10u))
        return std::nullopt;
    std::uint64_t magnitude = 0;
    for (const char c : text)
        magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(DigitValue(c));

    if (base == 16) {
        const auto pattern = static_cast<std::uint32_t>(magnitude);
        return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
    }
    const std::int64_t value =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = Expected(input);
    try {
        const std::int32_t value = ParseCount(input);
        if (!expected || *expected != value)
            Fail("converted against the rules", input);
        if (ParseCount(std::to_string(value)) != value)
            Fail("decimal text does not convert back", input);
        if (ParseCount(HexText(value)) != value)
            Fail("hexadecimal text does not convert back", input);
    } catch (const EConvertError& error) {
        if (expected)
            Fail("refused a valid count", input);
        // The message quotes the whole input, NUL bytes included; what() is its C string.
        const std::string message = "'" + std::string(input) + "' ist kein g\xFCltiger Integerwert";
        if (error.Message() != message)
            Fail("wrong message", input);
        if (std::strcmp(error.what(), message.c_str()) != 0)
            Fail("what() is not the message as a C string", input);
    }
    return 0;
}
