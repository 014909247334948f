// The clock start-up measures the splash's minimum time on. Tests drive
// their own; the program uses the monotonic clock.
#pragma once

#include <cstdint>

namespace tqx::base {

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t NowMilliseconds() = 0;
    virtual void SleepMilliseconds(int64_t milliseconds) = 0;
};

class SteadyClock : public Clock {
public:
    int64_t NowMilliseconds() override;
    void SleepMilliseconds(int64_t milliseconds) override;
};

}  // namespace tqx::base
