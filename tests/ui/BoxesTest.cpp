// The result box, the error report and the information box as the user meets them.

#include "BoxWatcher.h"
#include "ExpectedBoxCopy.h"
#include "InformationText.h"
#include "MainWindowFixture.h"
#include "ModalBox.h"
#include "QtText.h"
#include "TApplication.h"
#include "TDieSource.h"
#include "TMessageFormWidget.h"
#include "TStandardMessageBox.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QClipboard>
#include <QMessageBox>
#include <algorithm>

namespace {

QString Title()
{
    return FromCp1252(Application->Title());
}

// The clipboard's text after Ctrl+C in a box with that caption and text.
QString CopyOf(const QString& caption, const QString& text)
{
    return FromCp1252(ExpectedBoxCopy(ToCp1252(caption), ToCp1252(text)));
}

// How many pixels of the button differ between it drawn with the focus and without: the mark
// that shows a keyboard user where the focus is. The focus goes to `elsewhere` meanwhile.
int FocusMarkPixels(QAbstractButton* button, QWidget* elsewhere)
{
    button->setFocus(Qt::OtherFocusReason);
    const QImage focused = button->grab().toImage();
    elsewhere ? elsewhere->setFocus(Qt::OtherFocusReason) : button->clearFocus();
    const QImage unfocused = button->grab().toImage();
    button->setFocus(Qt::OtherFocusReason);
    int differing = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            differing += focused.pixel(x, y) != unfocused.pixel(x, y);
    return differing;
}

// At least half the dots of a rectangle around the caption.
int FocusRectangleDots(const QAbstractButton* button)
{
    return (button->width() + button->height()) / 2;
}

} // namespace

TEST_F(MainWindow, ARunShowsThreeFullStopsUnderTheApplicationTitleWithoutIcon)
{
    QString copy;
    QTest::keyClicks(field, "12");
    const auto box = WhenBoxOpens(CopyThenEscape(copy));
    Press(Qt::Key_Return);

    EXPECT_EQ(box->className, "TMessageFormWidget");
    EXPECT_EQ(box->caption, Title());
    EXPECT_NE(box->caption, window->windowTitle());
    EXPECT_FALSE(box->hasIcon);
    EXPECT_EQ(box->shownText, "...");
    EXPECT_EQ(box->buttons, QStringList{"OK"});
    EXPECT_EQ(copy, CopyOf(Title(), "..."));

    EXPECT_TRUE(FocusIsIn(field)) << "focus comes back to the field";
    EXPECT_EQ(field->text(), "12");
}

