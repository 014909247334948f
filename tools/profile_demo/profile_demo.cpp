// Builds the two profiles of one profiling run from a synthetic scanner and
// target, loading libprofgen.so as the program does, and prints how closely
// LittleCMS reproduces the target's own patches through each profile.
//
// Usage: profile_demo [libprofgen.so] ; profiles go to $TQX_COLOR_DIR, else
// the current directory.
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "profgen.h"
#include "accuracy/profile_accuracy.h"
#include "synthetic_scanner.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kDemoModel = 0x07010000;  // a model of its own family, variant 0

// One call as the program makes it: freshly sampled patches, defaults on.
bool BuildAndReport(VtxCreatInputProfileFn create, const fs::path& path, const std::string& description,
                    int32_t present) {
    const synthetic::Target sampled = synthetic::MakeTarget();
    synthetic::Target working = sampled;
    BuildOptions options{};
    options.useDefaults = 1;
    options.presentVariant = present;
    if (create(path.c_str(), working.measurements.data(), working.references.data(), working.count(), kDemoModel, 0,
               description.c_str(), options) != 1) {
        std::fprintf(stderr, "profile_demo: %s was not written\n", path.c_str());
        return false;
    }
    tqx::accuracy::ProfileAccuracy a;
    if (!tqx::accuracy::MeasureProfileAccuracy(path, sampled.measurements.data(), sampled.references.data(),
                                               sampled.count(), a)) {
        std::fprintf(stderr, "profile_demo: LittleCMS cannot use %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n  %d patches, mean dE2000 %.2f, max dE2000 %.2f\n", path.c_str(), sampled.count(), a.mean, a.max);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const char* libraryPath = argc > 1 ? argv[1] : TQX_PROFGEN_PATH;
    void* library = dlopen(libraryPath, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "profile_demo: %s\n", dlerror());
        return 1;
    }
    auto create = reinterpret_cast<VtxCreatInputProfileFn>(dlsym(library, "VtxCreatInputProfile"));
    if (!create) {
        std::fprintf(stderr, "profile_demo: VtxCreatInputProfile not exported\n");
        dlclose(library);
        return 1;
    }
    const char* colorDir = std::getenv("TQX_COLOR_DIR");
    const fs::path dir = colorDir && *colorDir ? fs::path(colorDir) : fs::current_path();
    std::error_code ec;
    fs::create_directories(dir, ec);
    const bool ok = BuildAndReport(create, dir / "Synthetic Scanner.icc", "Synthetic Scanner", 0) &&
                    BuildAndReport(create, dir / "Synthetic Scanner present.icc", "Synthetic Scanner / present", 1);
    dlclose(library);
    return ok ? 0 : 1;
}
