// tqx-cli scanners: the scanners that enumeration finds, edition by edition.
#include <cstdio>

#include "cli_operator.h"
#include "cli_options.h"
#include "command.h"
#include "cli_start.h"
#include "scanner/cscan.h"
#include "engine/creation/scanner_identity.h"

namespace tqx::cli {
namespace {

// Declared ahead so that kScanners can hold it as its handler.
int RunScanners(const std::vector<std::string>& args);

const Command kScanners{
    "scanners", "list the attached scanners",
    "usage: tqx-cli scanners\n"
    "  Finds the driver editions in the registry ($TQX_REGISTRY, else registry.ini\n"
    "  beside the program, else /etc/tqx/registry.ini), asks each edition's scanner\n"
    "  manager for its devices and lists the supported ones; the scanner that would\n"
    "  be opened is marked with '*'. Exit status 1 when no scanner can be used.\n",
    RunScanners};

// Indexed by edition slot, 0 to kEditionCount - 1.
const char* kEditionNames[scanner::kEditionCount] = {"Alpha", "Beta", "Gamma", "Delta"};

int RunScanners(const std::vector<std::string>& args) {
    Options options;
    if (!options.Parse(kScanners, args, {})) return options.usageStatus;
    if (!options.Positionals().empty()) return UsageError(kScanners, "unexpected argument");
    CliStart start;
    // The listing shows what enumeration found even when start-up would stop.
    const base::Status bound = start.App().BindLibraries();
    start.Op().Show(bound);
    if (!bound) return kExitFailure;
    // A failure here is shown but does not stop the listing. It only clears usable, which
    // withholds the '*' and sets exit status 1.
    const base::Status found = start.App().InitialiseScanner();
    start.Op().Show(found);
    const bool usable = found.Ok();
    const scanner::DriverEditions& editions = start.App().Libraries().Editions();
    scanner::CScan* scanner = start.App().Scanner();
    // Without a scanner object there is nothing to enumerate.
    if (!scanner) return kExitFailure;
    scanner::CScan& scan = *scanner;
    // Taken before the loop, which binds each slot in turn.
    int openSlot = scan.CurrentSlot(), openDevice = scan.CurrentDevice();
    for (int slot = 0; slot < scanner::kEditionCount; ++slot) {
        // Editions not usable or whose slot will not bind are left out of the listing.
        if (!editions.usable[static_cast<size_t>(slot)] || !scan.BindScannerSlot(slot)) continue;
        std::printf("edition %s (%s)\n", kEditionNames[slot], editions.installPath[static_cast<size_t>(slot)].c_str());
        for (int d = 0; d < scanhost::kMaxDevices; ++d) {
            if (!scan.Devices(slot)[static_cast<size_t>(d)].Present()) continue;
            // '*' only when start-up found a usable scanner and this slot and device are the ones
            // it had current.
            std::printf("  %c device %d: %s  model %s\n", usable && slot == openSlot && d == openDevice ? '*' : ' ', d,
                        scan.DeviceName(d).c_str(),
                        engine::ScannerIdentity{scan.DeviceModelCode(d), scan.DeviceModelVariant(d),
                                                editions.newDriverGeneration}
                            .Text()
                            .c_str());
        }
    }
    // Model codes the enumeration found but cannot use, printed in hexadecimal.
    for (uint16_t code : scan.UnsupportedModels()) std::printf("  unsupported model %x\n", code);
    return usable ? kExitOk : kExitFailure;
}

const CommandRegistration kRegistration{kScanners};

}  // namespace
}  // namespace tqx::cli
