// tqx-cli profile end to end on a 16-bit 3000 x 2000 synthetic scan, as the
// operator runs it: wall time per run, and the peak resident memory of the
// run against the raw size of the scan.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// posix_spawn is handed this process's environment, so the child sees TQX_REGISTRY as set below.
extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 3000;
constexpr int kHeight = 2000;
// Three 16-bit samples per pixel: 36,000,000 bytes, the denominator of peak_per_raw.
constexpr double kRawBytes = double{kWidth} * kHeight * 3 * 2;

// marks holds the first line tqx-synthscan prints; ready is true only when that line is non-empty.
struct Workspace {
    fs::path root, scan, profile;
    std::string marks;
    bool ready = false;
};

// The scan alone is 36 MB; the folder goes when the benchmark ends.
struct RemovedAtExit {
    fs::path root;
    ~RemovedAtExit() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

const Workspace& Scan() {
    // The lambda runs once per process, so the scan is rendered only for the first caller.
    static Workspace w = [] {
        Workspace s;
        s.root = fs::temp_directory_path() / ("tqx_bench_profile_" + std::to_string(getpid()));
        fs::create_directories(s.root);
        s.scan = s.root / "scan.tif";
        s.profile = s.root / "bench.icm";
        // The tool is found beside the staged install, under tools/synthscan of its parent folder.
        const fs::path synthscan = fs::path(TQX_STAGE_DIR).parent_path() / "tools" / "synthscan" / "tqx-synthscan";
        std::string command = "'";
        command.append(synthscan.string())
            .append("' --target '" TQX_SOURCE_DIR "/data/Q60/R080311.Q60' --out '")
            .append(s.scan.string())
            .append("' > '")
            .append((s.root / "marks").string())
            .append("'");
        // On failure ready stays false and the benchmark skips instead of profiling.
        if (std::system(command.c_str()) != 0) return s;
        std::ifstream in(s.root / "marks");
        std::getline(in, s.marks);
        s.ready = !s.marks.empty();
        return s;
    }();
    // cleanup is built after w and so destroyed first at exit, removing the folder even when
    // rendering failed.
    static const RemovedAtExit cleanup{w.root};
    return w;
}

// Runs tqx-cli once; returns false on failure, filling the child's usage.
bool RunProfile(const Workspace& w, rusage& usage) {
    const std::string cli = std::string(TQX_STAGE_DIR) + "/TQX/tqx-cli";
    std::vector<std::string> args = {cli, "profile", "--scan", w.scan.string(), "--marks", w.marks, "--target",
                                     TQX_SOURCE_DIR "/data/Q60/R080311.Q60", "--media", "reflective",
                                     "--model", "4B17:0003", "--out", w.profile.string(), "--overwrite",
                                     "--no-colord"};  // the profile, not colord's answer, is measured
    std::vector<char*> argv;
    // argv points into the strings of args, which must stay alive until posix_spawn has copied
    // them.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only stdout is sent to /dev/null; stderr still reaches the terminal.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, cli.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    // wait4 both reaps the child and fills usage with its resource counts.
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    // Success needs a normal exit with status 0; a child killed by a signal counts as failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ProfileCommand16BitScan(benchmark::State& state) {
    const Workspace& w = Scan();
    if (!w.ready) {
        state.SkipWithError("tqx-synthscan could not render the scan");
        return;
    }
    // Set before the first spawn so that every run inherits it.
    setenv("TQX_REGISTRY", (std::string(TQX_STAGE_DIR) + "/registry.ini").c_str(), 1);
    long peakKiB = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        rusage usage{};
        if (!RunProfile(w, usage)) {
            state.SkipWithError("tqx-cli profile failed");
            return;
        }
        // The peak is the largest over all runs, while processor time is summed and later averaged
        // per iteration.
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
        cpuSeconds += usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                      usage.ru_stime.tv_usec / 1e6;
    }
    state.counters["peak_MiB"] = peakKiB / 1024.0;
    // ru_maxrss is taken as KiB; for example, 144,000 KiB × 1024 / 36,000,000 gives about 4.1
    // times the raw scan.
    state.counters["peak_per_raw"] = peakKiB * 1024.0 / kRawBytes;
    state.counters["cpu_s"] = benchmark::Counter(cpuSeconds, benchmark::Counter::kAvgIterations);
}
// Real time is used because the work runs in a child process, which this thread's processor time
// would not see.
BENCHMARK(BM_ProfileCommand16BitScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
