/*
 * Turns Qt's clicks and key events into calls on the TBitBtn that the widget stands for, and draws
 * the glyph described for its kind.
 */
#include "TBitBtnWidget.h"

#include "Images.h"
#include "TBitBtn.h"

#include <QKeyEvent>

TBitBtnWidget::TBitBtnWidget(QWidget* parent) : QPushButton(parent)
{
    setAutoDefault(false);
    setIconSize(kGlyphSize);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The form attaches the control only after the widget has been built, so there may be none
        // yet.
        if (auto* button = static_cast<TBitBtn*>(Control()))
            button->Click();
    });
}

void TBitBtnWidget::SetKind(TBitBtnKind kind)
{
    const TBitBtnKindDescription& description = DescriptionOf(kind);
    setIcon(GlyphIcon(description));
    // Just the starting state: TFormWidget moves the default frame as the focus changes.
    if (description.isDefault)
        setDefault(true);
}

bool TBitBtnWidget::event(QEvent* event)
{
    // An access key clicks the button at once and leaves the focus where it is.
    if (event->type() == QEvent::Shortcut) {
        if (isEnabled())
            click();
        return true;
    }
    return QPushButton::event(event);
}

void TBitBtnWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QPushButton::keyPressEvent(event);
}

TBitBtnWidget& QtWidget(const TBitBtn& control)
{
    // The cast is unchecked, so the control's native part must be a TBitBtnWidget.
    return static_cast<TBitBtnWidget&>(control.Native());
}
