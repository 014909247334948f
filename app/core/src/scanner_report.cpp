#include "core/scanner_report.h"

#include "base/decimal_text.h"
#include "base/string_table.h"
#include "core/colord_registration.h"
#include "core/session.h"
#include "scanner/cscan.h"

namespace tqx {
namespace {

constexpr double kUnitsPerInch = 1000.0;  // the bed is in thousandths of an inch

std::string Inches(uint16_t units) { return Fixed(units / kUnitsPerInch, 2); }

std::string Resolutions(const CScan& scanner) {
    std::string list;
    for (uint16_t dpi : scanner.Resolutions()) list += (list.empty() ? "" : ", ") + std::to_string(dpi);
    if ((scanner.CapabilityFlags() & scanhost::kFlagAnyResolution) != 0)
        list = FormatMessage(ui::kInfoAnyResolution, list);
    return list;
}

std::string Lamp(CScan& scanner) {
    return StringOrEmpty(scanner.ReadLampStatus().lampControl ? ui::kInfoLampControlled : ui::kInfoNoLampControl);
}

ScannerIdentity IdentityOf(const CScan& scanner) {
    ScannerIdentity identity;
    identity.newDriverGeneration = scanner.NewDriverGeneration();
    identity.modelCode = scanner.ModelCode();
    identity.modelVariant = identity.newDriverGeneration ? scanner.ModelVariant() : uint16_t{0};
    return identity;
}

}  // namespace

ScannerReport DescribeSelectedScanner(CScan& scanner) {
    const ProfiledScanner device = SelectedScanner(scanner, IdentityOf(scanner));
    const std::string unknown = StringOrEmpty(quality::kUnknown);
    ScannerReport report;
    report.name = device.name;
    report.facts = {
        {ui::kInfoVendor, device.vendor.empty() ? unknown : device.vendor},
        {ui::kInfoSystemName, device.systemName.empty() ? unknown : device.systemName},
        {ui::kInfoModel, device.identity.Text()},
        {ui::kInfoBed, FormatMessage(ui::kInfoInches, Inches(scanner.BedWidth()) + " x " + Inches(scanner.BedHeight()))},
        {ui::kInfoResolutions, Resolutions(scanner)},
        {ui::kInfoDepth, FormatMessage(ui::kInfoBits, std::to_string(scanner.bitsPerChannel()))},
        {ui::kInfoFilmUnit, StringOrEmpty(scanner.SupportsTransparency() ? ui::kInfoYes : ui::kInfoNo)},
        {ui::kInfoLamp, Lamp(scanner)},
    };
    return report;
}

std::vector<ScannerReport> DescribeModelMenu(Session& session, CScan& scanner) {
    std::vector<ScannerReport> reports;
    if (!session.ScannerInUse()) return reports;
    ScannerChoices& choices = session.Choices();
    for (const ModelEntry& entry : choices.Models()) {
        if (!choices.SelectEntry(entry, scanner)) continue;
        reports.push_back(DescribeSelectedScanner(scanner));
        reports.back().name = entry.caption;
    }
    session.ReselectScanner();
    return reports;
}

}  // namespace tqx
