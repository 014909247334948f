// The lamp warm-up dialog: counts the seconds the lamp still needs down,
// once a second, and ends by itself (Accepted) when the count reaches zero;
// Cancel (Rejected) abandons the command that asked for it.
#pragma once

#include <QDialog>

#include "workflow/warm_up_gate.h"

class QLabel;
class QTimer;

namespace tqx {
class Clock;
}

class TWWarmUpDlg : public QDialog {
    Q_OBJECT
public:
    TWWarmUpDlg(int remainingSeconds, QWidget* owner, tqx::Clock* clock = nullptr);

private:
    void Tick();

    tqx::workflow::WarmUpCountdown countdown_;
    QLabel* text_;
    QTimer* timer_;
};
