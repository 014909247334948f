// A private install for the application core's tests: a copy of the staged
// install with its own registry, colour directory and settings file, whose
// editions' simulated scanners and supported models a test writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli_run.h"
#include "scanhost_protocol.h"
#include "base/program_paths.h"
#include "staged_copy.h"

namespace tqx::testing {

namespace fs = std::filesystem;

class ShellInstall : public StagedCopy {
public:
    explicit ShellInstall(const std::string& tag) : StagedCopy(tag) {}

    base::ProgramPaths Paths() const {
        base::ProgramPaths paths;
        paths.programDirectory = Program();
        paths.settingsFile = Program() / base::kSettingsFileName;
        paths.colourDirectory = Root() / "icc";
        paths.registryFile = Registry();
        paths.windowsFolder = Root() / "windows";
        return paths;
    }

    fs::path Scanners(const std::string& edition) const { return Edition(edition) / "Scanners"; }

    // An edition folder of its own with a copy of Alpha's scanner manager
    // (a copy, not a link: each file is a library of its own once loaded).
    void AddEdition(const std::string& edition) const {
        fs::create_directories(Scanners(edition));
        fs::copy_file(Scanners("Alpha") / "libScanhost32.so", Scanners(edition) / "libScanhost32.so",
                      fs::copy_options::overwrite_existing);
    }

    void Devices(const std::string& edition, const std::string& ini) const {
        std::ofstream(Scanners(edition) / "devices.ini") << ini;
    }

    // A scanner file naming a supported model.
    void Supports(const std::string& edition, uint16_t code, uint16_t variant = scanhost::kAnyVariant) const {
        std::string data(scanhost::kScannerFileMagic, sizeof scanhost::kScannerFileMagic);
        data.append(reinterpret_cast<const char*>(&code), 2);
        data.append(reinterpret_cast<const char*>(&variant), 2);
        data.append("Model", 6);
        std::ofstream(Scanners(edition) / ("test_" + std::to_string(code) + "_" + std::to_string(variant) + ".bin"),
                      std::ios::binary)
            << data;
    }

    void WriteSettings(const std::string& text) const { std::ofstream(Paths().settingsFile) << text; }
    std::string Settings() const { return SlurpFile(Paths().settingsFile); }
    bool HasSettings() const { return fs::exists(Paths().settingsFile); }
};

}  // namespace tqx::testing
