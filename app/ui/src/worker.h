// The worker thread of the desktop program: preview, scan, reading a scan
// file and profile creation run here, one at a time, so the windows stay
// responsive (the complete calibration has a thread of its own). A step
// takes values and returns a value; the value is handed to the window
// thread, which applies it to the session. Progress and cancel reach the
// step through QtOperator, which is safe from any thread.
#pragma once

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>

namespace tqx::ui {

class Worker : public QObject {
    Q_OBJECT
public:
    explicit Worker(QObject* parent = nullptr);
    ~Worker() override;

    // Runs step on the worker thread; apply(its value) follows on the
    // window thread. False, with nothing started, while another step runs.
    template <typename Value>
    bool Run(std::function<Value()> step, std::function<void(Value)> apply) {
        auto value = std::make_shared<std::optional<Value>>();
        return RunTask([step = std::move(step), value] { value->emplace(step()); },
                       [apply = std::move(apply), value] {
                           if (apply) apply(std::move(**value));
                       });
    }
    bool Busy() const { return busy_; }
    // Waits, handling the window thread's events, until the running step's
    // value has been applied.
    void WaitIdle();

private:
    bool RunTask(std::function<void()> task, std::function<void()> done);

    QThread thread_;
    QObject* context_;  // lives on the worker thread
    bool busy_ = false;
};

}  // namespace tqx::ui
