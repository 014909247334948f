// Builds the two profiles of one profiling run from a synthetic scanner and
// target, loading libprofgen.so as the program does, and prints how closely
// LittleCMS reproduces the target's own patches through each profile.
//
// Usage: profile_demo [libprofgen.so] ; profiles go to $TQX_COLOR_DIR, else
// the current directory.
#include <dlfcn.h>
#include <lcms2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "profgen.h"
#include "synthetic_scanner.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kDemoModel = 0x07010000;  // a model of its own family, variant 0

struct Accuracy {
    double mean = 0.0;
    double max = 0.0;
};

bool Measure(const fs::path& path, const synthetic::Target& target, Accuracy& out) {
    cmsHPROFILE device = cmsOpenProfileFromFile(path.c_str(), "r");
    if (!device) return false;
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM t = cmsCreateTransform(device, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_PERCEPTUAL, 0);
    if (t) {
        out = {};
        for (int p = 0; p < target.count(); ++p) {
            const auto& m = target.measurements[p];
            const auto& r = target.references[p];
            const double rgb[3] = {m.R / 255.0, m.G / 255.0, m.B / 255.0};
            cmsCIELab got;
            cmsDoTransform(t, rgb, &got, 1);
            const cmsCIELab want{r.L, r.a, r.b};
            const double de = cmsCIE2000DeltaE(&got, &want, 1, 1, 1);
            out.mean += de;
            out.max = std::max(out.max, de);
        }
        out.mean /= target.count();
        cmsDeleteTransform(t);
    }
    cmsCloseProfile(lab);
    cmsCloseProfile(device);
    return t != nullptr;
}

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
    Accuracy a;
    if (!Measure(path, sampled, a)) {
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
