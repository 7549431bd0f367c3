#pragma once

#include "QtPrinting.h"
#include "ui/uKnobelwix.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// A fresh main window, shown and active, for each test.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>();
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void TearDown() override { form.reset(); }

    QWidget* Focused() const { return QApplication::focusWidget(); }

    // Types a key where the focus is, as the keyboard does, once the window is active again
    // (after a box closes, the window system gives the activation back in its own time).
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->isActiveWindow(); }, 1000))
            << "the window is active";
        QTest::keyClick(Focused() ? Focused() : form.get(), key, modifiers);
    }

    // Whether the focus is (or soon comes back) in that control.
    bool FocusIsIn(QWidget* control)
    {
        return QTest::qWaitFor([&] { return Focused() == control; }, 1000);
    }

    std::unique_ptr<TForm1> form;
};
