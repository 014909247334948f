// A front end for the application core without windows: a clock the test
// drives (sleeping moves it on at once) and a front end that records each
// call with the clock's time and runs the main window's initialisation as a
// window would.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/application.h"
#include "base/clock.h"

namespace tqx::testing {

class DrivenClock : public base::Clock {
public:
    int64_t NowMilliseconds() override { return now; }
    void SleepMilliseconds(int64_t milliseconds) override {
        slept += milliseconds;
        now += milliseconds;
    }

    int64_t now = 1'000'000;  // no start at 0: a zero start time must not look special
    int64_t slept = 0;
};

class RecordingFrontEnd : public core::ApplicationFrontEnd {
public:
    struct Call {
        std::string name;
        int64_t at;
    };

    RecordingFrontEnd(core::Application& app, DrivenClock& clock) : app_(app), clock_(clock) {}

    void CreateMainWindow() override { Record("CreateMainWindow"); }
    void ShowSplash() override { Record("ShowSplash"); }
    void DestroySplash() override { Record("DestroySplash"); }
    void StartCalibrationWorker() override { Record("StartCalibrationWorker"); }
    void RunMainWindow() override {
        Record("RunMainWindow");
        clock_.now += initialisationMilliseconds;
        mainWindowReady = app_.InitialiseMainWindow(*this);
        if (mainWindowReady && whileRunning) whileRunning();
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Call& c : calls) names.push_back(c.name);
        return names;
    }
    int64_t At(const std::string& name) const {
        for (const Call& c : calls)
            if (c.name == name) return c.at;
        return -1;
    }

    std::vector<Call> calls;
    // How long the main window's own work takes before the splash wait.
    int64_t initialisationMilliseconds = 0;
    bool mainWindowReady = false;
    // What the operator does while the main window runs.
    std::function<void()> whileRunning;

private:
    void Record(const char* name) { calls.push_back({name, clock_.now}); }

    core::Application& app_;
    DrivenClock& clock_;
};

}  // namespace tqx::testing
