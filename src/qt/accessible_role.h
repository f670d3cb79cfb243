// How assistive technologies see the program's own widget classes.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QObject>
#include <QString>

// Makes every widget of class Widget (a QObject with Q_OBJECT) appear with the given role.
// Call it from the class's constructor; the factory is installed once per process.
template <typename Widget, QAccessible::Role role>
void SetAccessibleRole() {
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            auto* widget = qobject_cast<Widget*>(object);
            return widget ? new QAccessibleWidget(widget, role) : nullptr;
        });
        return true;
    }();
    static_cast<void>(installed);
}
