// Pure text rules of the platform layer and the boxes: the title, the code page, the report's full
// stop, the box copy and the fitting of long texts.

#include "QtPrinting.h"
#include "platform/ApplicationTitle.h"
#include "platform/BoxText.h"
#include "platform/Cp1252.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QFontMetrics>
#include <gtest/gtest.h>

TEST(ApplicationTitle, KeepsTheNameBeforeTheFirstFullStopWithAllButTheFirstLetterLowered)
{
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/usr/bin/Knobelwix", "Knobelwix"},
        {"/opt/DEMO.EXE", "Demo"},
        {"/opt/demo.exe", "demo"},
        {"/opt/DICE.GAME.EXE", "Dice"},
        {"/opt/KNOBELWIX", "Knobelwix"},
        {"/some.dir/NAME", "Name"},
        {"NOSLASH.X", "Noslash"},
        {"/opt/.hidden", ""},
        {"/opt/", ""},
        // Windows-1252 capitals: accented letters, Š Œ Ž Ÿ; the multiplication sign stays.
        {"/opt/\xC4\xD6\xDC\xC0\xDE", "\xC4\xF6\xFC\xE0\xFE"},
        {"/opt/A\x8A\x8C\x8E\x9F", "A\x9A\x9C\x9E\xFF"},
        {"/opt/A\xD7"
         "B",
         "A\xD7"
         "b"},
        {"/opt/A\xDF", "A\xDF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TitleFromExecutablePath(c.path), c.title) << c.path;
}

TEST(Cp1252, EveryByteSurvivesTheRoundTripThroughUnicode)
{
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    EXPECT_EQ(ToCp1252(FromCp1252(all)), all);
    EXPECT_EQ(FromCp1252("\x80\x9F\xFC"), QStringLiteral("\u20AC\u0178\u00FC"));
}

TEST(Cp1252, CharactersItCannotHoldBecomeQuestionMarks)
{
    EXPECT_EQ(ToCp1252(QStringLiteral("a\u2192b")), "a?b");
    EXPECT_EQ(ToCp1252(QStringLiteral("1\U0001F3B2"
                                      "2")),
              "1?2"); // one mark for a surrogate pair
    EXPECT_EQ(ToCp1252(QStringLiteral("\u20AC\u00E4")), "\x80\xE4");
}

TEST(ErrorReport, AddsAFullStopOnlyAfterCharactersAboveIt)
{
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"'abc' ist kein g\xFCltiger Integerwert", "'abc' ist kein g\xFCltiger Integerwert."},
        {"ends.", "ends."},
        {"ends-", "ends-"}, // '-' is below the full stop
        {"ends ", "ends "},
        {"ends/", "ends/."}, // '/' is just above it
        {"\xFC", "\xFC."},   // a high byte counts by its unsigned code
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorReportText(c.message), c.shown) << c.message;
}

TEST(BoxCopy, HasTheSevenLinesOfTheBoxEachEndingInCrLf)
{
    const QString rule(27, QLatin1Char('-'));
    EXPECT_EQ(
        BoxCopyText(QStringLiteral("Knobelwix"), QStringLiteral("..."), {QStringLiteral("OK")}),
        rule + "\r\nKnobelwix\r\n" + rule + "\r\n...\r\n" + rule + "\r\nOK   \r\n" + rule + "\r\n");
    // The text goes in as it is; ampersands leave the button labels.
    EXPECT_EQ(BoxCopyText("C", "a\rb", {"&Ja", "&Nein"}),
              rule + "\r\nC\r\n" + rule + "\r\na\rb\r\n" + rule + "\r\nJa   Nein   \r\n" + rule +
                  "\r\n");
}

TEST(BoxText, BreaksLinesAtCarriageReturnsAndKeepsEmptyOnes)
{
    const QFont font = QApplication::font();
    EXPECT_EQ(FitBoxText("eins\r\rzwei\r\ndrei\r", font, 1000, 100),
              QStringLiteral("eins\n\nzwei\ndrei\n"));
}

TEST(BoxText, WrapsAtSpacesAndInsideWordsTooLongForALine)
{
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QStringLiteral("Was mache ich?")) + 2;
    EXPECT_EQ(FitBoxText("Was mache ich? Was mache ich?", font, width, 100),
              QStringLiteral("Was mache ich?\nWas mache ich?"))
        << "breaks at the space, which belongs to neither line";

    const QString word(3000, QLatin1Char('x'));
    const QStringList lines = FitBoxText(word, font, 200, 1000).split('\n');
    EXPECT_GT(lines.size(), 1);
    EXPECT_EQ(lines.join(QString()), word) << "no character is lost";
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), 200);
}

TEST(BoxText, KeepsAtMostTheLinesThatFitAndMarksTheCut)
{
    const QFont font = QApplication::font();
    const QStringList lines =
        FitBoxText(QString(32767, QLatin1Char('7')), font, 300, 10).split('\n');
    ASSERT_EQ(lines.size(), 10);
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("\u2026")));
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(lines.last()), 300);

    // Exactly as many lines as fit: nothing is cut.
    EXPECT_EQ(FitBoxText("a\rb", font, 300, 2), QStringLiteral("a\nb"));
}
