/*
 * Fills a ScanhostEntryPoints table from a loaded scanhost library by looking up each export by
 * name. The table is cleared first, so a failed bind never leaves pointers from an earlier
 * library. A bind counts as successful only when all six required entry points are present.
 */
#include "scanner/scanhost_slots.h"

namespace tqx::scanner {
namespace {

template <typename Fn>
Fn Lookup(const ScannerSlot& library, const char* name) {
    return reinterpret_cast<Fn>(library.lookup(name));
}

}  // namespace

bool ScanhostEntryPoints::Complete() const {
    // getScsiChainInfo2 is not required, because only slot 0 ever looks it up.
    return scannerCall && showScsiProbe && showInterfaceInfo && showScannerInfo && getScsiChainInfo && getErrorMsg;
}

bool BindSlot(int slot, const ScannerSlot& library, ScanhostEntryPoints& entries) {
    entries = ScanhostEntryPoints{};
    if (!library.Loaded()) return false;
    using namespace scanhost;
    entries.scannerCall = Lookup<ScannerCallFn>(library, kExportScannerCall);
    entries.showScsiProbe = Lookup<ShowScsiProbeFn>(library, kExportShowScsiProbe);
    entries.showInterfaceInfo = Lookup<ShowInterfaceInfoFn>(library, kExportShowInterfaceInfo);
    entries.showScannerInfo = Lookup<ShowScannerInfoFn>(library, kExportShowScannerInfo);
    entries.getScsiChainInfo = Lookup<GetScsiChainInfoFn>(library, kExportGetScsiChainInfo);
    entries.getErrorMsg = Lookup<GetErrorMsgFn>(library, kExportGetErrorMsg);
    // Slot 0 alone gets the long device records used for the new driver generation.
    if (slot == 0) entries.getScsiChainInfo2 = Lookup<GetScsiChainInfo2Fn>(library, kExportGetScsiChainInfo2);
    return entries.Complete();
}

}  // namespace tqx::scanner
