#include "TButtonStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPen>
#include <QStyleFactory>
#include <QStyleOptionButton>

TButtonStyle::TButtonStyle(QStyle* base) : QProxyStyle(base) {}

int TButtonStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const
{
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void TButtonStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_PushButton || !button || !(button->state & State_HasFocus))
        return;
    // Every other pixel, as the system draws a focus rectangle, in the caption's colour.
    QPen dotted(button->palette.color(QPalette::ButtonText), 1);
    dotted.setDashPattern({1, 1});
    dotted.setCosmetic(true);
    const QRect inside = subElementRect(SE_PushButtonFocusRect, button, widget);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(dotted);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(inside.adjusted(0, 0, -1, -1));
    painter->restore();
}

void InstallButtonStyle()
{
    // A style of its own beneath: the proxy owns its base, and the application deletes the
    // style it replaces.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    QApplication::setStyle(new TButtonStyle(base));
}
