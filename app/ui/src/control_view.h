// The widgets of a window as its ControlSet describes them. Every control
// widget carries its numeric id as its object name; after each event the
// window copies the model's state onto them: shown, enabled, checked, the
// caption, the default button, and the focus when the model moved it.
#pragma once

#include <QString>
#include <QWidget>
#include <initializer_list>

#include "workflow/control_set.h"

namespace tqx::ui {

inline QString ControlName(int id) { return QString::number(id); }

template <typename W>
W* Control(const QWidget& window, int id) {
    return window.findChild<W*>(ControlName(id));
}

// Names a widget with its control id.
template <typename W>
W* Named(W* widget, int id) {
    widget->setObjectName(ControlName(id));
    return widget;
}

class ControlView {
public:
    void Render(QWidget& window, const workflow::ControlSet& controls, std::initializer_list<int> ids);

private:
    int renderedFocus_ = -1;
};

}  // namespace tqx::ui
