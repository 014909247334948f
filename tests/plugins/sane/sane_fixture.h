// SANE's own test backend behind a private configuration folder (a dll.conf
// that names only it, and its test.conf), and the scanner manager over SANE
// in a driver edition folder of its own. No real device is ever asked.
#pragma once

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "scanner_fixture.h"

namespace tqx::testing {

// The test backend as the suite uses it: two devices, resolutions 50 to 1200
// in steps of 50, a scan area bounded to the millimetre's fraction, and a
// colour picture. Extra lines override these (the last one of a key wins).
inline constexpr const char* kTestBackendDefaults =
    "number_of_devices 2\n"
    "resolution_min 50.0\n"
    "resolution_max 1200.0\n"
    "resolution_quant 50.0\n"
    "geometry_quant 0.0\n"
    "test-picture \"Color pattern\"\n";

// SANE settles its configuration folder once per process, so every test of
// the process writes the same one; it goes when the process ends.
struct SaneConfigFolder {
    fs::path path = fs::temp_directory_path() / ("tqx-sane-" + std::to_string(getpid())) / "sane.d";
    ~SaneConfigFolder() { fs::remove_all(path.parent_path()); }
};

// Writes the configuration folder and points SANE_CONFIG_DIR at it; returns
// the folder. Without the backend SANE has no devices at all (the backend
// itself cannot be told to have none).
inline fs::path UseTestBackend(const std::string& extraLines = {}, bool enabled = true) {
    static SaneConfigFolder folder;
    const fs::path& config = folder.path;
    fs::create_directories(config);
    std::ofstream(config / "dll.conf") << (enabled ? "test\n" : "");
    std::ofstream(config / "test.conf") << kTestBackendDefaults << extraLines;
    setenv("SANE_CONFIG_DIR", config.c_str(), 1);
    // SANE unloads the backend at sane_exit; kept mapped, what it leaves
    // behind is still known by its module (see sane_leaks.cpp).
    static void* backend = dlopen(TQX_SANE_BACKEND_DIR "/libsane-test.so.1", RTLD_NOW | RTLD_NODELETE);
    (void)backend;
    return config;
}

// The staged edition folder of the SANE build, as the install carries it.
inline fs::path StagedSaneEdition() { return fs::path(TQX_STAGE_DIR) / "SANE"; }

// An edition folder with a copy of the SANE build and the staged scanner file
// of the generic scanner. Leave() ends SANE in the loaded copy, so the next
// copy starts it anew with its own configuration.
class SaneEdition : public Edition {
public:
    explicit SaneEdition(const fs::path& root) : Edition(root, "SANE") {
        for (const auto& entry : fs::directory_iterator(StagedSaneEdition() / "Scanners"))
            if (entry.path().extension() == ".bin")
                fs::copy_file(entry.path(), Folder() / "Scanners" / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
    }
    ~SaneEdition() { Leave(); }

    scanner::ScannerSlot Load() {
        slot_ = Edition::Load<0>();
        return slot_;
    }
    void Leave() {
        if (!slot_.Loaded()) return;
        if (auto probe = reinterpret_cast<scanhost::ShowScsiProbeFn>(slot_.lookup(scanhost::kExportShowScsiProbe)))
            probe(nullptr);
        slot_ = scanner::ScannerSlot{};
    }

private:
    scanner::ScannerSlot slot_;
};

}  // namespace tqx::testing
