// The desktop program's side of start-up: the main window, the splash, the
// calibration worker, and the run of the main window until it ends.
//
// Threads. The windows live on the window thread, which never waits for long:
// preview, scan (with the search for the scan's registration marks), reading
// a scan file and profile creation run on one worker thread (Worker), one
// step at a time, and their end is delivered back to the window thread as a
// queued call, where the window's model takes the outcome (PreviewFinished,
// ScanFinished, CreationFinished). While a step runs the model takes no
// presses, so the session, the scanner object and the image planes are used
// by one thread at a time; the one exception is the image view, which paints
// the scanned image's sampling plane while profile creation reads it (both
// only read). Everything the step tells the operator goes through QtOperator:
// message boxes, questions and the wait cursor are run on the window thread
// with a blocking queued call and the worker waits for the answer; progress
// and status are queued signals that the profiling window's model takes and
// shows, so the bar and the status line move from the window thread. Esc in
// the profiling or instruction window during a step, and Close, set the
// operator's cancel flag, which the scanner object and the engine poll
// through Operator::CancelRequested between lines and steps; a Close during a
// step closes the window when the step has ended. The complete calibration of
// the calibration model runs on a thread of its own (CalibrationWorker),
// whose progress window the window thread refreshes once a second. Dialogs of
// the workflow (warm-up, save, result) are window-modal and answer through
// signals, so no step's flow waits in a nested event loop of its own.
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

class DesktopFrontEnd : public ApplicationFrontEnd {
public:
    DesktopFrontEnd(Application& app, QtOperator& op, const DesktopServices& services, Clock* clock = nullptr,
                    QSize imageView = kDefaultImageView);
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
    Application& app_;
    QtOperator& op_;
    Worker worker_;
    ProfilingContext context_;
    std::unique_ptr<CalibrationWorker> calibration_;
    std::unique_ptr<CMain> main_;
    std::unique_ptr<CAbout> splash_;
};

}  // namespace tqx::ui
