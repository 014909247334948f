/*
 * Turns the result of scanner enumeration into an operator message and reports whether a scanner
 * ended up open.
 */
#include "scanner/enumeration_report.h"

#include "scanner/cscan.h"
#include "base/operator.h"
#include "base/string_table.h"

namespace tqx {

int EnumerationMessage(int result) {
    switch (result) {
        case kNoScanners: return msg::kNoScanners;
        case kOnlyUnsupported: return msg::kScannersUnsupported;
        case kHolderMissing: return msg::kSlideHolderNotReady;
        case kScannerOpenSomeUnsupported: return msg::kSomeScannersUnsupported;
        default: return 0;
    }
}

bool ReportEnumeration(int result, Operator& op) {
    // Results without a message map to ID 0 and show nothing.
    if (int id = EnumerationMessage(result)) op.ShowMessage(id);
    // kScannerOpenSomeUnsupported both shows its warning and counts as an open scanner.
    return result == kScannerOpen || result == kScannerOpenSomeUnsupported;
}

}  // namespace tqx
