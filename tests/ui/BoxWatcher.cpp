/*
 * Lets a test look into a modal dialog that blocks the code which opened it. A repeating timer
 * fires inside the dialog's own event loop, finds the active modal widget, copies what it shows
 * into the caller's record and then runs the caller's action on it. Arm it before the call that
 * opens the dialog, since that call returns only after the dialog has closed.
 */
#include "BoxWatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

void Record(QDialog* box, SeenBox& seen)
{
    seen.opened = true;
    seen.className = QString::fromLatin1(box->metaObject()->className());
    seen.caption = box->windowTitle();
    seen.frame = box->frameGeometry();
    seen.screen = box->screen()->geometry();
    if (auto* standard = qobject_cast<QMessageBox*>(box)) {
        seen.shownText = standard->text();
        seen.messageBoxIcon = standard->icon();
        seen.hasIcon = standard->icon() != QMessageBox::NoIcon;
    } else {
        // With several text labels the last one found supplies shownText.
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (!label->pixmap().isNull())
                seen.hasIcon = true;
            else
                seen.shownText = label->text();
        }
    }
    for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
        if (!button->isVisible())
            continue;
        seen.buttons << button->text();
        seen.okButton = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
    }
}

} // namespace

void WhenBoxOpens(SeenBox& seen, std::function<void(QDialog*)> act)
{
    auto* poll = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    // `seen` is held by reference, so it must live until a box is recorded or the wait has run
    // out.
    QObject::connect(poll, &QTimer::timeout, [poll, clock, &seen, act] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (clock->elapsed() > 5000) {
                ADD_FAILURE() << "no box opened";
                poll->stop();
                poll->deleteLater();
                delete clock;
            }
            return;
        }
        // Stopped before `act` runs: an action that spins the event loop would otherwise let the
        // timer fire again, with its clock already deleted.
        poll->stop();
        poll->deleteLater();
        delete clock;
        Record(box, seen);
        if (act)
            act(box);
        else
            PressInBox(box, Qt::Key_Escape);
        if (box->isVisible()) {
            ADD_FAILURE() << "the box stayed open";
            box->reject();
        }
    });
    poll->start(5);
}

void PressInBox(QDialog* box, int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = box->focusWidget() ? box->focusWidget() : box;
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}
