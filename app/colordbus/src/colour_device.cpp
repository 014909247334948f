/*
 * Picks the colord device that the scanner's profile is attached to. For a scanner with a SANE
 * name, ChooseColourDevice first lists colord's scanner devices and reads each one's properties,
 * looking for the one the SANE helper made. Only if none matches does it look up a device by the
 * scanner's own id, and it creates one with disk scope when colord has none. Every step runs over
 * the one BusConnection, so a false return leaves the reason in its failure, and created tells
 * whether this run made the device.
 */
#include "colour_device.h"

#include "colord_names.h"
#include "device_match.h"

namespace tqx::colordbus {
namespace {

bool ReadDevice(BusConnection& bus, const std::string& path, DeviceProperties& device) {
    // GetAll returns one dictionary in a tuple, and child 0 is that dictionary.
    Variant reply = bus.Call(path, names::kProperties, "GetAll", g_variant_new("(s)", names::kDevice), "(a{sv})");
    if (!reply) return false;
    Variant properties(g_variant_get_child_value(reply.get(), 0));
    // A property the device lacks becomes an empty string.
    device = {StringProperty(properties.get(), names::kDeviceId), StringProperty(properties.get(), names::kVendor),
              StringProperty(properties.get(), names::kModel), StringProperty(properties.get(), names::kSerial)};
    return true;
}

// The helper's device for a SANE scanner; path stays empty when colord has none.
bool FindHelperDevice(BusConnection& bus, const ScannerDevice& scanner, ColourDevice& found) {
    Variant reply = bus.Call(names::kManagerPath, names::kManager, "GetDevicesByKind",
                             g_variant_new("(s)", names::kKindScanner), "(ao)");
    if (!reply) return false;
    GVariantIter* paths = nullptr;
    // The iterator that g_variant_get makes is a new one, freed after the loop.
    g_variant_get(reply.get(), "(ao)", &paths);
    const gchar* path = nullptr;
    bool ok = true;
    // The loop ends at the first match, at a failure that is not Refused, or when the list runs
    // out.
    while (ok && found.path.empty() && g_variant_iter_next(paths, "&o", &path)) {
        DeviceProperties device;
        // A Refused read (colord answered with an error, such as for a device removed since the
        // listing) skips that device. A timeout or lost bus ends the search with false.
        if (ReadDevice(bus, path, device)) {
            // created stays false because the helper's device is not ours.
            if (IsSaneHelperDevice(device, scanner)) found = {path, device.id, false};
        } else {
            // A device that went away meanwhile is no reason to stop.
            ok = bus.Failure().status == RegistrationStatus::Refused;
        }
    }
    g_variant_iter_free(paths);
    return ok;
}

// Our device's path; empty when colord has none of that id.
bool FindDeviceById(BusConnection& bus, const std::string& id, std::string& path) {
    Variant reply =
        bus.Call(names::kManagerPath, names::kManager, "FindDeviceById", g_variant_new("(s)", id.c_str()), "(o)");
    if (reply) {
        const gchar* found = nullptr;
        g_variant_get(reply.get(), "(&o)", &found);
        // The "&o" string points into reply and is copied while reply is still alive.
        path = found;
    }
    // NotFound counts as success with path left untouched, and callers pass it empty.
    return reply || bus.FailedWith(names::kErrorNotFound);
}

bool CreateDevice(BusConnection& bus, const ScannerDevice& scanner, std::string& path) {
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{ss}"));
    g_variant_builder_add(&properties, "{ss}", names::kKind, names::kKindScanner);
    g_variant_builder_add(&properties, "{ss}", names::kMode, names::kModePhysical);
    g_variant_builder_add(&properties, "{ss}", names::kColorspace, names::kColorspaceRgb);
    g_variant_builder_add(&properties, "{ss}", names::kVendor, scanner.vendor.c_str());
    g_variant_builder_add(&properties, "{ss}", names::kModel, scanner.model.c_str());
    // The serial is the SANE name, as the helper writes it.
    if (!scanner.saneName.empty()) g_variant_builder_add(&properties, "{ss}", names::kSerial, scanner.saneName.c_str());
    // Disk scope makes colord keep the device in its database.
    Variant reply = bus.Call(names::kManagerPath, names::kManager, "CreateDevice",
                             g_variant_new("(ss@a{ss})", scanner.id.c_str(), names::kScopeDisk,
                                           g_variant_builder_end(&properties)),
                             "(o)");
    if (!reply) return false;
    const gchar* created = nullptr;
    g_variant_get(reply.get(), "(&o)", &created);
    path = created;
    return true;
}

bool FindOrCreateOwnDevice(BusConnection& bus, const ScannerDevice& scanner, ColourDevice& device) {
    // Resets path and created, so the lookups below start from an empty path.
    device = {{}, scanner.id, false};
    if (!FindDeviceById(bus, scanner.id, device.path)) return false;
    if (!device.path.empty()) return true;
    if (CreateDevice(bus, scanner, device.path)) {
        device.created = true;
        return true;
    }
    // Another run of ours made it in the meantime.
    return bus.FailedWith(names::kErrorAlreadyExists) && FindDeviceById(bus, scanner.id, device.path) &&
           !device.path.empty();
}

}  // namespace

bool ChooseColourDevice(BusConnection& bus, const ScannerDevice& scanner, ColourDevice& device) {
    device = {};
    // Without a SANE name the helper search is skipped. A failed search returns false without
    // falling back to our own device.
    if (!scanner.saneName.empty() && !FindHelperDevice(bus, scanner, device)) return false;
    // A non-empty path here means the helper's device was found.
    return !device.path.empty() || FindOrCreateOwnDevice(bus, scanner, device);
}

}  // namespace tqx::colordbus
