/*
 * Shows the warm-up countdown above a Cancel button whose object name is the Cancel control id. A
 * timer calls Tick at the countdown's tick interval; Tick refreshes the text and accepts the
 * dialog once the countdown reports it has ended.
 */
#include "ui/warm_up_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/qt_text.h"
#include "workflow/control_ids.h"

using namespace tqx;

TWWarmUpDlg::TWWarmUpDlg(int remainingSeconds, QWidget* owner, Clock*)
    : QDialog(owner), countdown_(remainingSeconds), text_(new QLabel), timer_(new QTimer(this)) {
    setWindowTitle(ui::Text(tqx::ui::kWarmUpCaption));
    auto* layout = new QVBoxLayout(this);
    text_->setText(ui::FromUtf8(countdown_.Text()));
    layout->addWidget(text_);
    auto* buttons = new QDialogButtonBox;
    QPushButton* cancel = buttons->addButton(ui::Text(tqx::ui::kCancel), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QString::number(workflow::control::kCancel));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(timer_, &QTimer::timeout, this, &TWWarmUpDlg::Tick);
    // The timer starts here in the constructor, so the count runs from the dialog's creation, not
    // from when it is shown.
    timer_->start(workflow::WarmUpCountdown::kTickMs);
}

void TWWarmUpDlg::Tick() {
    const bool ended = countdown_.Tick();
    text_->setText(ui::FromUtf8(countdown_.Text()));
    if (ended) accept();
}
