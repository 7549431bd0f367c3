// Keys of the main window: focus order, Enter, Escape, access keys and the default frame.

#include "BoxWatcher.h"
#include "MainWindowFixture.h"
#include "TDieSource.h"

TEST_F(MainWindow, StartsWithTheEmptyFieldFocused)
{
    EXPECT_EQ(Focused(), field);
    EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(MainWindow, TabAndShiftTabCycleThroughTheFieldAndTheThreeButtons)
{
    // The list leaves out the starting point and ends with the field, so the first loop closes the
    // circle and the second starts from the field again.
    const QWidget* forward[] = {losGehts, information, schliessen, field};
    for (const QWidget* expected : forward) {
        Press(Qt::Key_Tab);
        EXPECT_EQ(Focused(), expected);
    }
    const QWidget* backward[] = {schliessen, information, losGehts, field};
    for (const QWidget* expected : backward) {
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier still
        // set.
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(Focused(), expected);
    }
}

TEST_F(MainWindow, TheDefaultFrameMarksTheButtonThatEnterWouldPress)
{
    // Collects the names of all default buttons rather than asking one button, so two frames at
    // once, or none, fail the comparison as well.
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
    const std::uint32_t before = TDieSource::Process().State();
    const auto run = WhenBoxOpens();
    Press(Qt::Key_Return);
    EXPECT_EQ(run->shownText, "...");
    // A second source started from the same state and advanced by the typed count must end in the
    // same state. This counts the rolls without knowing the numbers rolled.
    TDieSource expected(before);
    expected.Advance(5);
    EXPECT_EQ(TDieSource::Process().State(), expected.State()) << "five rolls";

    information->setFocus(Qt::TabFocusReason);
    const auto box = WhenBoxOpens();
    // Enter on the number pad is a different key code from Return, so this press covers the second
    // of the two keys.
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(box->caption, "Informationen") << "the focused button, not the default one";
    EXPECT_EQ(TDieSource::Process().State(), expected.State()) << "no run";
}

TEST_F(MainWindow, EnterWithAModifierAndEscapeDoNothing)
{
    const std::uint32_t before = TDieSource::Process().State();
    // Each pass presses the key once from the field and once from the button, then gives the focus
    // back to the field for the next modifier.
    for (const auto modifiers : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        Press(Qt::Key_Return, modifiers);
        losGehts->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Return, modifiers);
        field->setFocus(Qt::TabFocusReason);
    }
    Press(Qt::Key_Escape);
    // Lets pending events run, so that a box or a close requested through the event queue would
    // show in the checks below.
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

    // Comes last because it closes the window, after which no further key could be tried.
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
    // S is the access letter of the closing button, so a field that let the bare letter through
    // would close the window here.
    Press(Qt::Key_S);
    EXPECT_EQ(field->text(), "s") << "in the field letters are typed";
    EXPECT_TRUE(window->isVisible());

    losGehts->setFocus(Qt::TabFocusReason);
    const auto box = WhenBoxOpens();
    Press(Qt::Key_I);
    EXPECT_EQ(box->caption, "Informationen");

    Press(Qt::Key_S, Qt::ShiftModifier);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindow, TheFieldSelectsItsTextWhenTheKeyboardFocusesIt)
{
    field->setText("123");
    losGehts->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(field->selectedText(), "123");

    losGehts->setFocus(Qt::TabFocusReason);
    // Clears the selection first, so that text found selected after the click could have come only
    // from the click.
    field->deselect();
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(3, 5));
    EXPECT_EQ(Focused(), field);
    EXPECT_TRUE(field->selectedText().isEmpty()) << "a click places the cursor";
}

TEST_F(MainWindow, SchliessenClosesTheWindowWithoutAQuestion)
{
    // Text in the field is the one thing a question about closing could be asked for.
    field->setText("12");
    schliessen->click();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(window->isVisible());
}
