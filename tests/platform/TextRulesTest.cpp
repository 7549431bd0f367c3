// The text rules of the platform: the application title, Windows-1252, UTF-8 names and access
// letters.

#include "AccessLetter.h"
#include "ApplicationTitle.h"
#include "Cp1252.h"
#include "Utf8.h"

#include <gtest/gtest.h>

TEST(ApplicationTitle, KeepsTheNameBeforeTheFirstFullStopWithAllButTheFirstLetterLowered)
{
    // Only the part after the last separator counts, so a full stop in a directory name cuts
    // nothing off. The first character is kept as it is and not raised: "demo.exe" gives "demo". A
    // name that begins with a full stop, or a path that ends in the separator, gives an empty
    // title. Bytes that are not UTF-8 are still lowered as Windows-1252, which is why '\xC3' after
    // the A becomes '\xE3'.
    const struct {
        const char* path;
        char separator;
        const char* title;
    } cases[] = {
        {"/usr/bin/Knobelwix", '/', "Knobelwix"},
        {"/opt/DEMO.EXE", '/', "Demo"},
        {"/opt/demo.exe", '/', "demo"},
        {"/opt/DICE.GAME.EXE", '/', "Dice"},
        {"/opt/KNOBELWIX", '/', "Knobelwix"},
        {"/some.dir/NAME", '/', "Name"},
        {"NOSLASH.X", '/', "Noslash"},
        {"/opt/.hidden", '/', ""},
        {"/opt/", '/', ""},
        {"C:\\Spiele\\DEMO.EXE", '\\', "Demo"},
        {"C:\\Spiele.Alt\\DICE.GAME.EXE", '\\', "Dice"},
        {"C:\\Spiele\\demo.exe", '\\', "demo"},
        // Windows-1252 capitals: accented letters, Š Œ Ž Ÿ; the multiplication sign stays.
        {"/opt/\xC4\xD6\xDC\xC0\xDE", '/', "\xC4\xF6\xFC\xE0\xFE"},
        {"/opt/A\x8A\x8C\x8E\x9F", '/', "A\x9A\x9C\x9E\xFF"},
        {"/opt/A\xD7"
         "B",
         '/',
         "A\xD7"
         "b"},
        {"/opt/A\xDF", '/', "A\xDF"},
        // UTF-8 names are read as UTF-8, per character; what Windows-1252 lacks becomes "?".
        {"/opt/W\xC3\xBCrfel", '/', "W\xFCrfel"},
        {"/opt/\xC3\x9C"
         "BER\xC3\x96L.EXE",
         '/',
         "\xDC"
         "ber\xF6l"},
        {"/opt/\xC3\x89T\xC3\x89", '/', "\xC9t\xE9"},
        {"/opt/\xE4\xB8\xAD\xE6\x96\x87"
         "ABC",
         '/', "??abc"},
        {"/opt/\xC5\xA0\xC5\xBD.EXE", '/', "\x8A\x9E"},
        {"/opt/Cafe\xCC\x81.EXE", '/', "Caf\xE9"},
        {"/opt/\xF0\x9F\x8E\xB2W", '/', "?w"},
        {"C:\\Spiele\\W\xC3\xBCRFEL.EXE", '\\', "W\xFCrfel"},
        // Not UTF-8 (a stray 0xFF, a truncated or an overlong sequence): each byte as it stands.
        {"/opt/K\xFF\xFENOB", '/', "K\xFF\xFEnob"},
        {"/opt/\xC3\xBC\xFF", '/', "\xC3\xBC\xFF"},
        {"/opt/A\xC3", '/', "A\xE3"},
        {"/opt/A\xC0\xAF", '/', "A\xE0\xAF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TitleFromExecutablePath(c.path, c.separator), c.title) << c.path;
}

TEST(Cp1252, EveryByteSurvivesTheRoundTripThroughUtf16)
{
    std::string all;
    // The counter is an int because an eight-bit one would wrap round to 0 and never reach 256.
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    EXPECT_EQ(Cp1252FromUtf16(Utf16FromCp1252(all)), all);
    // Windows-1252 assigns no character to 0x81, so it maps to the code point of the same number.
    // Without that rule the round trip above would lose such bytes.
    EXPECT_EQ(Utf16FromCp1252("\x80\x9F\xFC\x81"), u"\u20AC\u0178\u00FC\u0081");
}

TEST(Cp1252, CharactersItCannotHoldBecomeQuestionMarks)
{
    EXPECT_EQ(Cp1252FromUtf16(u"a\u2192b"), "a?b");
    EXPECT_EQ(Cp1252FromUtf16(u"1\U0001F3B2"
                              u"2"),
              "1?2"); // one mark for a surrogate pair
    EXPECT_EQ(Cp1252FromUtf16(u"\u20AC\u00E4"), "\x80\xE4");
    EXPECT_EQ(Cp1252FromUtf16(u"x\xD800y"), "x?y") << "a lone surrogate";
    // The NUL is built with an explicit length, since a string made from a literal pointer would
    // end at it.
    EXPECT_EQ(Cp1252FromUtf16(std::u16string(1, u'\0') + u"1"), std::string(1, '\0') + "1");
}

TEST(Cp1252, ALetterAndACombiningMarkBecomeTheLetterTheySpell)
{
    EXPECT_EQ(Cp1252FromUtf16(u"e\u0301"), "\xE9");
    // Letter and mark are joined before the conversion to bytes. Taken one by one, each mark would
    // become a question mark, as it does below where no joined letter exists.
    EXPECT_EQ(Cp1252FromUtf16(u"A\u0308bc\u0327U\u0300y\u0308Y\u0308s\u030CZ\u030C"),
              "\xC4"
              "b\xE7\xD9\xFF\x9F\x9A\x8E");
    EXPECT_EQ(Cp1252FromUtf16(u"e\u0301\u0301"), "\xE9?") << "one mark composes, not two";
    EXPECT_EQ(Cp1252FromUtf16(u"\u0301e"), "?e") << "a mark composes with what comes before";
    EXPECT_EQ(Cp1252FromUtf16(u"q\u0301"), "q?") << "no such letter in Windows-1252";
    EXPECT_EQ(Cp1252FromUtf16(u"e\u0323"), "e?") << "no such letter in Windows-1252";
}

TEST(Utf8, TellsWellFormedNamesAndCarriesEveryCharacterBothWays)
{
    // Covers UTF-8 sequences of one to four bytes. U+FFFD stands in the text as an ordinary
    // character, so it must survive and not be taken for a sign of failed decoding.
    const std::u16string text = u"W\u00FCrfel \u4E2D \U0001F3B2 \uFFFD";
    const std::string bytes = Utf8FromUtf16(text);
    EXPECT_EQ(bytes, "W\xC3\xBCrfel \xE4\xB8\xAD \xF0\x9F\x8E\xB2 \xEF\xBF\xBD");
    EXPECT_TRUE(IsUtf8(bytes));
    EXPECT_EQ(Utf16FromUtf8(bytes), text);
    // A surrogate without its partner has no UTF-8 form and is replaced by U+FFFD, so such a text
    // does not come back unchanged.
    EXPECT_EQ(Utf8FromUtf16(u"a\xD800"
                            "b"),
              "a\xEF\xBF\xBD"
              "b")
        << "a lone surrogate";

    // In order: a continuation byte without a lead, a lead without its continuation, overlong
    // forms of two and three bytes, an encoded surrogate, a value above U+10FFFF, lead bytes that
    // UTF-8 does not use, and a lead followed by a plain letter.
    for (const char* malformed : {"\x80", "\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80",
                                  "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF\xFE", "a\xC3z"})
        EXPECT_FALSE(IsUtf8(malformed)) << malformed;
    EXPECT_TRUE(IsUtf8("")) << "the empty name";
    EXPECT_TRUE(IsUtf8("\xF4\x8F\xBF\xBF")) << "U+10FFFF";
}

TEST(Cp1252, LowerCaseTurnsOnlyCapitals)
{
    // No single offset fits: 'A' and '\xC0' lie 32 below their small letters, '\x8A' 16 and '\x9F'
    // 96. '\xD7' sits among the capitals but is a sign, and '\xDF' is already a small letter, so
    // both stay.
    const struct {
        char capital, lower;
    } cases[] = {
        {'A', 'a'},       {'Z', 'z'},       {'\xC0', '\xE0'}, {'\xDE', '\xFE'}, {'\x8A', '\x9A'},
        {'\x8C', '\x9C'}, {'\x8E', '\x9E'}, {'\x9F', '\xFF'}, {'\xD7', '\xD7'}, {'\xDF', '\xDF'},
        {'a', 'a'},       {'1', '1'},       {'@', '@'},       {'[', '['},       {'\xE4', '\xE4'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LowerCp1252(c.capital), c.lower) << static_cast<int>(c.capital);
}

TEST(AccessLetter, IsTheCharacterAfterTheSingleAmpersand)
{
    EXPECT_EQ(AccessLetter("&Los geht's!"), 'L');
    // The letter is returned as the caption has it, without a change of case; IsAccessLetter does
    // the folding.
    EXPECT_EQ(AccessLetter("Schlie&\xDF"
                           "en"),
              '\xDF');
    // A pair of ampersands is skipped as a whole and the search goes on behind it. Otherwise the
    // second one would make the space after it the access letter.
    EXPECT_EQ(AccessLetter("Fish && &Chips"), 'C') << "a double ampersand is an ampersand";
    EXPECT_EQ(AccessLetter("A&&B"), 0);
    EXPECT_EQ(AccessLetter("ends in &"), 0);
    EXPECT_EQ(AccessLetter("OK"), 0);

    EXPECT_TRUE(IsAccessLetter('l', 'L'));
    EXPECT_TRUE(IsAccessLetter('S', 's'));
    EXPECT_TRUE(IsAccessLetter('\xC4', '\xE4')) << "Windows-1252 letters in either case";
    EXPECT_FALSE(IsAccessLetter('x', 'L'));
    // Zero is what AccessLetter returns for no letter, so two zeros have to be refused although
    // they are equal.
    EXPECT_FALSE(IsAccessLetter(0, 0)) << "no letter matches a caption without one";
}
