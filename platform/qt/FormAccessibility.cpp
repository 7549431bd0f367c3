#include "FormAccessibility.h"

#include "TFormWidget.h"

#include <QAccessibleWidget>

namespace {

QAccessibleInterface* FormAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String(TFormWidget::staticMetaObject.className()) || !object ||
        !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

} // namespace

void InstallFormAccessibility()
{
    [[maybe_unused]] static const bool installed =
        (QAccessible::installFactory(FormAccessible), true);
}
