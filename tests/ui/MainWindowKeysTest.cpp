// Keys of the main window: focus order, Enter, Escape, access keys and the default frame.

#include "BoxWatcher.h"
#include "MainWindowFixture.h"
#include "experiment/TDieSource.h"
#include "platform/TBitBtn.h"
#include "platform/TEdit.h"

TEST_F(MainWindow, StartsWithTheEmptyFieldFocused)
{
    EXPECT_EQ(Focused(), form->EdtAnzahl);
    EXPECT_TRUE(form->EdtAnzahl->text().isEmpty());
}

TEST_F(MainWindow, TabAndShiftTabCycleThroughTheFieldAndTheThreeButtons)
{
    const QWidget* forward[] = {form->BitBtnLosGehts, form->BitBtnInformation,
                                form->BitBtnSchliessen, form->EdtAnzahl};
    for (const QWidget* expected : forward) {
        Press(Qt::Key_Tab);
        EXPECT_EQ(Focused(), expected);
    }
    const QWidget* backward[] = {form->BitBtnSchliessen, form->BitBtnInformation,
                                 form->BitBtnLosGehts, form->EdtAnzahl};
    for (const QWidget* expected : backward) {
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(Focused(), expected);
    }
}

TEST_F(MainWindow, TheDefaultFrameMarksTheButtonThatEnterWouldPress)
{
    const auto framed = [&] {
        QStringList names;
        for (TBitBtn* button : form->findChildren<TBitBtn*>())
            if (button->isDefault())
                names << button->objectName();
        return names;
    };
    EXPECT_EQ(framed(), QStringList{"BitBtnLosGehts"}) << "from the field";
    form->BitBtnInformation->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(framed(), QStringList{"BitBtnInformation"});
    form->EdtAnzahl->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(framed(), QStringList{"BitBtnLosGehts"});
}

TEST_F(MainWindow, EnterInTheFieldRunsAndEnterOnAButtonPressesThatButton)
{
    SeenBox run;
    QTest::keyClicks(form->EdtAnzahl, "5");
    const std::uint32_t before = TDieSource::Process().State();
    WhenBoxOpens(run);
    Press(Qt::Key_Return);
    EXPECT_EQ(run.shownText, "...");
    TDieSource expected(before);
    expected.Advance(5);
    EXPECT_EQ(TDieSource::Process().State(), expected.State()) << "five rolls";

    SeenBox information;
    form->BitBtnInformation->setFocus(Qt::TabFocusReason);
    WhenBoxOpens(information);
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(information.caption, "Informationen") << "the focused button, not the default one";
    EXPECT_EQ(TDieSource::Process().State(), expected.State()) << "no run";
}

TEST_F(MainWindow, EnterWithAModifierAndEscapeDoNothing)
{
    const std::uint32_t before = TDieSource::Process().State();
    for (const auto modifiers : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        Press(Qt::Key_Return, modifiers);
        form->BitBtnLosGehts->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Return, modifiers);
        form->EdtAnzahl->setFocus(Qt::TabFocusReason);
    }
    Press(Qt::Key_Escape);
    QTest::qWait(20);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(TDieSource::Process().State(), before);
}

TEST_F(MainWindow, AltAndTheAccessLetterPressEachButtonFromAnywhere)
{
    SeenBox run, information;
    form->EdtAnzahl->setText("1");
    WhenBoxOpens(run);
    Press(Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(run.opened);
    EXPECT_TRUE(FocusIsIn(form->EdtAnzahl)) << "an access key leaves the focus where it is";

    WhenBoxOpens(information);
    Press(Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(information.caption, "Informationen");

    Press(Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MainWindow, TheBareLetterPressesAButtonOnlyWhileAButtonHasFocus)
{
    Press(Qt::Key_S);
    EXPECT_EQ(form->EdtAnzahl->text(), "s") << "in the field letters are typed";
    EXPECT_TRUE(form->isVisible());

    SeenBox information;
    form->BitBtnLosGehts->setFocus(Qt::TabFocusReason);
    WhenBoxOpens(information);
    Press(Qt::Key_I);
    EXPECT_EQ(information.caption, "Informationen");

    Press(Qt::Key_S, Qt::ShiftModifier);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MainWindow, TheFieldSelectsItsTextWhenTheKeyboardFocusesIt)
{
    form->EdtAnzahl->setText("123");
    form->BitBtnLosGehts->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(form->EdtAnzahl->selectedText(), "123");

    form->BitBtnLosGehts->setFocus(Qt::TabFocusReason);
    form->EdtAnzahl->deselect();
    QTest::mouseClick(form->EdtAnzahl, Qt::LeftButton, {}, QPoint(3, 5));
    EXPECT_EQ(Focused(), form->EdtAnzahl);
    EXPECT_TRUE(form->EdtAnzahl->selectedText().isEmpty()) << "a click places the cursor";
}

TEST_F(MainWindow, SchliessenClosesTheWindowWithoutAQuestion)
{
    form->EdtAnzahl->setText("12");
    form->BitBtnSchliessen->click();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(form->isVisible());
}
