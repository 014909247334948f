// The worker thread of the desktop program: preview, scan, reading a scan
// file and profile creation run here, one at a time, so the windows stay
// responsive (the complete calibration has a thread of its own). A task's completion is delivered back on the window
// thread. Everything a task tells the operator goes through QtOperator,
// which hands it to the window thread.
#pragma once

#include <QObject>
#include <QThread>
#include <functional>

namespace tqx::ui {

class Worker : public QObject {
    Q_OBJECT
public:
    explicit Worker(QObject* parent = nullptr);
    ~Worker() override;

    // Starts task on the worker thread; done(result) follows on the window
    // thread. False, with nothing started, while another task runs.
    bool Run(std::function<bool()> task, std::function<void(bool)> done);
    bool Busy() const { return busy_; }
    // Waits, handling the window thread's events (the task may be waiting
    // for a box there), until the running task has been delivered.
    void WaitIdle();

private:
    QThread thread_;
    QObject* context_;  // lives on the worker thread
    bool busy_ = false;
};

}  // namespace tqx::ui
