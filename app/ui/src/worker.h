// A worker thread of the desktop program, the one way its long steps run:
// preview, scan, reading a scan file and profile creation (one worker, a
// step at a time), and the complete calibration (a worker of its own, from
// start-up). A step takes values and returns a value; the value is handed
// to the window thread, which applies it to the session, so the session and
// the windows are only ever touched there. Progress and cancel reach a step
// through QtOperator, which is safe from any thread.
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
