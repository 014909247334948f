#include "c_instruct.h"

#include <QFrame>
#include <QLabel>
#include <QMoveEvent>
#include <QVBoxLayout>

#include "control_view.h"
#include "qt_text.h"
#include "workflow/control_ids.h"

namespace tqx::ui {

CInstruct::CInstruct(QWidget* owner) : QDialog(owner), text_(new QLabel) {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(Text(base::ui::kInstructionCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Text(base::ui::kInstructionLabel)));
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    auto* inner = new QVBoxLayout(frame);
    Named(text_, workflow::control::kInstructionText)->setWordWrap(true);
    // Room for the longest step's lines.
    text_->setMinimumHeight(4 * fontMetrics().lineSpacing() + 4);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    inner->addWidget(text_);
    layout->addWidget(frame);
    setFixedWidth(360);
}

void CInstruct::ShowStep(const std::optional<workflow::InstructionStep>& step) {
    if (!step) return;
    setWindowTitle(Text(step->captionId));
    text_->setText(Text(step->textId));
}

void CInstruct::MoveTo(const QPoint& topLeft) {
    placing_ = true;
    placedOnce_ = true;
    placed_ = topLeft;
    move(topLeft);
    placing_ = false;
}

void CInstruct::reject() { emit escapePressed(); }

void CInstruct::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    // The window system may confirm the program's own move later, and shows
    // the window somewhere before its first placing; only a position the
    // program did not ask for, after that, is the operator's.
    if (!placing_ && placedOnce_ && isVisible() && frameGeometry().topLeft() != placed_) emit movedByOperator();
}

}  // namespace tqx::ui
