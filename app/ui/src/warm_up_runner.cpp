/*
 * Runs the warm-up gate. The lamp requests that DecideWarmUp asks for go through op.Show. Then
 * either done(true) is called at once, or a window-modal countdown dialog opens, reports its
 * result to done and deletes itself on close.
 */
#include "warm_up_runner.h"

#include "base/operator.h"
#include "scanner/cscan.h"
#include "warm_up_dialog.h"
#include "workflow/warm_up_gate.h"

namespace tqx::ui {

void RunWarmUp(scanner::CScan& scanner, bool film, QWidget* owner, base::Operator& op, base::Clock* clock,
               std::function<void(bool)> done) {
    const scanner::LampStatus lamp = scanner.ReadLampStatus();
    const workflow::WarmUpDecision decision = workflow::DecideWarmUp(lamp);
    if (decision.requestLamp) op.Show(scanner.RequestLamp(film, lamp.timeout));
    if (decision.extendSwitchOff) op.Show(scanner.RequestLamp(film, scanner::kWarmUpSeconds));
    // With nothing to count down, done is called before RunWarmUp returns; otherwise it comes
    // later from the dialog's finished signal.
    if (decision.countdown <= 0) {
        done(true);
        return;
    }
    auto* dialog = new TWWarmUpDlg(decision.countdown, owner, clock);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [done = std::move(done)](int result) { done(result == QDialog::Accepted); });
    dialog->open();
}

}  // namespace tqx::ui
