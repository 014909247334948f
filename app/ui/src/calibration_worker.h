// The complete calibration of the calibration model, from the main window's
// opening: the check whether one is due, the prompts, and the calibration
// itself with its progress window.
//
// The scanner manager's calibration command blocks until the scanner is done,
// which takes minutes. It runs as a step of the program's worker (Worker)
// started at start-up, so the window thread goes on painting the progress
// window and refreshing it once a second from the value the command counts
// up; the two threads share only that value (a single aligned integer), and
// the command's answer comes back to the window thread as the step's value.
#pragma once

#include <QObject>
#include <memory>

#include "scanner/cscan.h"
#include "worker.h"

class QWidget;
class WholeCaliProgress;

namespace tqx::base {
class Operator;
}  // namespace tqx::base

class CalibrationWorker : public QObject {
    Q_OBJECT
public:
    // op: where the failed calibration's message goes.
    explicit CalibrationWorker(tqx::base::Operator& op, QObject* parent = nullptr);
    ~CalibrationWorker() override;

    // Starts the worker and makes its (hidden) progress window.
    // Start-up calls it for the calibration model; the check starts it
    // itself when it was not.
    void Start();

    // When the scanner reports a calibration due: the adapter prompt first
    // while the adapter is missing, then the prepare prompt, then the
    // calibration with the main window hidden and the progress window shown.
    // False when the calibration failed (message 5003 has been shown): the
    // caller closes the main window, which ends the program. Otherwise the
    // finished prompt, the main window back, and true. Not due: nothing is
    // shown, and true.
    bool RunStartUpCheck(tqx::scanner::CScan& scanner, QWidget* mainWindow);

    WholeCaliProgress* ProgressWindow() const { return window_.get(); }

private:
    bool RunCompleteCalibration(tqx::scanner::CScan& scanner, QWidget* mainWindow);
    tqx::base::Status CalibrateOnWorkerThread(tqx::scanner::CScan& scanner);
    void Prompt(int mode, tqx::scanner::CScan& scanner);

    tqx::base::Operator& op_;
    tqx::scanner::CalibrationProgress progress_;
    std::unique_ptr<WholeCaliProgress> window_;
    std::unique_ptr<tqx::ui::Worker> worker_;
};
