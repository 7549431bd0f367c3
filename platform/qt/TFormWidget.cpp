#include "TFormWidget.h"

#include "Accessibles.h"
#include "FormShowing.h"
#include "Keys.h"
#include "OwnCaptionBar.h"
#include "QtText.h"
#include "TBitBtn.h"
#include "TBitBtnWidget.h"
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
    const TBitBtn* target = m_form.ButtonForEnter(ControlOf(focused));
    for (const auto& control : m_form.Controls())
        if (control->ControlClass() == TControlClass::BitBtn)
            QtWidget(static_cast<const TBitBtn&>(*control)).setDefault(control.get() == target);
}

bool TFormWidget::TakeKey(const QKeyEvent& event)
{
    const TKeyPress key = KeyPressOf(event);
    if (IsContextMenuKey(key) && focusWidget()) {
        OpenContextMenuFromKeyboard(*focusWidget());
        return true;
    }
    const TKeyOutcome outcome = m_form.TakeKey(key, ControlOf(focusWidget()));
    if (outcome.button)
        QtWidget(*outcome.button).click();
    if (outcome.closes)
        m_form.Close();
    return outcome.taken;
}

bool TFormWidget::eventFilter(QObject* watched, QEvent* event)
{
    // An access letter with Shift (Alt+Shift+L) is no shortcut of Qt's, and the focused control
    // would take a plain Enter or a letter for itself: the form decides first.
    if (event->type() == QEvent::KeyPress && TakeKey(static_cast<const QKeyEvent&>(*event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool TFormWidget::focusNextPrevChild(bool next)
{
    TControl* target = m_form.NextTabStop(ControlOf(focusWidget()), !next);
    if (!target)
        return QWidget::focusNextPrevChild(next);
    QtWidget(*target).setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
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
    if (TakeKey(*event))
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
