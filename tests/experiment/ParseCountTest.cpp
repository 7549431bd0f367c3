#include "ParseCount.h"

#include "EConvertError.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

struct Accepted {
    std::string_view text;
    std::int32_t value;
};

const Accepted kAccepted[] = {
    // decimal, signs and leading spaces
    {"7", 7},
    {"   7", 7},
    {"+7", 7},
    {"-7", -7},
    {"  -7", -7},
    {"007", 7},
    {"0", 0},
    {"-0", 0},
    {"+0", 0},
    {"000000000000000000000000000000000000012", 12},
    // the ends of the range, also behind leading zeros
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"00000000002147483647", 2147483647},
    {"-00000000002147483648", INT32_MIN},
    {"-2147483647", -2147483647},
    // every hexadecimal prefix, either case of digits
    {"$1A", 26},
    {"x1a", 26},
    {"X1A", 26},
    {"0x1A", 26},
    {"0X1a", 26},
    {"+$1a", 26},
    {"  $1a", 26},
    {"$DEADbeef", static_cast<std::int32_t>(0xDEADBEEFu)},
    {"$0", 0},
    {"0x0", 0},
    {"-$0", 0},
    {"-$10", -16},
    {"-0x10", -16},
    // two's-complement patterns, and a minus that negates modulo 2^32
    {"$7FFFFFFF", 2147483647},
    {"$80000000", INT32_MIN},
    {"$FFFFFFFF", -1},
    {"-$FFFFFFFF", 1},
    {"-$80000000", INT32_MIN},
    {"-$7FFFFFFF", -2147483647},
    {"-$1", -1},
    // leading zeros do not count towards the eight significant digits
    {"$000000000001", 1},
    {"0x0000000000FFFFFFFF", -1},
};

TEST(ParseCount, AcceptsEveryFormOfWholeNumber)
{
    for (const auto& [text, value] : kAccepted) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(ParseCount(text), value);
    }
}

const std::string_view kRejected[] = {
    // nothing to convert
    "",
    "   ",
    "-",
    "+",
    "$",
    "x",
    "0x",
    "0X",
    "-$",
    "+0x",
    // only spaces before the number, nothing after it
    "7 ",
    "\t7",
    "\n7",
    "\xA0"
    "7", // no-break space
    "7\n",
    "- 7",
    // one sign at most, and none after a prefix
    "--7",
    "+-7",
    "-+7",
    "++7",
    "$-5",
    "0x+5",
    // no prefix means decimal; a prefix needs hexadecimal digits
    "1A",
    "00x1",
    "0x1G",
    "$1 ",
    "x$1",
    // decimal out of range, including values that would wrap around 2^32 into the range
    "2147483648",
    "-2147483649",
    "9999999999",
    "4294967295",
    "4294967296",
    "4294967303",
    "21474836470",
    "000000002147483648",
    "99999999999999999999999999999",
    // hexadecimal with a ninth significant digit, even one that would wrap to a small value
    "$100000000",
    "$100000007",
    "0xFFFFFFFFF",
    "-$100000000",
    // no fractions, exponents or separators
    "1.0",
    "1e3",
    "1,5",
    "1_000",
    "1'000",
    "abc",
    // a NUL byte is a character like any other
    "7\0"sv,
    "\0"
    "7"sv,
};

TEST(ParseCount, RejectsEverythingElseQuotingTheTextAsTyped)
{
    for (const std::string_view text : kRejected) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        try {
            const std::int32_t value = ParseCount(text);
            ADD_FAILURE() << "converted to " << value;
        } catch (const EConvertError& error) {
            // The whole text, also behind a NUL; what() is a C string and ends at the NUL.
            const std::string expected =
                "'" + std::string(text) + "' ist kein g\xFCltiger Integerwert";
            EXPECT_EQ(error.Message(), expected);
            EXPECT_STREQ(error.what(), expected.c_str());
        }
    }
}

// The message byte for byte, for texts where building it could go wrong: nothing to quote,
// spaces to keep, format directives that must stay literal, and Windows-1252 bytes above 127.
TEST(ParseCount, MessageIsTheTextBetweenApostrophesThenTheFixedWording)
{
    const struct {
        std::string_view text;
        std::string_view message;
    } cases[] = {
        {"", "'' ist kein g\xFCltiger Integerwert"},
        {"abc", "'abc' ist kein g\xFCltiger Integerwert"},
        {"   7 ", "'   7 ' ist kein g\xFCltiger Integerwert"},
        {"%s%d%n", "'%s%d%n' ist kein g\xFCltiger Integerwert"},
        {"gr\xFC\xDF", "'gr\xFC\xDF' ist kein g\xFCltiger Integerwert"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(std::string(text));
        try {
            ParseCount(text);
            ADD_FAILURE() << "converted";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(), message);
        }
    }
}

// A handler that knows only std::exception still gets the message, up to its first NUL byte.
TEST(ParseCount, ErrorIsAStandardExceptionWithTheMessage)
{
    try {
        ParseCount(std::string_view("a\0b", 3));
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        ASSERT_NE(dynamic_cast<const EConvertError*>(&error), nullptr);
        EXPECT_STREQ(error.what(), "'a");
    }
}

// The conversion reads only the given bytes: digits right behind the end of the view must not
// be taken in, nor must a missing terminator matter.
TEST(ParseCount, ReadsNothingBeyondTheView)
{
    const std::string buffer = "12345";
    EXPECT_EQ(ParseCount(std::string_view(buffer).substr(0, 2)), 12);
    EXPECT_THROW(ParseCount(std::string_view(buffer).substr(0, 0)), EConvertError);

    const std::string prefixOnly = "0x10";
    EXPECT_THROW(ParseCount(std::string_view(prefixOnly).substr(0, 2)), EConvertError);
    EXPECT_EQ(ParseCount(std::string_view(prefixOnly).substr(0, 1)), 0);
}

} // namespace
