/*
 * Builds the information reports shown about scanners. DescribeSelectedScanner reads the selected
 * device's record and capabilities from the scanner object into a name and a list of labelled
 * facts. DescribeModelMenu does this for each Model menu entry by selecting each one on the
 * scanner in turn, then restores the session's own selection.
 */
#include "core/scanner_report.h"

#include "base/decimal_text.h"
#include "base/string_table.h"
#include "core/colord_registration.h"
#include "core/session.h"
#include "scanner/cscan.h"

namespace tqx::core {
namespace {

constexpr double kUnitsPerInch = 1000.0;  // the bed is in thousandths of an inch

// For example, 8500 units are 8.5 inches, formatted with two decimals.
std::string Inches(uint16_t units) { return base::Fixed(units / kUnitsPerInch, 2); }

std::string Resolutions(const scanner::CScan& scanner) {
    std::string list;
    // For example, "300, 600, 1200". With the any-resolution flag set, the list is placed inside
    // that message's text.
    for (uint16_t dpi : scanner.Resolutions()) list += (list.empty() ? "" : ", ") + std::to_string(dpi);
    if ((scanner.CapabilityFlags() & scanhost::kFlagAnyResolution) != 0)
        list = base::FormatMessage(base::ui::kInfoAnyResolution, list);
    return list;
}

std::string Lamp(scanner::CScan& scanner) {
    return base::StringOrEmpty(scanner.ReadLampStatus().lampControl ? base::ui::kInfoLampControlled
                                                                    : base::ui::kInfoNoLampControl);
}

engine::ScannerIdentity IdentityOf(const scanner::CScan& scanner) {
    engine::ScannerIdentity identity;
    identity.newDriverGeneration = scanner.NewDriverGeneration();
    identity.modelCode = scanner.ModelCode();
    // The variant counts only for the new driver generation and is 0 otherwise.
    identity.modelVariant = identity.newDriverGeneration ? scanner.ModelVariant() : uint16_t{0};
    return identity;
}

}  // namespace

ScannerReport DescribeSelectedScanner(scanner::CScan& scanner) {
    const ProfiledScanner device = SelectedScanner(scanner, IdentityOf(scanner));
    const std::string unknown = base::StringOrEmpty(base::quality::kUnknown);
    ScannerReport report;
    report.name = device.name;
    // An empty vendor or system name is shown as the "unknown" text.
    report.facts = {
        {base::ui::kInfoVendor, device.vendor.empty() ? unknown : device.vendor},
        {base::ui::kInfoSystemName, device.systemName.empty() ? unknown : device.systemName},
        {base::ui::kInfoModel, device.identity.Text()},
        {base::ui::kInfoBed,
         base::FormatMessage(base::ui::kInfoInches, Inches(scanner.BedWidth()) + " x " + Inches(scanner.BedHeight()))},
        {base::ui::kInfoResolutions, Resolutions(scanner)},
        {base::ui::kInfoDepth, base::FormatMessage(base::ui::kInfoBits, std::to_string(scanner.bitsPerChannel()))},
        {base::ui::kInfoFilmUnit,
         base::StringOrEmpty(scanner.SupportsTransparency() ? base::ui::kInfoYes : base::ui::kInfoNo)},
        {base::ui::kInfoLamp, Lamp(scanner)},
    };
    return report;
}

std::vector<ScannerReport> DescribeModelMenu(Session& session, scanner::CScan& scanner) {
    std::vector<ScannerReport> reports;
    // Returns an empty list when no scanner is in use.
    if (!session.ScannerInUse()) return reports;
    ScannerChoices& choices = session.Choices();
    for (const ModelEntry& entry : choices.Models()) {
        // Entries that cannot be selected are left out. Each report is named by the menu caption,
        // which carries the dpi for two-mode entries.
        if (!choices.SelectEntry(entry, scanner)) continue;
        reports.push_back(DescribeSelectedScanner(scanner));
        reports.back().name = entry.caption;
    }
    // SelectEntry changed the scanner's selection and the choices' model code, so the session's
    // current entry is selected again.
    session.ReselectScanner();
    return reports;
}

}  // namespace tqx::core
