/*
 * Prepares a scanner for CLI commands: it reads the driver editions from the registry, loads their
 * libraries, builds a CScan over them and enumerates. A failed load reports kNoScanhost and
 * returns false before enumeration; otherwise ReportEnumeration decides the result.
 */
#include "cli/scanner_setup.h"

#include "scanner/enumeration_report.h"
#include "shell/operator.h"
#include "shell/program_paths.h"
#include "shell/registry.h"
#include "shell/string_table.h"

namespace tqx::cli {

bool SetUpScanner(Operator& op, ScannerSetup& setup) {
    setup.editions = ReadDriverEditions(Registry::Load(Registry::Locate(ProgramDirectory())));
    if (!setup.libraries.Load(setup.editions)) {
        op.ShowMessage(msg::kNoScanhost);
        return false;
    }
    setup.scanner = std::make_unique<CScan>(setup.libraries.Slots(), setup.editions.newDriverGeneration, op);
    setup.enumeration = setup.scanner->EnumerateScanners();
    return ReportEnumeration(setup.enumeration, op);
}

}  // namespace tqx::cli
