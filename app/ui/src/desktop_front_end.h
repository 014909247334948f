// The desktop program's side of start-up: the main window, the splash, the
// calibration worker, and the run of the main window until it ends.
//
// Threads. The windows live on the window thread, which never waits for long:
// preview, scan (with the search for the scan's registration marks), reading
// a scan file and profile creation run on one worker thread (Worker), one
// step at a time. A step is a value the session makes (core/profiling_steps.h):
// it takes copies of what it needs and the scanned image it only reads, and
// returns a value, which the worker hands back to the window thread. There
// the window shows what went wrong, applies the value to the session
// (TakeScan, TakeCreation) and gives the outcome to its model
// (PreviewFinished, ScanFinished, CreationFinished). So the session and the
// image view's image change only on the window thread; the view paints an
// image it shares, which the session replaces but never changes. While a step
// runs the model takes no presses, and the scanner object, the one thing a
// step uses in place, is left to it. Progress and status are queued signals
// of QtOperator that the profiling window's model takes and shows. Esc in the
// profiling or instruction window during a step, and Close, set the
// operator's cancel flag, which the scanner object and the engine poll
// through StepProgress::CancelRequested between lines and steps; a Close
// during a step closes the window when the step has ended. The complete
// calibration of the calibration model runs as a step of a worker of its own
// (CalibrationWorker), while the window thread refreshes its progress window
// once a second. Dialogs of the workflow (warm-up, save, result) are
// window-modal and answer through signals, so no step's flow waits in a
// nested event loop of its own.
#pragma once

#include <QSize>
#include <functional>
#include <memory>

#include "core/application.h"
#include "profiling_context.h"
#include "worker.h"

class CAbout;
class CalibrationWorker;

namespace tqx::ui {

class CMain;
class QtOperator;
struct DesktopServices;

class DesktopFrontEnd : public core::ApplicationFrontEnd {
public:
    DesktopFrontEnd(core::Application& app, QtOperator& op, const DesktopServices& services,
                    base::Clock* clock = nullptr, QSize imageView = kDefaultImageView);
    ~DesktopFrontEnd() override;

    void CreateMainWindow() override;
    void ShowSplash() override;
    void DestroySplash() override;
    void StartCalibrationWorker() override;
    void RunMainWindow() override;

    CMain* MainWindow() const { return main_.get(); }
    Worker& GetWorker() { return worker_; }

    // Called on the window thread once the main window is shown; tests and
    // the screenshot tour drive the windows from here.
    std::function<void(CMain&)> onOpened;

private:
    core::Application& app_;
    QtOperator& op_;
    Worker worker_;
    ProfilingContext context_;
    std::unique_ptr<CalibrationWorker> calibration_;
    std::unique_ptr<CMain> main_;
    std::unique_ptr<CAbout> splash_;
};

}  // namespace tqx::ui
