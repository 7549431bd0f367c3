#include "TFormWidget.h"

#include "Accessibles.h"
#include "ControlWidgets.h"
#include "FormShowing.h"
#include "Keys.h"
#include "OwnCaptionBar.h"
#include "QtText.h"
#include "TBitBtn.h"
#include "TForm.h"
#include "TNativeControl.h"
#include "X11Window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

namespace {

// Whether the window may close now: not while a modal box blocks it. An X11 window manager never
// passes the request on then; a Wayland compositor asks the window itself, and Qt would close
// it under the box.
bool MayClose(const QWidget& window)
{
    const QWidget* box = QApplication::activeModalWidget();
    return !box || box == &window;
}

} // namespace

TFormWidget::TFormWidget(TForm& form) : QWidget(nullptr, Qt::Window), m_form(form)
{
    if (DrawsOwnCaptionBar()) {
        m_client = new QWidget(this);
        m_client->move(OwnFrameMargins().left(), OwnFrameMargins().top());
    }
    InstallAccessibles();
    m_defaultFrame = connect(qApp, &QApplication::focusChanged, this,
                             [this](QWidget*, QWidget* now) { FrameButtonForFocus(now); });
}

TFormWidget::~TFormWidget()
{
    // The controls are destroyed after this window has stopped being a TFormWidget, and moving
    // the focus away from them must no longer reach the form.
    disconnect(m_defaultFrame);
}

void TFormWidget::WatchControls()
{
    for (const auto& control : m_form.Controls())
        QtWidget(*control).installEventFilter(this);
}

void TFormWidget::FrameButtonForFocus(QWidget* focused)
{
    if (!focused || focused->window() != this)
        return;
    const TDefaultFrameChange change = m_form.FocusMoved(ControlOf(focused));
    if (change.lost)
        QtWidget(*change.lost).setDefault(false);
    if (change.gained)
        QtWidget(*change.gained).setDefault(true);
}

bool TFormWidget::TakeKey(const TKeyPress& key)
{
    QWidget* focused = focusWidget();
    const TKeyAction action = m_form.DispatchKey(key, ControlOf(focused));
    switch (action.kind) {
    case TKeyAction::Kind::Pass:
        return false;
    case TKeyAction::Kind::Nothing:
        break;
    case TKeyAction::Kind::Click:
        QtWidget(*action.button).click();
        break;
    case TKeyAction::Kind::Focus:
        QtWidget(*action.control).setFocus(key.shift ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        break;
    case TKeyAction::Kind::Close:
        m_form.Close();
        break;
    case TKeyAction::Kind::ContextMenu:
        if (!focused)
            return false;
        OpenContextMenuFromKeyboard(*focused);
        break;
    }
    return true;
}

bool TFormWidget::eventFilter(QObject* watched, QEvent* event)
{
    // An access letter with Shift (Alt+Shift+L) is no shortcut of Qt's, and the focused control
    // would take a plain Enter or a letter for itself: the form decides first.
    if (event->type() == QEvent::KeyPress &&
        TakeKey(KeyPressOf(static_cast<const QKeyEvent&>(*event))))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool TFormWidget::focusNextPrevChild(bool next)
{
    // Qt moves the focus on its own too (a Tab the window itself gets, the arrow keys between
    // buttons, a focused control hidden): that goes the way of Tab.
    TKeyPress tab;
    tab.key = TKeyPress::Key::Tab;
    tab.shift = !next;
    const TKeyAction action = m_form.DispatchKey(tab, ControlOf(focusWidget()));
    if (action.kind != TKeyAction::Kind::Focus)
        return QWidget::focusNextPrevChild(next);
    QtWidget(*action.control).setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void TFormWidget::showEvent(QShowEvent* event)
{
    if (!m_shownBefore) {
        m_shownBefore = true;
        PrepareFirstShow(m_form);
    }
    QWidget::showEvent(event);
    TakeFocusWithoutWindowManager(*this);
}

void TFormWidget::keyPressEvent(QKeyEvent* event)
{
    if (TakeKey(KeyPressOf(*event)))
        return;
    QWidget::keyPressEvent(event);
}

void TFormWidget::closeEvent(QCloseEvent* event)
{
    if (!MayClose(*this)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    m_form.Closed();
}
