#include "TFormWidget.h"

#include "FormShowing.h"
#include "OwnCaptionBar.h"
#include "QtText.h"
#include "TBitBtn.h"
#include "TBitBtnWidget.h"
#include "TEditAccessible.h"
#include "TEditWidget.h"
#include "TForm.h"
#include "TMessageFormWidget.h"
#include "TNativeControl.h"
#include "X11Window.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

namespace {

// The role a reader announces a window of that class with, or none for other classes. Qt
// presents a plain widget to screen readers as a client area (AT-SPI's "filler"); a form is a
// window of its own. The message form is an alert, as the standard box is: a reader reads an
// alert's text whole when it opens, where of a dialog it reads only the name and the focused
// button.
QAccessible::Role WindowRoleOf(const QString& className)
{
    if (className == QLatin1String(TFormWidget::staticMetaObject.className()))
        return QAccessible::Window;
    if (className == QLatin1String(TMessageFormWidget::staticMetaObject.className()))
        return QAccessible::AlertMessage;
    return QAccessible::NoRole;
}

// The forms' and boxes' windows as above, and an edit that tells its text's attributes as one
// run (TEditAccessible).
QAccessibleInterface* FormAccessible(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String(TEditWidget::staticMetaObject.className()))
        return new TEditAccessible(static_cast<TEditWidget*>(object));
    const QAccessible::Role role = WindowRoleOf(className);
    if (role == QAccessible::NoRole)
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), role);
}

// Whether the window may close now: not while a modal box blocks it. An X11 window manager never
// passes the request on then; a Wayland compositor asks the window itself, and Qt would close
// it under the box.
bool MayClose(const QWidget& window)
{
    const QWidget* box = QApplication::activeModalWidget();
    return !box || box == &window;
}

TKeyPress KeyPressOf(const QKeyEvent& event)
{
    TKeyPress key;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    key.shift = modifiers & Qt::ShiftModifier;
    key.ctrl = modifiers & Qt::ControlModifier;
    key.alt = modifiers & Qt::AltModifier;
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        key.key = TKeyPress::Key::Enter;
    } else if (event.key() == Qt::Key_Escape) {
        key.key = TKeyPress::Key::Escape;
    } else if (event.text().size() == 1) {
        key.key = TKeyPress::Key::Character;
        key.character = ToCp1252(event.text()).front();
    }
    return key;
}

} // namespace

TFormWidget::TFormWidget(TForm& form) : QWidget(nullptr, Qt::Window), m_form(form)
{
    if (DrawsOwnCaptionBar()) {
        m_client = new QWidget(this);
        m_client->move(OwnFrameMargins().left(), OwnFrameMargins().top());
    }
    [[maybe_unused]] static const bool accessible =
        (QAccessible::installFactory(FormAccessible), true);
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
    const TKeyOutcome outcome = m_form.TakeKey(KeyPressOf(event), ControlOf(focusWidget()));
    if (outcome.button)
        QtWidget(*outcome.button).click();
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
