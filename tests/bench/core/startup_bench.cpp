// Start-up to "main window ready" on a private copy of the staged install
// with its simulated scanners: the resource library, the write test of the
// colour directory, binding every sibling library, the scanner object's
// enumeration, the Model and Media menus, the catalogue and the Type menu.
// The splash's 2000 ms pass on a driven clock; shutdown is not timed.
#include <benchmark/benchmark.h>

#include "recording_front_end.h"
#include "recording_operator.h"
#include "staged_paths.h"

namespace {

using namespace tqx;

// Stops the timing once the main window is ready.
class TimedFrontEnd : public testing::RecordingFrontEnd {
public:
    TimedFrontEnd(core::Application& app, testing::DrivenClock& clock, benchmark::State& state)
        : RecordingFrontEnd(app, clock), state_(state) {
        whileRunning = [this] { state_.PauseTiming(); };
    }

private:
    benchmark::State& state_;
};

void BM_StartUpToMainWindowReady(benchmark::State& state) {
    static testing::StagedCopy install("bench_startup");
    const base::ProgramPaths paths = testing::PathsOf(install);
    for (auto _ : state) {
        testing::RecordingOperator op;
        testing::DrivenClock clock;
        core::Application app(paths, op, clock);
        TimedFrontEnd frontEnd(app, clock, state);
        if (app.Run(frontEnd) != 0 || !frontEnd.mainWindowReady) {
            state.SkipWithError("start-up failed");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToMainWindowReady)->Unit(benchmark::kMillisecond);

}  // namespace
