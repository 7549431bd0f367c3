/*
 * Closes a modal box from inside its own event loop and keeps what it saw. The caller arms first
 * and then opens the box; that call blocks until the box is gone, so the work runs in timer
 * callbacks. Each pass either finds a visible modal dialog, records it and closes it, or arms the
 * next pass until patience runs out.
 */
#include "BoxCloser.h"

#include "platform/TMessageForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr qint64 kPatienceMs = 5000;

// Null for any other dialog, or for a message box without an Ok button, so callers test the
// result.
QPushButton* OkButtonOf(QDialog* box)
{
    if (auto* form = qobject_cast<TMessageForm*>(box))
        return form->OkButton();
    if (auto* standard = qobject_cast<QMessageBox*>(box))
        return qobject_cast<QPushButton*>(standard->button(QMessageBox::Ok));
    return nullptr;
}

void Record(QDialog* box, ShownBox& seen)
{
    seen.opened = true;
    seen.className = QString::fromLatin1(box->metaObject()->className());
    seen.caption = box->windowTitle();
    seen.screen = box->screen()->geometry();
    seen.frame = box->frameGeometry();
    if (auto* form = qobject_cast<TMessageForm*>(box))
        seen.text = form->TextLabel()->text();
    else if (auto* standard = qobject_cast<QMessageBox*>(box))
        seen.text = standard->text();
    // A button's own position is relative to its parent; mapping its corner (0,0) makes the
    // rectangle comparable with the frame and the screen.
    if (QPushButton* ok = OkButtonOf(box))
        seen.okButton = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
}

void Close(QDialog* box, CloseBy way)
{
    QWidget* focused = box->focusWidget() ? box->focusWidget() : box;
    switch (way) {
    case CloseBy::Escape:
        QTest::keyClick(focused, Qt::Key_Escape);
        break;
    case CloseBy::Enter:
        QTest::keyClick(focused, Qt::Key_Return);
        break;
    case CloseBy::OkButton:
        // Without an OK button nothing is clicked, and the box stays open for LookForBox to
        // reject.
        if (QPushButton* ok = OkButtonOf(box))
            ok->click();
        break;
    case CloseBy::CloseBox:
        box->close();
        break;
    }
}

// The record is shared with the caller, so a box that comes late, or never, writes to no
// stale memory.
void LookForBox(const std::shared_ptr<ShownBox>& seen, CloseBy way,
                const std::shared_ptr<QElapsedTimer>& clock)
{
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) {
        if (clock->elapsed() > kPatienceMs) {
            ADD_FAILURE() << "no box opened";
            return;
        }
        QTimer::singleShot(1, qApp, [seen, way, clock] { LookForBox(seen, way, clock); });
        return;
    }
    seen->msUntilShown = clock->elapsed();
    Record(box, *seen);
    Close(box, way);
    seen->closed = !box->isVisible();
    // `closed` stays false when the chosen way failed; rejecting still ends the box's loop, so the
    // blocked caller gets control back.
    if (!seen->closed)
        box->reject();
}

} // namespace

std::shared_ptr<const ShownBox> CloseNextBox(CloseBy way)
{
    auto seen = std::make_shared<ShownBox>();
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // A zero timer fires in the first pass of the next event loop, which is the box's own.
    QTimer::singleShot(0, qApp, [seen, way, clock] { LookForBox(seen, way, clock); });
    return seen;
}
