// The "Profiling Procedure" window that floats over the profiling window and
// says what to do in the current step. It has no buttons and no close box;
// Escape asks the profiling window to close. Once the operator moves it, it
// keeps its place.
#pragma once

#include <QDialog>
#include <optional>

#include "workflow/instruction_steps.h"

class QLabel;

namespace tqx::ui {

class CInstruct : public QDialog {
    Q_OBJECT
public:
    explicit CInstruct(QWidget* owner);

    // The caption and text of the step (nothing changes without one).
    void ShowStep(const std::optional<workflow::InstructionStep>& step);
    // A move the program makes, which does not count as the operator's.
    void MoveTo(const QPoint& topLeft);

signals:
    void escapePressed();
    void movedByOperator();

protected:
    void reject() override;
    void moveEvent(QMoveEvent* event) override;

private:
    QLabel* text_;
    QPoint placed_;
    bool placing_ = false;
    bool placedOnce_ = false;
};

}  // namespace tqx::ui
