// The scanner-manager libraries of the driver editions, one per numbered
// slot (0 Alpha, 1 Beta, 2 Gamma, 3 Delta), and the entry points bound from
// the slot that serves the selected scanner.
#pragma once

#include <array>
#include <filesystem>
#include <functional>

#include "scanhost_protocol.h"
#include "scanner/driver_editions.h"

namespace tqx::scanner {

// Looks an entry point up by name in one loaded library; nullptr when absent.
using SymbolLookup = std::function<void*(const char* name)>;

struct ScannerSlot {
    SymbolLookup lookup;                 // empty: no library in this slot
    std::filesystem::path driverFolder;  // the edition's install folder
    bool Loaded() const { return static_cast<bool>(lookup); }
};

struct ScanhostEntryPoints {
    scanhost::ScannerCallFn scannerCall = nullptr;
    scanhost::ShowScsiProbeFn showScsiProbe = nullptr;
    scanhost::ShowInterfaceInfoFn showInterfaceInfo = nullptr;
    scanhost::ShowScannerInfoFn showScannerInfo = nullptr;
    scanhost::GetScsiChainInfoFn getScsiChainInfo = nullptr;
    scanhost::GetScsiChainInfo2Fn getScsiChainInfo2 = nullptr;  // slot 0 only
    scanhost::GetErrorMsgFn getErrorMsg = nullptr;

    // Every entry the program calls is there (GetScsiChainInfo2 aside).
    bool Complete() const;
};

// Looks the entry points up again in the slot's library. GetScsiChainInfo2
// is taken from slot 0 only. False when the slot has no library or an
// entry point is missing.
bool BindSlot(int slot, const ScannerSlot& library, ScanhostEntryPoints& entries);

using ScannerSlots = std::array<ScannerSlot, kEditionCount>;

}  // namespace tqx::scanner
