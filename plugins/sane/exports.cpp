// The exports of the scanner manager over SANE: the same entry points as
// every scanner manager, so the scanner object drives it unchanged. SANE
// finds its backends through its own configuration (SANE_CONFIG_DIR, else
// the system's), never through the program.
#include <cstdint>
#include <memory>

#include "sane_manager.h"
#include "scanhost_protocol.h"

#define SCANHOST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

scanhost::sane::SaneManager& Manager() {
    static scanhost::sane::SaneManager manager;
    return manager;
}

}  // namespace

SCANHOST_EXPORT int32_t ScannerCall(void* /*instance*/, void* /*owner*/, void* block) {
    return Manager().Call(static_cast<uint8_t*>(block));
}

// The probe window re-scans the bus: here SANE is left and entered again, so
// devices attached since, and changes to its configuration, are found.
SCANHOST_EXPORT int32_t ShowScsiProbe(void* /*owner*/) {
    Manager().Shutdown();
    return scanhost::kNoOwnWindow;
}

// No windows of its own: the program shows what the commands report.
SCANHOST_EXPORT int32_t ShowInterfaceInfo() { return scanhost::kNoOwnWindow; }

SCANHOST_EXPORT int32_t ShowScannerInfo(void* /*owner*/) { return scanhost::kNoOwnWindow; }

SCANHOST_EXPORT int32_t GetScsiChainInfo(uint8_t* records) { return Manager().ChainInfo(records); }

SCANHOST_EXPORT int32_t GetScsiChainInfo2(uint8_t* records) { return Manager().ChainInfo2(records); }

SCANHOST_EXPORT int32_t GetErrorMsg(char* text, int32_t size) {
    Manager().ErrorText(text, size);
    return 1;
}
