#include "TFormWidget.h"

#include "DefaultFrame.h"
#include "FormClosing.h"
#include "FormKeys.h"
#include "FormShowing.h"
#include "X11Window.h"

#include <QCloseEvent>
#include <QKeyEvent>

TFormWidget::TFormWidget(TForm& form) : QWidget(nullptr, Qt::Window), m_form(form)
{
    m_defaultFrame = FollowFocusWithDefaultFrame(m_form, *this);
}

TFormWidget::~TFormWidget()
{
    // The controls are destroyed after this window has stopped being a TFormWidget, and moving
    // the focus away from them must no longer reach the form.
    disconnect(m_defaultFrame);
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
    if (PressButtonForKey(m_form, *event))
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
    FormClosed(m_form);
}
