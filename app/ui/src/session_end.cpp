/*
 * Turns SIGTERM, SIGINT and SIGHUP into a call of the end callback on the Qt event loop through a
 * self-pipe. The handler writes one byte, and a socket notifier on the read end drains the pipe
 * and calls end.
 */
#include "session_end.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace tqx::ui {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A signal handler can only reach what is global; it writes to the pipe of
// the one SessionEnd alive and nothing else.
volatile int writeEnd = -1;

extern "C" void OnSignal(int) {
    // errno is kept because write may change it under the code the signal interrupted.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = saved;
}

void SetHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

}  // namespace

SessionEnd::SessionEnd(std::function<void()> end) : end_(std::move(end)) {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Non-blocking reads empty the pipe, so several signals arriving together end in one call.
        while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
        }
        if (end_) end_();
    });
    writeEnd = pipe_[1];
    SetHandler(OnSignal);
}

SessionEnd::~SessionEnd() {
    if (pipe_[0] < 0) return;
    // The default actions come back before the pipe closes, so a late signal cannot write to a
    // closed descriptor.
    SetHandler(SIG_DFL);
    writeEnd = -1;
    delete notifier_;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

}  // namespace tqx::ui
