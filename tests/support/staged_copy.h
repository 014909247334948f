// A private copy of the staged install for tests that write into it (the
// settings file, the calibration files): the program's directory and the two
// driver editions, with a registry at its root that names its own editions.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tqx::testing {

class StagedCopy {
public:
    explicit StagedCopy(const std::string& tag)
        : root_(std::filesystem::temp_directory_path() / ("tqx_stage_" + tag + "_" + std::to_string(getpid()))) {
        namespace fs = std::filesystem;
        fs::remove_all(root_);
        fs::copy(TQX_STAGE_DIR, root_, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        fs::remove(root_ / "TQX" / "TQX.ini");
        WriteRegistry(EditionKey("Alpha", "7.5") + EditionKey("Gamma", ""));
    }
    ~StagedCopy() { std::filesystem::remove_all(root_); }
    StagedCopy(const StagedCopy&) = delete;
    StagedCopy& operator=(const StagedCopy&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Program() const { return root_ / "TQX"; }
    std::filesystem::path Registry() const { return root_ / "registry.ini"; }
    std::filesystem::path Edition(const std::string& name) const { return root_ / ("Opticap " + name); }

    // The registry section of an edition of this copy (version empty: none).
    std::string EditionKey(const std::string& name, const std::string& version) const {
        std::string text = "[Software\\Veltrano\\Opticap " + name + "]\nInstallPath=" + Edition(name).string() + "\n";
        if (!version.empty()) text += "Version=" + version + "\n";
        return text;
    }
    void WriteRegistry(const std::string& text) const { std::ofstream(Registry()) << text; }

private:
    std::filesystem::path root_;
};

}  // namespace tqx::testing
