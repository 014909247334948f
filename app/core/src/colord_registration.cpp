/*
 * Builds the device description colord is given for the selected scanner and turns colord's answer
 * into a warning. SelectedScanner reads the name, system name and vendor from the scanner object's
 * device record. ColordDeviceOf splits the vendor from the model name and builds the device id.
 * RegisterWithColord sends that device and the profile through colordbus, and ColordWarning maps
 * the outcome.
 */
#include "core/colord_registration.h"

#include <cctype>
#include <cstring>

#include "base/string_table.h"
#include "scanner/cscan.h"
#include "scanner/scanner_models.h"

namespace tqx::core {
namespace {

std::string RecordText(const scanner::DeviceRecord& record, size_t offset, size_t size) {
    // The field is read from the record's long_ bytes at the given offset and stops at a zero or
    // after size bytes, whichever comes first.
    const char* text = reinterpret_cast<const char*>(record.long_.data() + offset);
    return std::string(text, strnlen(text, size));
}

// Letters, digits, '-' and '_' only: an id colord shows and a person reads.
std::string IdPart(const std::string& text) {
    std::string part;
    // Every other byte, spaces included, becomes '_'. For example, "Acme Scan 1" becomes
    // "Acme_Scan_1".
    for (unsigned char c : text) part += std::isalnum(c) || c == '-' ? static_cast<char>(c) : '_';
    return part;
}

std::string FallbackName(const engine::ScannerIdentity& identity) { return "Scanner " + identity.Text(); }

}  // namespace

ProfiledScanner SelectedScanner(const scanner::CScan& scanner, const engine::ScannerIdentity& identity) {
    ProfiledScanner profiled{identity, {}, {}, {}};
    const int device = scanner.CurrentDevice();
    // An out-of-range device or no bound slot leaves only the identity filled in.
    if (device < 0 || device >= scanhost::kMaxDevices || scanner.CurrentSlot() < 0) return profiled;
    profiled.name = scanner.DeviceName(device);
    const scanner::DeviceRecord& record = scanner.Devices(scanner.CurrentSlot())[static_cast<size_t>(device)];
    profiled.systemName = RecordText(record, scanhost::kDevRec2SystemName, scanhost::kDevRec2SystemNameSize);
    profiled.vendor = RecordText(record, scanhost::kDevRec2Vendor, scanhost::kDevRec2VendorSize);
    return profiled;
}

colordbus::ScannerDevice ColordDeviceOf(const ProfiledScanner& scanner) {
    colordbus::ScannerDevice device;
    // Only the generic scanner is SANE's: another manager's name of its
    // device is nothing colord's SANE helper knows it by.
    if (scanner.identity.modelCode == scanner::kGenericScannerModel) device.saneName = scanner.systemName;
    const std::string name = scanner.name.empty() ? FallbackName(scanner.identity) : scanner.name;
    const std::string vendorFirst = scanner.vendor + " ";
    // For example, vendor "Acme" and name "Acme Scan 1" give vendor "Acme" and model "Scan 1".
    // With a name "Scan 1", the maker's name becomes the vendor and "Scan 1" the model.
    if (!scanner.vendor.empty() && name.rfind(vendorFirst, 0) == 0) {
        device.vendor = scanner.vendor;
        device.model = name.substr(vendorFirst.size());
    } else {
        device.vendor = base::StringOrEmpty(base::ui::kMakerName);
        device.model = name;
    }
    device.id = "tqx-" + scanner.identity.Text();
    // Every generic device has the same identity text, so its vendor and model are added to give
    // different devices different ids.
    if (scanner.identity.modelCode == scanner::kGenericScannerModel)
        device.id += "-" + IdPart(device.vendor + " " + device.model);
    return device;
}

base::Message RegisterWithColord(const ProfiledScanner& scanner, const std::filesystem::path& profile) {
    return ColordWarning(colordbus::RegisterDefaultProfile(ColordDeviceOf(scanner), profile));
}

base::Message ColordWarning(const colordbus::Registration& registration) {
    using colordbus::RegistrationStatus;
    std::string reason;
    switch (registration.status) {
        // Registered gives an empty message, which callers read as "no warning".
        case RegistrationStatus::Registered:
            return {};
        case RegistrationStatus::Unreachable:
            reason = base::FormatMessage(base::msg::kColordUnreachable, registration.detail);
            break;
        case RegistrationStatus::Refused:
            reason = base::FormatMessage(base::msg::kColordRefused, registration.detail);
            break;
        case RegistrationStatus::TimedOut:
            reason = base::FormatMessage(base::msg::kColordTimedOut,
                                         std::to_string(colordbus::kRegistrationBudget.count() / 1000));
            break;
    }
    return base::Message::Warning(base::msg::kColordNotRegistered, reason);
}

}  // namespace tqx::core
