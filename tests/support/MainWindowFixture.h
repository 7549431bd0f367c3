#pragma once

#include "ControlWidgets.h"
#include "QtPrinting.h"
#include "TBitBtn.h"
#include "TEdit.h"
#include "TFormWidget.h"
#include "TNativeControl.h"
#include "uKnobelwix.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// A fresh main window, shown and active, for each test; `window` is its Qt window, `field` and
// the buttons the widgets of its controls.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>();
        window = &QtWidget(*form);
        field = &QtWidget(*form->EdtAnzahl);
        losGehts = &QtWidget(*form->BitBtnLosGehts);
        information = &QtWidget(*form->BitBtnInformation);
        schliessen = &QtWidget(*form->BitBtnSchliessen);
        form->Show();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    void TearDown() override { form.reset(); }

    QWidget* Focused() const { return QApplication::focusWidget(); }

    // Types a key where the focus is, as the keyboard does, once the window is active again
    // (after a box closes, the window system gives the activation back in its own time).
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->isActiveWindow(); }, 1000))
            << "the window is active";
        QTest::keyClick(Focused() ? Focused() : window, key, modifiers);
    }

    // Whether the focus is (or soon comes back) in that control.
    bool FocusIsIn(QWidget* control)
    {
        return QTest::qWaitFor([&] { return Focused() == control; }, 1000);
    }

    std::unique_ptr<TForm1> form;
    TFormWidget* window = nullptr;
    TEditWidget* field = nullptr;
    TBitBtnWidget* losGehts = nullptr;
    TBitBtnWidget* information = nullptr;
    TBitBtnWidget* schliessen = nullptr;
};
