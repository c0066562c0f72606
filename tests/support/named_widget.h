#pragma once

// A window's widget found by the object name the widget contract gives it, as the scenario
// runner finds it: tests reach the panels and boxes the way whatever drives the windows does.

#include <QString>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace grhw::testing {

// The widget of that name inside `root`, of the class the contract gives it; a test that looks
// for one the window lacks fails with the name it looked for.
template <typename Widget> Widget &namedWidget(const QWidget &root, const char *name)
{
    auto *widget = root.findChild<Widget *>(QString::fromLatin1(name));
    if (widget == nullptr) {
        throw std::runtime_error(root.objectName().toStdString() + " has no widget " + name);
    }
    return *widget;
}

} // namespace grhw::testing
