// Text rules that need Qt: the crossing between Windows-1252 and Qt's strings and the fitting of
// long texts into a box. The rules without a toolkit are tested in tests/platform, the report's
// text in tests/handlers.

#include "BoxText.h"
#include "QtPrinting.h"
#include "QtText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

TEST(QtText, EveryByteSurvivesTheRoundTripThroughUnicode)
{
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    EXPECT_EQ(ToCp1252(FromCp1252(all)), all);
    EXPECT_EQ(FromCp1252("\x80\x9F\xFC"), QStringLiteral("\u20AC\u0178\u00FC"));
}

TEST(QtText, CharactersItCannotHoldBecomeQuestionMarks)
{
    EXPECT_EQ(ToCp1252(QStringLiteral("a\u2192b")), "a?b");
    EXPECT_EQ(ToCp1252(QStringLiteral("1\U0001F3B2"
                                      "2")),
              "1?2"); // one mark for a surrogate pair
    EXPECT_EQ(ToCp1252(QStringLiteral("\u20AC\u00E4")), "\x80\xE4");
}

TEST(BoxText, BreaksLinesAtCarriageReturnsAndKeepsEmptyOnes)
{
    const QFont font = QApplication::font();
    EXPECT_EQ(FitBoxText(ShownBoxText("eins\r\rzwei\r\ndrei\r"), font, 1000, 100),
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
    EXPECT_EQ(FitBoxText(ShownBoxText("a\rb"), font, 300, 2), QStringLiteral("a\nb"));
}

// The toolkit's own texts are German whatever the locale, as the program's are: the field's
// context menu, and the key names in it (which keys, the platform decides).
TEST(ToolkitTexts, TheEditsContextMenuSpeaksGerman)
{
    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList entries, keys;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QStringList parts = action->text().remove(QLatin1Char('&')).split(QLatin1Char('\t'));
        entries << parts.front();
        if (parts.size() > 1)
            keys << parts.back();
    }
    EXPECT_EQ(entries,
              QStringList({"R\u00FCckg\u00E4ngig", "Wiederherstellen", "Ausschneiden", "Kopieren",
                           "Einf\u00FCgen", "L\u00F6schen", "Alles ausw\u00E4hlen"}));
    EXPECT_FALSE(keys.isEmpty());
    for (const QString& key : keys)
        EXPECT_TRUE(key.startsWith(QLatin1String("Strg+"))) << key.toStdString();
}
