/*
 * Shows the warm-up count and ends it by the clock. The timer fires once per tick, and Tick works
 * out from the clock how many whole seconds have passed since the window was shown, then lowers
 * the count to match. Tests can pass their own clock and call Tick themselves.
 */
#include "warm_up_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/string_table.h"

namespace {

std::unique_ptr<tqx::base::Clock> OwnClockUnless(tqx::base::Clock* given) {
    return given ? nullptr : std::make_unique<tqx::base::SteadyClock>();
}

}  // namespace

// ownClock_ and clock_ are initialised in member order, so clock_ can bind to the clock just made
// when none is given; initialSeconds_ likewise reads the count already built.
TWWarmUpDlg::TWWarmUpDlg(int remainingSeconds, QWidget* owner, tqx::base::Clock* clock)
    : QDialog(owner),
      countdown_(remainingSeconds),
      initialSeconds_(countdown_.Remaining()),
      ownClock_(OwnClockUnless(clock)),
      clock_(clock ? *clock : *ownClock_) {
    setObjectName("warmUp");
    setWindowTitle(tqx::base::StringOrEmpty(tqx::base::ui::kWarmUpCaption));
    text_ = new QLabel(this);
    text_->setObjectName("remaining");
    text_->setMinimumWidth(260);
    auto* ignore = new QPushButton(tqx::base::StringOrEmpty(tqx::base::ui::kIgnoreWarmUp), this);
    ignore->setObjectName("ignoreWarmUp");
    ignore->hide();
    auto* cancel = new QPushButton(tqx::base::StringOrEmpty(tqx::base::ui::kCancel), this);
    cancel->setObjectName("cancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ignore);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ShowRemaining();

    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(tqx::workflow::WarmUpCountdown::kTickMs);
    connect(&timer_, &QTimer::timeout, this, &TWWarmUpDlg::Tick);
    connect(this, &QDialog::finished, &timer_, &QTimer::stop);
}

TWWarmUpDlg::~TWWarmUpDlg() = default;

void TWWarmUpDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    openedMs_ = clock_.NowMilliseconds();
    if (countdown_.Finished()) {
        // Nothing to wait for: end as the count's end would, once shown.
        QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
        return;
    }
    timer_.start();
}

void TWWarmUpDlg::Tick() {
    if (countdown_.Finished()) return;
    // Example: the count starts at 30 and Tick runs 5.2 s after showing. passed is 5 and due is
    // 25, so a count at 29 ticks four times. The do-while ticks at least once, so a tick that
    // comes early still lowers the count.
    const int64_t passed = std::clamp<int64_t>((clock_.NowMilliseconds() - openedMs_) / 1000, 0, initialSeconds_);
    const int32_t due = initialSeconds_ - static_cast<int32_t>(passed);
    do {
        countdown_.Tick();
    } while (countdown_.Remaining() > due);
    ShowRemaining();
    if (countdown_.Finished()) {
        timer_.stop();
        accept();
    }
}

void TWWarmUpDlg::ShowRemaining() { text_->setText(QString::fromStdString(countdown_.Text())); }
