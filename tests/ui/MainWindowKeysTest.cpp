// Keys of the main window: focus order, Enter, Escape, access keys, the default frame, closing,
// the field's context menu and pasting into it.

#include "BoxWatcher.h"
#include "MainWindowFixture.h"
#include "QtText.h"
#include "TDieSource.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <functional>
#include <string>
#include <utility>

namespace {

// A context menu's entry as a reader says it: without its access letter and key.
QString EntryName(const QAction& action)
{
    // Qt puts the shortcut after a tab and marks the access letter with an ampersand, so
    // "&Undo\tCtrl+Z" becomes "Undo".
    return action.text().section('\t', 0, 0).remove('&');
}

} // namespace

TEST_F(MainWindow, StartsWithTheEmptyFieldFocused)
{
    EXPECT_EQ(Focused(), field);
    EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(MainWindow, TabAndShiftTabCycleThroughTheFieldAndTheThreeButtons)
{
    // Four steps make a full round: the last Tab ends in the field, which is where the backward
    // round has to start.
    const QWidget* forward[] = {losGehts, information, schliessen, field};
    for (const QWidget* expected : forward) {
        Press(Qt::Key_Tab);
        EXPECT_EQ(Focused(), expected);
    }
    const QWidget* backward[] = {schliessen, information, losGehts, field};
    for (const QWidget* expected : backward) {
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, with Shift still set.
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(Focused(), expected);
    }
}

TEST_F(MainWindow, TheDefaultFrameMarksTheButtonThatEnterWouldPress)
{
    // Collects every framed button, so comparing with a list of one name also fails when two
    // buttons are framed or none is.
    const auto framed = [&] {
        QStringList names;
        for (TBitBtnWidget* button : window->findChildren<TBitBtnWidget*>())
            if (button->isDefault())
                names << button->objectName();
        return names;
    };
    EXPECT_EQ(framed(), QStringList{"BitBtnLosGehts"}) << "from the field";
    information->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(framed(), QStringList{"BitBtnInformation"});
    field->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(framed(), QStringList{"BitBtnLosGehts"});
}

TEST_F(MainWindow, EnterInTheFieldRunsAndEnterOnAButtonPressesThatButton)
{
    QTest::keyClicks(field, "5");
    // Has to be read before the run, as it is the starting point for the expected state below.
    const std::uint32_t before = TDieSource::Process().State();
    const auto run = WhenBoxOpens();
    Press(Qt::Key_Return);
    EXPECT_EQ(run->shownText, "...");
    // A second source starts from the saved state and is advanced by the typed 5. Equal states at
    // the end show that the run moved the shared source just as far.
    TDieSource expected(before);
    expected.Advance(5);
    EXPECT_EQ(TDieSource::Process().State(), expected.State()) << "five rolls";

    information->setFocus(Qt::TabFocusReason);
    const auto box = WhenBoxOpens();
    // Key_Enter with the keypad modifier is the Enter of the number pad; the run above used
    // Key_Return, so both keys are covered.
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(box->caption, "Informationen") << "the focused button, not the default one";
    EXPECT_EQ(TDieSource::Process().State(), expected.State()) << "no run";
}

TEST_F(MainWindow, EnterWithAModifierAndEscapeDoNothing)
{
    const std::uint32_t before = TDieSource::Process().State();
    // Each modifier is tried from the field and from the run button, and the focus then goes back
    // to the field for the next pass. No watcher is armed, since none of these keys may open a
    // box.
    for (const auto modifiers : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        Press(Qt::Key_Return, modifiers);
        losGehts->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Return, modifiers);
        field->setFocus(Qt::TabFocusReason);
    }
    Press(Qt::Key_Escape);
    // Lets events that the keys may have queued run first; checked at once, a box or a close that
    // comes a little later would go unnoticed.
    QTest::qWait(20);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(TDieSource::Process().State(), before);
}

