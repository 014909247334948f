/*
 * Gives a monotonic millisecond count, which suits measuring intervals only, and sleeps for a
 * given number of milliseconds.
 */
#include "base/clock.h"

#include <chrono>
#include <thread>

namespace tqx::base {

int64_t SteadyClock::NowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::SleepMilliseconds(int64_t milliseconds) {
    // A zero or negative duration returns at once, without sleeping.
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace tqx::base
