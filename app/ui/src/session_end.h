// The desktop session asks a program to end with SIGTERM when the user logs
// out, a terminal with SIGINT or SIGHUP. While the main window runs, the
// desktop program then ends as its Close button ends it, so the operator's
// choices are written to TQX.ini, instead of dying where it stands.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace tqx::ui {

class SessionEnd : public QObject {
public:
    // From now on the signals call `end` from the event loop (the handler
    // only writes a byte to a pipe that the loop watches).
    explicit SessionEnd(std::function<void()> end);
    // The signals' default actions again.
    ~SessionEnd() override;

    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

private:
    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    std::function<void()> end_;
};

}  // namespace tqx::ui
