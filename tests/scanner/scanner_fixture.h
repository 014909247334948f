// Driver editions in a temporary folder, each with a copy of the simulated
// scanner manager, its devices.ini and its scanner files, and a lookup that
// records every command block the scanner object sends.
#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"
#include "scanhost_protocol.h"
#include "scanner/scanhost_slots.h"

namespace tqx::testing {

namespace fs = std::filesystem;

// Every ScannerCall of every slot passes through here.
struct CallLog {
    static std::vector<uint16_t>& Codes() {
        static std::vector<uint16_t> codes;
        return codes;
    }
    static std::vector<std::vector<uint8_t>>& Blocks() {
        static std::vector<std::vector<uint8_t>> blocks;
        return blocks;
    }
    static int Count(uint16_t code) {
        int n = 0;
        for (uint16_t c : Codes()) n += c == code;
        return n;
    }
    // The block as it was sent the last time with this code.
    static const std::vector<uint8_t>* Last(uint16_t code) {
        for (size_t i = Codes().size(); i-- > 0;)
            if (Codes()[i] == code) return &Blocks()[i];
        return nullptr;
    }
};

template <int Slot>
struct Recorder {
    static scanhost::ScannerCallFn& Real() {
        static scanhost::ScannerCallFn real = nullptr;
        return real;
    }
    static int32_t Call(void* instance, void* owner, void* block) {
        uint16_t code = scanhost::Get<uint16_t>(block, scanhost::kOffCode);
        CallLog::Codes().push_back(code);
        auto* bytes = static_cast<uint8_t*>(block);
        CallLog::Blocks().emplace_back(bytes, bytes + std::max<size_t>(4, scanhost::BlockSize(code)));
        return Real()(instance, owner, block);
    }
};

class Edition {
public:
    Edition(const fs::path& root, const std::string& name) : folder_(root / name) {
        fs::create_directories(folder_ / "Scanners");
        fs::copy_file(TQX_SCANHOST_PATH, folder_ / "Scanners" / "libScanhost32.so",
                      fs::copy_options::overwrite_existing);
    }
    ~Edition() {
        if (handle_) dlclose(handle_);
    }

    void Devices(const std::string& ini) {
        std::ofstream(folder_ / "Scanners" / "devices.ini")
            << ini << "\n[Paths]\nQ60=" << TQX_STAGE_DIR << "/TQX/Q60\n";
    }
    void Supports(uint16_t code, uint16_t variant = scanhost::kAnyVariant) {
        std::string data(scanhost::kScannerFileMagic, sizeof scanhost::kScannerFileMagic);
        data.append(reinterpret_cast<const char*>(&code), 2);
        data.append(reinterpret_cast<const char*>(&variant), 2);
        data.append("Model", 6);
        std::ofstream(folder_ / "Scanners" / (std::to_string(code) + "_" + std::to_string(variant) + ".bin"),
                      std::ios::binary)
            << data;
    }

    // Loads the copy; ScannerCall goes through the recorder of the slot.
    // Entry points listed in missing are not found.
    template <int Slot>
    scanner::ScannerSlot Load(std::vector<std::string> missing = {}) {
        // A fresh load, so the copy reads its configuration again.
        if (handle_) dlclose(handle_);
        handle_ = dlopen((folder_ / "Scanners" / "libScanhost32.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        Recorder<Slot>::Real() = reinterpret_cast<scanhost::ScannerCallFn>(dlsym(handle_, "ScannerCall"));
        void* handle = handle_;
        scanner::ScannerSlot slot;
        slot.driverFolder = folder_;
        slot.lookup = [handle, missing = std::move(missing)](const char* name) -> void* {
            for (const auto& m : missing)
                if (m == name) return nullptr;
            if (std::string(name) == scanhost::kExportScannerCall)
                return reinterpret_cast<void*>(&Recorder<Slot>::Call);
            return dlsym(handle, name);
        };
        return slot;
    }

    const fs::path& Folder() const { return folder_; }

private:
    fs::path folder_;
    void* handle_ = nullptr;
};

// What a search for scanners found, as the message start-up shows for it:
// its failure, the notice of unsupported scanners beside the open one, or
// kScannerOpened when a scanner opened and there is nothing to say.
inline constexpr int kScannerOpened = 0;
inline int SearchOutcome(const base::Status& found) {
    if (!found) return found.Failure().id;
    return found.Notices().empty() ? kScannerOpened : found.Notices().front().id;
}

inline fs::path FreshFolder(const std::string& tag) {
    fs::path dir = fs::temp_directory_path() / ("tqx-scan-" + std::to_string(getpid()) + "-" + tag);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace tqx::testing
