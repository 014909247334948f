#include "calibration_worker.h"

#include <QEventLoop>
#include <QWidget>
#include <future>

#include "base/operator.h"
#include "base/string_table.h"
#include "whole_cali_progress.h"
#include "whole_calib_dlg.h"
#include "workflow/main_window_opening.h"

CalibrationWorker::CalibrationWorker(tqx::Operator& op, QObject* parent) : QObject(parent), op_(op) {
    thread_.setObjectName("calibration");
}

CalibrationWorker::~CalibrationWorker() {
    thread_.quit();
    thread_.wait();
}

void CalibrationWorker::Start() {
    if (!window_) window_ = std::make_unique<WholeCaliProgress>(progress_);
    if (!onThread_) {
        onThread_ = std::make_unique<QObject>();
        onThread_->moveToThread(&thread_);
    }
    if (!thread_.isRunning()) thread_.start();
}

bool CalibrationWorker::RunStartUpCheck(tqx::CScan& scanner, QWidget* mainWindow) {
    const tqx::CalibrationCheck check = scanner.CheckCalibrationDue();
    const tqx::workflow::OpeningPlan plan = tqx::workflow::PlanMainWindowOpening(
        false, {scanner.NeedsCompleteCalibration(), check.due, !check.adapterPromptFirst});
    if (plan.stopWorker && window_) window_->End();
    for (int mode : plan.prompts) Prompt(mode, scanner);
    return !plan.runCalibration || RunCompleteCalibration(scanner, mainWindow);
}

bool CalibrationWorker::RunCompleteCalibration(tqx::CScan& scanner, QWidget* mainWindow) {
    Start();
    if (mainWindow) mainWindow->hide();
    window_->Begin();
    const tqx::Status calibrated = CalibrateOnWorkerThread(scanner);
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

tqx::Status CalibrationWorker::CalibrateOnWorkerThread(tqx::CScan& scanner) {
    auto answer = std::make_shared<std::promise<tqx::Status>>();
    std::future<tqx::Status> calibrated = answer->get_future();
    QMetaObject::invokeMethod(
        onThread_.get(),
        [this, &scanner, answer] {
            answer->set_value(scanner.RunCompleteCalibration(progress_));
            QMetaObject::invokeMethod(
                this, [this] { if (waiting_) waiting_->quit(); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    QEventLoop waiting;
    waiting_ = &waiting;
    waiting.exec();
    waiting_ = nullptr;
    // The loop ends early only when the application is ending; the scanner
    // is still in use until the command returns.
    return calibrated.get();
}

void CalibrationWorker::Prompt(int mode, tqx::CScan& scanner) {
    WholeCalibDlg prompt(mode, [&scanner] { return scanner.AdapterPresent(); });
    prompt.exec();
}
