// From the Scan click to the scan shown in the image view, with the
// simulated scanner delivering a 16-bit scan of about 3000 x 2000 pixels
// (the preview fills a view of 2400 x 3300 pixels; the scan's longer side is 1.25 times the preview's width), on
// the desktop program's worker thread.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <ctime>

#include "offscreen_application.h"
#include "test_program.h"

namespace {

using namespace tqx;
using namespace tqx::testing;

// Processor time of every thread of the process: on a loaded machine the
// wall time says more about the machine than about the program.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

bool WaitUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 60000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

void BM_ScanClickToScanShown(benchmark::State& state) {
    bench::OffscreenApplication();
    TestProgram program("bench_scan_shown", AlphaDevices("AnyResolution=1\n"), QSize(2400, 3300));
    bool ran = false;
    program.Run([&](ui::CMain& main) {
        TestProgram::Click(main, ctl::kStartProfiling);
        if (!WaitUntil([&] { return Idle(main) && Profiling(main)->InstructionWindowOpen(); })) return;
        ui::CCalibrate& profiling = *main.Profiling();
        ran = true;
        double cpu = 0;
        for (auto _ : state) {
            const double cpuBefore = ProcessCpuSeconds();
            const int drawn = profiling.ImageView()->PicturesDrawn();
            QElapsedTimer clock;
            clock.start();
            TestProgram::Click(profiling, ctl::kScanOrPrevious);
            const bool shown = WaitUntil([&] {
                return Idle(main) && Profiling(main)->Alignment().HasScan() &&
                       profiling.ImageView()->PicturesDrawn() > drawn;
            });
            state.SetIterationTime(clock.nsecsElapsed() * 1e-9);
            cpu += ProcessCpuSeconds() - cpuBefore;
            if (!shown) {
                state.SkipWithError("the scan was not shown");
                return;
            }
            state.counters["width"] = program.GetSession().Image().width;
            state.counters["height"] = program.GetSession().Image().height;
            // Back to step 1 with a frame again, outside the time.
            TestProgram::Click(profiling, ctl::kGotoStep1);
            TestProgram::Click(profiling, ctl::kPreviewOrCreate);
            WaitUntil([&] { return Idle(main) && Profiling(main)->Frame().HasFrame(); });
        }
        state.counters["cpu_ms"] = 1000 * cpu / double(state.iterations());
    });
    if (!ran) state.SkipWithError("the profiling window did not open");
}
BENCHMARK(BM_ScanClickToScanShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
