// The exports of the simulated scanner manager. Each loaded copy (one per
// driver edition) keeps its own simulator, configured from devices.ini
// beside it or from the file named by TQX_SCANHOST_CONFIG.
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "scanhost_protocol.h"
#include "simulator.h"

#define SCANHOST_EXPORT extern "C" __attribute__((visibility("default")))

namespace scanhost {
namespace {

std::filesystem::path LibraryFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) && info.dli_fname)
        return std::filesystem::path(info.dli_fname).parent_path();
    return std::filesystem::current_path();
}

SimConfig LoadConfiguration() {
    std::filesystem::path folder = LibraryFolder();
    const char* override = std::getenv("TQX_SCANHOST_CONFIG");
    std::filesystem::path file = override && *override ? std::filesystem::path(override) : folder / "devices.ini";
    SimConfig config = LoadSimConfig(file);
    if (config.q60Folder.empty()) config.q60Folder = folder / ".." / ".." / "TQX" / "Q60";
    else if (config.q60Folder.is_relative()) config.q60Folder = file.parent_path() / config.q60Folder;
    return config;
}

std::unique_ptr<Simulator>& Instance() {
    static std::unique_ptr<Simulator> simulator;
    if (!simulator) simulator = std::make_unique<Simulator>(LoadConfiguration());
    return simulator;
}

}  // namespace
}  // namespace scanhost

SCANHOST_EXPORT int32_t ScannerCall(void* /*instance*/, void* /*owner*/, void* block) {
    return scanhost::Instance()->Call(static_cast<uint8_t*>(block));
}

// The probe window lets the operator re-scan the bus: here it re-reads the
// device configuration, so a test can attach or remove devices.
SCANHOST_EXPORT int32_t ShowScsiProbe(void* /*owner*/) {
    scanhost::Instance() = std::make_unique<scanhost::Simulator>(scanhost::LoadConfiguration());
    return scanhost::kNoOwnWindow;
}

// No windows of its own: the program shows what the commands report.
SCANHOST_EXPORT int32_t ShowInterfaceInfo() { return scanhost::kNoOwnWindow; }

SCANHOST_EXPORT int32_t ShowScannerInfo(void* /*owner*/) { return scanhost::kNoOwnWindow; }

SCANHOST_EXPORT int32_t GetScsiChainInfo(uint8_t* records) { return scanhost::Instance()->ChainInfo(records); }

SCANHOST_EXPORT int32_t GetScsiChainInfo2(uint8_t* records) { return scanhost::Instance()->ChainInfo2(records); }

SCANHOST_EXPORT int32_t GetErrorMsg(char* text, int32_t size) {
    scanhost::Instance()->ErrorText(text, size);
    return 1;
}
