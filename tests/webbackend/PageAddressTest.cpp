// The application title in a page: taken from the last segment of the page's address, which the
// browser gives percent-encoded. Plain C++, so it runs in every build.

#include "PageAddress.h"

#include "ApplicationTitle.h"

#include <gtest/gtest.h>

TEST(PageAddress, TitleComesFromTheLastSegmentPercentDecoded)
{
    const struct {
        const char* path;
        const char* fileName; // the bytes the escapes spell
        const char* title;
    } cases[] = {
        {"/spiele/Knobelwix.html", "Knobelwix.html", "Knobelwix"},
        {"/DEMO.HTML", "DEMO.HTML", "Demo"},
        {"/spiele/demo.html", "demo.html", "demo"},
        {"/Dice.Game.html", "Dice.Game.html", "Dice"},
        // The site's folder, served by its index page: the module's file name.
        {"/spiele/", "Knobelwix.wasm", "Knobelwix"},
        {"/", "Knobelwix.wasm", "Knobelwix"},
        {"/spiele/index.html", "Knobelwix.wasm", "Knobelwix"},
        {"/index%2Ehtml", "Knobelwix.wasm", "Knobelwix"},
        // Only the index page itself; any other name keeps its own title.
        {"/Index.html", "Index.html", "Index"},
        {"/index.htm", "index.htm", "index"},
        {"/index.html.bak", "index.html.bak", "index"},
        // UTF-8 escapes, as browsers write them, are read per character by the title rule;
        // other escaped bytes are Windows-1252.
        {"/GR%C3%9C%C3%9FE.html",
         "GR\xC3\x9C\xC3\x9F"
         "E.html",
         "Gr\xFC\xDF"
         "e"},
        {"/GR%DC%DFE.html",
         "GR\xDC\xDF"
         "E.html",
         "Gr\xFC\xDF"
         "e"},
        {"/%E2%82%AC.html", "\xE2\x82\xAC.html", "\x80"},
        // A character that Windows-1252 cannot hold becomes "?", as in the count field.
        {"/W%C3%BCrfel%F0%9F%8E%B2.html", "W\xC3\xBCrfel\xF0\x9F\x8E\xB2.html", "W\xFCrfel?"},
        // An escaped separator is part of the name, and cut as any separator would be.
        {"/a%2Fb.html", "a/b.html", "b"},
        {"/100%25.html", "100%.html", "100%"},
        // A "%" without two hexadecimal digits stays as it is.
        {"/A%2.html", "A%2.html", "A%2"},
        {"/A%G1.html", "A%G1.html", "A%g1"},
        {"/A%", "A%", "A%"},
    };
    for (const auto& c : cases) {
        const std::string fileName = FileNameFromAddressPath(c.path, "Knobelwix.wasm");
        EXPECT_EQ(fileName, c.fileName) << c.path;
        EXPECT_EQ(TitleFromExecutablePath(fileName, '/'), c.title) << c.path;
    }
}
