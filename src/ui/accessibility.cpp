#include "ui/accessibility.h"

#include "ui/widget_contract.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace grhw {
namespace {

QAccessibleInterface *editorWindowInterface(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    // Asked first with the object's own class; its base classes keep Qt's answer.
    if (widget == nullptr || !widget->isWindow() ||
        className != QLatin1String(object->metaObject()->className())) {
        return nullptr;
    }
    const QString name = widget->objectName();
    if (name != QLatin1String(kToolsWindowName) && name != QLatin1String(kMapWindowName)) {
        return nullptr;
    }
    return new QAccessibleWidget(widget, QAccessible::Window);
}

} // namespace

void presentEditorWindowsAsWindows()
{
    QAccessible::installFactory(editorWindowInterface); // kept once, however often installed
}

void describeForScreenReaders(QWidget *widget, const QString &name, const QString &description)
{
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
}

void announceNameChange(QObject *object)
{
    if (!QAccessible::isActive()) {
        return; // no screen reader: nothing to make
    }
    QAccessibleEvent event(object, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace grhw
