/*
 * Lets a test look into a modal box although the call that opens it blocks until the box is
 * closed. WhenBoxOpens queues a timer before that call, and the box's own event loop then runs
 * LookForBox, which retries until the box is active, has Record copy what it shows, and runs the
 * test's action. Record and clock are shared between the test and the queued calls. Arm the
 * watcher first, then open the box; the record is filled when the opening call returns.
 */
#include "BoxWatcher.h"

#include "TMessageFormWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Counted from arming and checked only on a pass that finds no active box, so a box found late is
// still recorded.
constexpr qint64 kPatienceMs = 5000;

QAbstractButton* OkButtonOf(QDialog* box)
{
    if (auto* form = qobject_cast<TMessageFormWidget*>(box))
        return form->OkButton();
    if (auto* standard = qobject_cast<QMessageBox*>(box))
        return standard->button(QMessageBox::Ok);
    return nullptr;
}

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
        // A label with a pixmap counts as the icon, any other as the text; of several text labels
        // the last one found stays in the record.
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (!label->pixmap().isNull())
                seen.hasIcon = true;
            else
                seen.shownText = label->text();
        }
    }
    for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
        if (button->isVisible())
            seen.buttons << button->text();
    if (QAbstractButton* ok = OkButtonOf(box))
        seen.okButton = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
}

void LookForBox(const std::shared_ptr<SeenBox>& seen, const BoxAction& act,
                const std::shared_ptr<QElapsedTimer>& clock)
{
    // A box counts as open once it is shown and active, as the user meets it.
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || !box->isActiveWindow()) {
        if (clock->elapsed() > kPatienceMs) {
            ADD_FAILURE() << "no box opened and became active";
            return;
        }
        // Goes back to the event loop so the box can be shown and activated; the captured pointers
        // keep record and clock alive until the next try.
        QTimer::singleShot(1, qApp, [seen, act, clock] { LookForBox(seen, act, clock); });
        return;
    }
    seen->msUntilShown = clock->elapsed();
    // Must come before the action, because a closed box is hidden and its buttons would fail the
    // visibility check in Record.
    Record(box, *seen);
    if (act)
        act(box);
    else
        PressInBox(box, Qt::Key_Escape);
    seen->closed = !box->isVisible();
    if (!seen->closed) {
        ADD_FAILURE() << "the box stayed open";
        // Otherwise the opening call would never return and the test would hang.
        box->reject();
    }
}

} // namespace

std::shared_ptr<const SeenBox> WhenBoxOpens(BoxAction act)
{
    auto seen = std::make_shared<SeenBox>();
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // A zero timer fires in the first pass of the next event loop, which is the box's own.
    QTimer::singleShot(0, qApp,
                       [seen, act = std::move(act), clock] { LookForBox(seen, act, clock); });
    return seen;
}

void PressInBox(QDialog* box, int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = box->focusWidget() ? box->focusWidget() : box;
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

BoxAction CloseWith(CloseBy way)
{
    return [way](QDialog* box) {
        switch (way) {
        case CloseBy::Escape:
            PressInBox(box, Qt::Key_Escape);
            break;
        case CloseBy::Enter:
            PressInBox(box, Qt::Key_Return);
            break;
        case CloseBy::OkButton:
            if (QAbstractButton* ok = OkButtonOf(box))
                ok->click();
            break;
        case CloseBy::CloseBox:
            box->close();
            break;
        case CloseBy::AltF4:
            PressInBox(box, Qt::Key_F4, Qt::AltModifier);
            break;
        }
    };
}

BoxAction CopyThenEscape(QString& copy)
{
    return [&copy](QDialog* box) {
        // Without this, a Ctrl+C that copies nothing would hand back older clipboard text as if it
        // came from this box.
        QApplication::clipboard()->clear();
        PressInBox(box, Qt::Key_C, Qt::ControlModifier);
        copy = QApplication::clipboard()->text();
        PressInBox(box, Qt::Key_Escape);
    };
}
