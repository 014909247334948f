#include "calibration_worker.h"

#include <QWidget>

#include "base/operator.h"
#include "base/string_table.h"
#include "whole_cali_progress.h"
#include "whole_calib_dlg.h"
#include "workflow/main_window_opening.h"

CalibrationWorker::CalibrationWorker(tqx::base::Operator& op, QObject* parent) : QObject(parent), op_(op) {}

CalibrationWorker::~CalibrationWorker() = default;

void CalibrationWorker::Start() {
    if (!window_) window_ = std::make_unique<WholeCaliProgress>(progress_);
    if (!worker_) worker_ = std::make_unique<tqx::ui::Worker>();
}

bool CalibrationWorker::RunStartUpCheck(tqx::scanner::CScan& scanner, QWidget* mainWindow) {
    const tqx::scanner::CalibrationCheck check = scanner.CheckCalibrationDue();
    const tqx::workflow::OpeningPlan plan = tqx::workflow::PlanMainWindowOpening(
        false, {scanner.NeedsCompleteCalibration(), check.due, !check.adapterPromptFirst});
    if (plan.stopWorker && window_) window_->End();
    for (int mode : plan.prompts) Prompt(mode, scanner);
    return !plan.runCalibration || RunCompleteCalibration(scanner, mainWindow);
}

bool CalibrationWorker::RunCompleteCalibration(tqx::scanner::CScan& scanner, QWidget* mainWindow) {
    Start();
    if (mainWindow) mainWindow->hide();
    window_->Begin();
    const tqx::base::Status calibrated = CalibrateOnWorkerThread(scanner);
    // The bar shows where the scanner stopped, 100 % when it finished.
    window_->Refresh();
    if (!calibrated) {
        op_.Show(calibrated);
        window_->End();
        return false;
    }
    Prompt(tqx::workflow::kPromptFinished, scanner);
    window_->End();
    if (mainWindow) mainWindow->show();
    return true;
}

tqx::base::Status CalibrationWorker::CalibrateOnWorkerThread(tqx::scanner::CScan& scanner) {
    tqx::base::Status calibrated;
    worker_->Run<tqx::base::Status>([&scanner, this] { return scanner.RunCompleteCalibration(progress_); },
                                    [&calibrated](tqx::base::Status answer) { calibrated = std::move(answer); });
    // The window thread goes on with its events, the progress window's
    // refresh among them, until the answer is back; also when the
    // application is ending, as the scanner is in use until the command
    // returns.
    worker_->WaitIdle();
    return calibrated;
}

void CalibrationWorker::Prompt(int mode, tqx::scanner::CScan& scanner) {
    WholeCalibDlg prompt(mode, [&scanner] { return scanner.AdapterPresent(); });
    prompt.exec();
}
