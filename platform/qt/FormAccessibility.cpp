#include "FormAccessibility.h"

#include "TEditAccessible.h"
#include "TEditWidget.h"
#include "TFormWidget.h"
#include "TMessageFormWidget.h"

#include <QAccessibleWidget>

namespace {

// The role a reader announces a window of that class with, or none for other classes.
QAccessible::Role RoleOf(const QString& className)
{
    if (className == QLatin1String(TFormWidget::staticMetaObject.className()))
        return QAccessible::Window;
    // An alert, as the standard box is: a reader reads an alert's text whole when it opens,
    // where of a dialog it reads only the name and the focused button.
    if (className == QLatin1String(TMessageFormWidget::staticMetaObject.className()))
        return QAccessible::AlertMessage;
    return QAccessible::NoRole;
}

QAccessibleInterface* FormAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(TEditWidget::staticMetaObject.className()) && object)
        return new TEditAccessible(static_cast<TEditWidget*>(object));
    const QAccessible::Role role = RoleOf(className);
    if (role == QAccessible::NoRole || !object || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), role);
}

} // namespace

void InstallFormAccessibility()
{
    [[maybe_unused]] static const bool installed =
        (QAccessible::installFactory(FormAccessible), true);
}
