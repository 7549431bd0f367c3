// The result box, the error report and the information box as the user meets them.

#include "BoxWatcher.h"
#include "MainWindowFixture.h"
#include "experiment/TDieSource.h"
#include "platform/BoxGeometry.h"
#include "platform/Cp1252.h"
#include "platform/TApplication.h"
#include "platform/TBitBtn.h"
#include "platform/TEdit.h"
#include "platform/TMessageForm.h"
#include "platform/TStandardMessageBox.h"
#include "ui/InformationText.h"
#include "ui/MessageBoxes.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QClipboard>
#include <QMessageBox>

namespace {

const QString kRule(27, QLatin1Char('-'));

QString Title()
{
    return FromCp1252(Application->Title());
}

// Copies the open box with Ctrl+C, then closes it with Escape.
std::function<void(QDialog*)> CopyThenEscape(QString& copy)
{
    return [&copy](QDialog* box) {
        QApplication::clipboard()->clear();
        PressInBox(box, Qt::Key_C, Qt::ControlModifier);
        copy = QApplication::clipboard()->text();
        PressInBox(box, Qt::Key_Escape);
    };
}

} // namespace

TEST_F(MainWindow, ARunShowsThreeFullStopsUnderTheApplicationTitleWithoutIcon)
{
    SeenBox box;
    QString copy;
    QTest::keyClicks(form->EdtAnzahl, "12");
    WhenBoxOpens(box, CopyThenEscape(copy));
    Press(Qt::Key_Return);

    EXPECT_EQ(box.className, "TMessageForm");
    EXPECT_EQ(box.caption, Title());
    EXPECT_NE(box.caption, form->windowTitle());
    EXPECT_FALSE(box.hasIcon);
    EXPECT_EQ(box.shownText, "...");
    EXPECT_EQ(box.buttons, QStringList{"OK"});
    EXPECT_EQ(copy, kRule + "\r\n" + Title() + "\r\n" + kRule + "\r\n...\r\n" + kRule +
                        "\r\nOK   \r\n" + kRule + "\r\n");

    EXPECT_TRUE(FocusIsIn(form->EdtAnzahl)) << "focus comes back to the field";
    EXPECT_EQ(form->EdtAnzahl->text(), "12");
}