TEST_F(MainWindow, AltAndTheAccessLetterPressEachButtonFromAnywhere)
{
    field->setText("1");
    const auto run = WhenBoxOpens();
    Press(Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(run->opened);
    EXPECT_TRUE(FocusIsIn(field)) << "an access key leaves the focus where it is";

    const auto box = WhenBoxOpens();
    Press(Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(box->caption, "Informationen");

    // Comes last because it hides the window, and Press waits for an active window before it sends
    // a key.
    Press(Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindow, AltShiftAndTheAccessLetterPressAsAltAndTheLetterDo)
{
    field->setText("1");
    const auto run = WhenBoxOpens();
    Press(Qt::Key_L, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(run->opened);
    EXPECT_EQ(field->text(), "1") << "the letter is not typed";

    Press(Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindow, TheBareLetterPressesAButtonOnlyWhileAButtonHasFocus)
{
    // The test key without Shift types the small letter, hence "s" in the field.
    Press(Qt::Key_S);
    EXPECT_EQ(field->text(), "s") << "in the field letters are typed";
    EXPECT_TRUE(window->isVisible());

    losGehts->setFocus(Qt::TabFocusReason);
    const auto box = WhenBoxOpens();
    Press(Qt::Key_I);
    EXPECT_EQ(box->caption, "Informationen");

    // Relies on the focus still being on a button after the box has closed; in the field this key
    // would be typed instead.
    Press(Qt::Key_S, Qt::ShiftModifier);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindow, TheFieldSelectsItsTextWhenTheKeyboardFocusesIt)
{
    field->setText("123");
    losGehts->setFocus(Qt::TabFocusReason);
    // The run button follows the field in the tab order, so one step back reaches the field by
    // keyboard.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(field->selectedText(), "123");

    losGehts->setFocus(Qt::TabFocusReason);
    // Makes sure nothing is selected before the click, so a selection found afterwards could only
    // come from the click itself.
    field->deselect();
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(3, 5));
    EXPECT_EQ(Focused(), field);
    EXPECT_TRUE(field->selectedText().isEmpty()) << "a click places the cursor";
}

TEST_F(MainWindow, SchliessenClosesTheWindowWithoutAQuestion)
{
    // The count is filled in so that the window is closed with entered text in it, not just in its
    // initial state.
    field->setText("12");
    schliessen->click();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindow, AltF4ClosesTheActiveBoxAloneAndThenTheWindowOnce)
{
    const struct {
        const char* what;
        const char* typed;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } boxes[] = {
        {"the result box", "1", Qt::Key_Return, Qt::NoModifier},
        {"the error report", "x", Qt::Key_Return, Qt::NoModifier},
        {"the information box", "", Qt::Key_I, Qt::AltModifier},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.what);
        field->setText(b.typed);
        const auto box = WhenBoxOpens(CloseWith(CloseBy::AltF4));
        Press(b.key, b.modifiers);
        // The watcher notes whether the box closed before it rejects one left open, so `closed` is
        // true only if Alt+F4 itself did it.
        EXPECT_TRUE(box->opened && box->closed);
        EXPECT_TRUE(FocusIsIn(field));
        EXPECT_TRUE(window->isVisible()) << "the box closes, not the window under it";
    }

    // The keyboard's repeats of Alt+F4 held down after the box has gone close nothing more, and
    // reach no control.
    field->setText("1");
    // The last argument marks the event as an auto-repeat. Press has no way to say that, so the
    // event is sent to the field directly.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier, QString(), true);
    QApplication::sendEvent(field, &repeated);
    // An ignored key event would travel on to the parent widgets; an accepted one ends here.
    EXPECT_TRUE(repeated.isAccepted());
    EXPECT_TRUE(window->isVisible());

    // The first pass is plain F4, the second Ctrl+Alt+F4. The real Alt+F4 has to wait until after
    // the loop, because it hides the window.
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(), Qt::ControlModifier | Qt::AltModifier}) {
        Press(Qt::Key_F4, modifiers);
        EXPECT_TRUE(window->isVisible()) << "F4 without Alt, or with Ctrl, closes nothing";
    }
    Press(Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindow, ShiftF10AndTheMenuKeyOpenTheFieldsGermanContextMenu)
{
    field->setText("12");
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
        SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
        Press(key, modifiers);
        // Unlike a modal box, the menu is still open when Press returns, so it can be examined
        // here without a watcher.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no context menu";
        QStringList entries;
        for (const QAction* action : menu->actions())
            entries << EntryName(*action);
        EXPECT_TRUE(entries.contains("Einf\u00FCgen")) << entries.join(", ").toStdString();
        // A popup's position is in screen coordinates, so the field's rectangle is mapped to them
        // before the two are compared.
        const QRect field_on_screen(field->mapToGlobal(QPoint(0, 0)), field->size());
        EXPECT_TRUE(field_on_screen.contains(menu->pos())) << "opened at the field's caret";
        // Closed before the next pass, which could otherwise find this menu again instead of one
        // opened by its own key.
        menu->close();
        EXPECT_EQ(field->text(), "12");
    }
    // F10 alone opens nothing.
    Press(Qt::Key_F10);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(MainWindow, APasteKeepsTheTextUpToItsFirstLineBreak)
{
    // Makes a paste function for a key combination, with the same signature as the context menu
    // one, so the loops below can treat all ways alike.
    const auto byKey = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return [key, modifiers](QLineEdit* edit) {
            QTest::keyClick(edit, key, modifiers);
        };
    };
    const auto byContextMenu = [](QLineEdit* edit) {
        QTest::keyClick(edit, Qt::Key_Menu);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A failed assertion leaves only this lambda; the test itself goes on to compare the
        // field's text.
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (EntryName(*action) == "Einf\u00FCgen")
                action->trigger();
        // Triggering an entry from code does not close the menu as a user's choice would.
        menu->close();
    };
    const struct {
        const char* way;
        std::function<void(QLineEdit*)> paste;
    } ways[] = {
        {"Ctrl+V", byKey(Qt::Key_V, Qt::ControlModifier)},
        {"Shift+Insert", byKey(Qt::Key_Insert, Qt::ShiftModifier)},
        {"the context menu", byContextMenu},
    };
    const struct {
        const char* before; // the field's text, "|" the cursor
        const char* pasted;
        const char* after;
    } cases[] = {
        {"|", "7\nabc", "7|"},      {"|", "12\n", "12|"}, {"|", "12\r\n", "12|"},
        {"|", "3\r4", "3|"},        {"|", "\n5", "|"},    {"|", "42", "42|"},
        {"1|9", "2\n3\n4", "12|9"},
    };
    for (const auto& w : ways) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(w.way) + ": " + c.pasted);
            const QString before = QString::fromUtf8(c.before);
            // Works on a copy, since remove changes the string in place and the mark's position is
            // still needed. For "1|9" the field gets "19" and the cursor goes to 1; pasting
            // "2\n3\n4" inserts only the "2", leaving "129" with the cursor at 2, shown as "12|9".
            field->setText(QString(before).remove('|'));
            // Has to follow setText, which moves the cursor to the end.
            field->setCursorPosition(static_cast<int>(before.indexOf('|')));
            QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
            w.paste(field);
            QString shown = field->text();
            shown.insert(field->cursorPosition(), '|');
            EXPECT_EQ(shown, QString::fromUtf8(c.after));
            // Compares the form's control with its Qt widget, so a text cut only on the screen
            // would fail here.
            EXPECT_EQ(form->EdtAnzahl->Text(), ToCp1252(field->text())) << "holds what it shows";
        }
    }
}
