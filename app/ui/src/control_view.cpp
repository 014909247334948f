#include "control_view.h"

#include <QAbstractButton>
#include <QPushButton>

#include "qt_text.h"

namespace tqx::ui {

void ControlView::Render(QWidget& window, const workflow::ControlSet& controls, std::initializer_list<int> ids) {
    for (int id : ids) {
        QWidget* widget = Control<QWidget>(window, id);
        if (!widget) continue;
        const workflow::ControlState& state = controls[id];
        widget->setVisible(state.visible);
        widget->setEnabled(state.enabled);
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (button->isCheckable()) button->setChecked(state.checked);
            if (state.captionId != 0) button->setText(Text(state.captionId));
        }
        if (auto* push = qobject_cast<QPushButton*>(widget)) push->setDefault(id == controls.DefaultButton());
    }
    // The focus moves only when the model moves it, so the operator's own
    // Tab presses are not undone by the next event.
    if (controls.Focus() != renderedFocus_) {
        renderedFocus_ = controls.Focus();
        if (QWidget* focus = Control<QWidget>(window, renderedFocus_)) focus->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace tqx::ui