TEST_F(MainWindow, TheResultBoxClosesWithOkEnterEscapeAndItsCloseBox)
{
    form->EdtAnzahl->setText("1");
    const std::function<void(QDialog*)> ways[] = {
        [](QDialog* box) { PressInBox(box, Qt::Key_Return); },
        [](QDialog* box) { PressInBox(box, Qt::Key_Escape); },
        [](QDialog* box) { box->findChild<QAbstractButton*>()->click(); },
        [](QDialog* box) { box->close(); },
    };
    for (const auto& way : ways) {
        SeenBox box;
        WhenBoxOpens(box, way);
        form->BitBtnLosGehts->click();
        EXPECT_TRUE(box.opened);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(MainWindow, ABadCountIsReportedAndTheWindowCarriesOn)
{
    // Texts that must show as typed: markup and format directives are plain characters here.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"", "'' ist kein g\u00FCltiger Integerwert."},
        {"12x", "'12x' ist kein g\u00FCltiger Integerwert."},
        {"   7 ", "'   7 ' ist kein g\u00FCltiger Integerwert."},
        {"<b>x</b>", "'<b>x</b>' ist kein g\u00FCltiger Integerwert."},
        {"%s%n", "'%s%n' ist kein g\u00FCltiger Integerwert."},
        {"\u00E4\u20AC", "'\u00E4\u20AC' ist kein g\u00FCltiger Integerwert."},
        // What Windows-1252 cannot hold reaches the program as "?".
        {"1\u2192", "'1?' ist kein g\u00FCltiger Integerwert."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        form->EdtAnzahl->setText(QString::fromUtf8(c.typed));
        const std::uint32_t die = TDieSource::Process().State();
        SeenBox box;
        QString copy;
        WhenBoxOpens(box, CopyThenEscape(copy));
        Press(Qt::Key_Return);

        EXPECT_EQ(box.className, "TStandardMessageBox");
        EXPECT_EQ(box.caption, Title());
        EXPECT_EQ(box.messageBoxIcon, QMessageBox::Critical);
        EXPECT_EQ(box.shownText, QString::fromUtf8(c.shown));
        EXPECT_EQ(box.buttons, QStringList{"OK"});
        EXPECT_EQ(copy, kRule + "\r\n" + Title() + "\r\n" + kRule + "\r\n" +
                            QString::fromUtf8(c.shown) + "\r\n" + kRule + "\r\nOK   \r\n" + kRule +
                            "\r\n");

        EXPECT_EQ(form->EdtAnzahl->text(), QString::fromUtf8(c.typed));
        EXPECT_TRUE(FocusIsIn(form->EdtAnzahl));
        EXPECT_EQ(TDieSource::Process().State(), die) << "nothing rolled";
    }
}

// A NUL ends a C string, the clipboard's text and what a screen reader is sent; the report
// shows it as a symbol and keeps everything after it.
TEST_F(MainWindow, ANulInTheCountIsReportedWithEverythingAfterIt)
{
    const QString typed = QStringLiteral("12") + QChar(u'\0') + QStringLiteral(" 34");
    const QString shown = QStringLiteral("'12\u2400 34' ist kein g\u00FCltiger Integerwert.");
    form->EdtAnzahl->setText(typed);
    SeenBox box;
    QString copy;
    QStringList read;
    WhenBoxOpens(box, [&](QDialog* dialog) {
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(dialog);
        for (int i = 0; root && i < root->childCount(); ++i)
            if (QAccessibleInterface* child = root->child(i))
                read << child->text(QAccessible::Name);
        CopyThenEscape(copy)(dialog);
    });
    Press(Qt::Key_Return);

    EXPECT_EQ(box.className, "TStandardMessageBox");
    EXPECT_EQ(box.shownText, shown);
    EXPECT_TRUE(copy.contains("\r\n" + shown + "\r\n")) << copy.toStdString();
    EXPECT_TRUE(read.contains(shown)) << "read: " << read.join(" | ").toStdString();
    EXPECT_EQ(form->EdtAnzahl->text(), typed);
}

TEST_F(MainWindow, TheInformationBoxShowsTheTextBesideTheInformationIcon)
{
    SeenBox box;
    QString copy;
    form->EdtAnzahl->setText("42");
    const std::uint32_t die = TDieSource::Process().State();
    WhenBoxOpens(box, CopyThenEscape(copy));
    form->BitBtnInformation->click();

    EXPECT_EQ(box.caption, "Informationen");
    EXPECT_TRUE(box.hasIcon);
    EXPECT_EQ(box.shownText, "Knobelwix (V0.9)\n"
                             "Kleines \"Knobelwix-Programm\" zur Frage: Was mache ich?\n"
                             "\n"
                             "Knobelwix-Team, 2026\n"
                             "\n\n\n\n\n"
                             "Kontakt: knobelwix@example.org");
    EXPECT_EQ(box.buttons, QStringList{"OK"});
    EXPECT_EQ(copy, kRule + "\r\nInformationen\r\n" + kRule + "\r\n" +
                        FromCp1252(InformationText()) + "\r\n" + kRule + "\r\nOK   \r\n" + kRule +
                        "\r\n")
        << "the copy keeps the text's own carriage returns";
    EXPECT_EQ(form->EdtAnzahl->text(), "42");
    EXPECT_EQ(TDieSource::Process().State(), die);
}

TEST(InformationText, HasTenLinesJoinedByCarriageReturnsAlone)
{
    const std::string& text = InformationText();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 9);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_NE(text.back(), '\r');
}

TEST_F(MainWindow, BoxesAreModalCentredAndFixedInSize)
{
    SeenBox box;
    bool modal = false, fixed = false, noMinMax = false;
    WhenBoxOpens(box, [&](QDialog* dialog) {
        // The window system hands the activation over in its own time, on a busy machine late.
        modal = dialog->isModal() && QTest::qWaitFor([&] { return !form->isActiveWindow(); }, 2000);
        fixed = dialog->minimumSize() == dialog->maximumSize();
        noMinMax = !(dialog->windowFlags() &
                     (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        PressInBox(dialog, Qt::Key_Escape);
    });
    form->BitBtnInformation->click();
    EXPECT_TRUE(modal);
    EXPECT_TRUE(fixed);
    EXPECT_TRUE(noMinMax);
    EXPECT_EQ(box.frame.center().x(), box.screen.center().x()) << box.frame.center().x();
    EXPECT_LE(box.frame.width(), box.screen.width() / 2 + 100);
}

TEST(BoxCaption, EachKindOfBoxIsWideEnoughForItsCaptionBesideTheCaptionButtons)
{
    for (const QString& caption : {QStringLiteral("Knobelwix"), QString(40, QLatin1Char('W'))}) {
        SCOPED_TRACE(caption.toStdString());
        TMessageForm form(caption, TMessageIcon::None, QStringLiteral("..."));
        EXPECT_GE(form.width(), CaptionBarWidth(caption, form.font()));
        TStandardMessageBox standard(QMessageBox::Critical, caption, QStringLiteral("x"));
        standard.show();
        EXPECT_GE(standard.width(), CaptionBarWidth(caption, standard.font()));
    }
    // Measured in bold, with room for the icon and three buttons besides the caption.
    QFont bold = QApplication::font();
    bold.setBold(true);
    EXPECT_GT(CaptionBarWidth(QStringLiteral("Knobelwix"), QApplication::font()),
              QFontMetrics(bold).horizontalAdvance(QStringLiteral("Knobelwix")) +
                  3 * QFontMetrics(bold).height());
}

TEST_F(MainWindow, AMillionPastedCharactersAreTakenWholeAndReportedInABoxThatFitsTheScreen)
{
    // Far beyond Qt's own default limit of 32767 characters.
    const QString longest(1'000'000, QLatin1Char('9'));
    QTest::keyClicks(form->EdtAnzahl, "9");
    QApplication::clipboard()->setText(longest);
    form->EdtAnzahl->selectAll();
    QTest::keyClick(form->EdtAnzahl, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(form->EdtAnzahl->text(), longest) << "the field takes the whole text";

    SeenBox box;
    QString copy;
    WhenBoxOpens(box, CopyThenEscape(copy));
    form->BitBtnLosGehts->click();
    ASSERT_TRUE(box.opened);
    EXPECT_TRUE(box.screen.contains(box.okButton)) << "OK stays on the screen";
    EXPECT_TRUE(copy.contains("'" + longest + "' ist kein g\u00FCltiger Integerwert.\r\n"))
        << "the copy has the whole text";
    EXPECT_EQ(form->EdtAnzahl->text(), longest);
}
