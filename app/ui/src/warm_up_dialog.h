// The lamp warm-up dialog: "Please wait... (N sec remaining)", counted down
// once a second. It ends with Accepted by itself when the count reaches zero
// and with Rejected on Cancel, which abandons the command that opened it. Its
// "Ignore Warm Up" button stays hidden.
//
// The count follows the clock: a tick lowers it by one second, or by every
// second the clock says has passed when the window thread was held up, so
// the wait is never longer than the lamp needs.
#pragma once

#include <QDialog>
#include <QTimer>
#include <cstdint>
#include <memory>

#include "base/clock.h"
#include "workflow/warm_up_gate.h"

class QLabel;

class TWWarmUpDlg : public QDialog {
    Q_OBJECT
public:
    // clock: the dialog's own steady clock when none is given.
    TWWarmUpDlg(int remainingSeconds, QWidget* owner, tqx::base::Clock* clock = nullptr);
    ~TWWarmUpDlg() override;

    int Remaining() const { return countdown_.Remaining(); }

    // One tick of the count-down timer; tests drive it with their clock.
    void Tick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowRemaining();

    tqx::workflow::WarmUpCountdown countdown_;
    int32_t initialSeconds_;
    std::unique_ptr<tqx::base::Clock> ownClock_;
    tqx::base::Clock& clock_;
    int64_t openedMs_ = 0;
    QTimer timer_;
    QLabel* text_ = nullptr;
};