TEST_F(MainWindow, TheResultBoxClosesWithOkEnterEscapeItsCloseBoxAndAltF4)
{
    field->setText("1");
    for (const CloseBy way :
         {CloseBy::Enter, CloseBy::Escape, CloseBy::OkButton, CloseBy::CloseBox, CloseBy::AltF4}) {
        const auto box = WhenBoxOpens(CloseWith(way));
        losGehts->click();
        EXPECT_TRUE(box->opened);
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
        // A letter and a combining mark that Windows-1252 holds as one letter arrive as it.
        {"e\u0301", "'\u00E9' ist kein g\u00FCltiger Integerwert."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        field->setText(QString::fromUtf8(c.typed));
        const std::uint32_t die = TDieSource::Process().State();
        QString copy;
        const auto box = WhenBoxOpens(CopyThenEscape(copy));
        Press(Qt::Key_Return);

        EXPECT_EQ(box->className, "TStandardMessageBox");
        EXPECT_EQ(box->caption, Title());
        EXPECT_EQ(box->messageBoxIcon, QMessageBox::Critical);
        EXPECT_EQ(box->shownText, QString::fromUtf8(c.shown));
        EXPECT_EQ(box->buttons, QStringList{"OK"});
        EXPECT_EQ(copy, CopyOf(Title(), QString::fromUtf8(c.shown)));

        EXPECT_EQ(field->text(), QString::fromUtf8(c.typed));
        EXPECT_TRUE(FocusIsIn(field));
        EXPECT_EQ(TDieSource::Process().State(), die) << "nothing rolled";
    }
}

// A NUL ends a C string, the clipboard's text and what a screen reader is sent; the report
// shows it as a symbol and keeps everything after it.
TEST_F(MainWindow, ANulInTheCountIsReportedWithEverythingAfterIt)
{
    const QString typed = QStringLiteral("12") + QChar(u'\0') + QStringLiteral(" 34");
    const QString shown = QStringLiteral("'12\u2400 34' ist kein g\u00FCltiger Integerwert.");
    field->setText(typed);
    QString copy;
    QStringList read;
    const auto box = WhenBoxOpens([&](QDialog* dialog) {
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(dialog);
        for (int i = 0; root && i < root->childCount(); ++i)
            if (QAccessibleInterface* child = root->child(i))
                read << child->text(QAccessible::Name);
        CopyThenEscape(copy)(dialog);
    });
    Press(Qt::Key_Return);

    EXPECT_EQ(box->className, "TStandardMessageBox");
    EXPECT_EQ(box->shownText, shown);
    EXPECT_TRUE(copy.contains("\r\n" + shown + "\r\n")) << copy.toStdString();
    EXPECT_TRUE(read.contains(shown)) << "read: " << read.join(" | ").toStdString();
    EXPECT_EQ(field->text(), typed);
}

TEST_F(MainWindow, TheInformationBoxShowsTheTextBesideTheInformationIcon)
{
    QString copy;
    field->setText("42");
    const std::uint32_t die = TDieSource::Process().State();
    const auto box = WhenBoxOpens(CopyThenEscape(copy));
    information->click();

    EXPECT_EQ(box->caption, "Informationen");
    EXPECT_TRUE(box->hasIcon);
    EXPECT_EQ(box->shownText, "Knobelwix (V0.9)\n"
                              "Kleines \"Knobelwix-Programm\" zur Frage: Was mache ich?\n"
                              "\n"
                              "Knobelwix-Team, 2026\n"
                              "\n\n\n\n\n"
                              "Kontakt: knobelwix@example.org");
    EXPECT_EQ(box->buttons, QStringList{"OK"});
    EXPECT_EQ(copy, FromCp1252(ExpectedBoxCopy("Informationen", InformationText())))
        << "each of the text's own lines ends with CR LF in the copy";
    EXPECT_EQ(field->text(), "42");
    EXPECT_EQ(TDieSource::Process().State(), die);
}

// However the focus came to a button (a box gives it to its OK, a click or a closing box to a
// window's button), a focus rectangle shows it besides the default frame; and no box's button
// carries an icon, as the message form's OK has none.
TEST_F(MainWindow, TheFocusedButtonShowsAFocusRectangleAndBoxButtonsCarryNoIcon)
{
    EXPECT_GE(FocusMarkPixels(information, field), FocusRectangleDots(information));
    EXPECT_GE(FocusMarkPixels(losGehts, field), FocusRectangleDots(losGehts))
        << "the default button, framed already";

    const struct {
        const char* what;
        const char* count;
        QAbstractButton* opener;
    } boxes[] = {
        {"the result box", "1", losGehts},
        {"the error report", "x", losGehts},
        {"the information box", "", information},
    };
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.what);
        field->setText(QString::fromLatin1(box.count));
        QStringList withIcons;
        int mark = -1, dots = 0;
        const auto seen = WhenBoxOpens([&](QDialog* dialog) {
            for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
                if (!button->icon().isNull())
                    withIcons << button->text();
            if (auto* ok = qobject_cast<QAbstractButton*>(dialog->focusWidget())) {
                mark = FocusMarkPixels(ok, nullptr);
                dots = FocusRectangleDots(ok);
            }
            PressInBox(dialog, Qt::Key_Escape);
        });
        box.opener->click();
        ASSERT_TRUE(seen->opened);
        EXPECT_EQ(withIcons, QStringList{});
        EXPECT_GE(mark, dots) << "the focused OK shows no focus rectangle";
    }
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
    bool modal = false, fixed = false, noMinMax = false;
    const auto box = WhenBoxOpens([&](QDialog* dialog) {
        // The window system hands the activation over in its own time, on a busy machine late.
        modal =
            dialog->isModal() && QTest::qWaitFor([&] { return !window->isActiveWindow(); }, 2000);
        fixed = dialog->minimumSize() == dialog->maximumSize();
        noMinMax = !(dialog->windowFlags() &
                     (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        PressInBox(dialog, Qt::Key_Escape);
    });
    information->click();
    EXPECT_TRUE(modal);
    EXPECT_TRUE(fixed);
    EXPECT_TRUE(noMinMax);
    EXPECT_EQ(box->frame.center().x(), box->screen.center().x()) << box->frame.center().x();
    EXPECT_LE(box->frame.width(), box->screen.width() / 2 + 100);
}

TEST(BoxCaption, EachKindOfBoxIsWideEnoughForItsCaptionBesideTheCaptionButtons)
{
    for (const QString& caption : {QStringLiteral("Knobelwix"), QString(40, QLatin1Char('W'))}) {
        SCOPED_TRACE(caption.toStdString());
        TMessageFormWidget form(ToCp1252(caption), TMessageIcon::None, "...");
        EXPECT_GE(form.width(), CaptionBarWidthFor(caption, form.font()));
        TStandardMessageBox standard(ToCp1252(caption), TMessageIcon::Error, "x");
        standard.show();
        EXPECT_GE(standard.width(), CaptionBarWidthFor(caption, standard.font()));
    }
    // Measured in bold, with room for the icon and three buttons besides the caption.
    QFont bold = QApplication::font();
    bold.setBold(true);
    EXPECT_GT(CaptionBarWidthFor(QStringLiteral("Knobelwix"), QApplication::font()),
              QFontMetrics(bold).horizontalAdvance(QStringLiteral("Knobelwix")) +
                  3 * QFontMetrics(bold).height());
}
