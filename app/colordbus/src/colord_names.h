// colord's D-Bus interface as this library uses it: the service, its
// objects' interfaces, the methods, property keys, scopes and error names.
// One place, beside nothing else, so a change of the daemon's interface is
// one edit.
#pragma once

namespace tqx::colordbus::names {

inline constexpr const char* kService = "org.freedesktop.ColorManager";
inline constexpr const char* kManagerPath = "/org/freedesktop/ColorManager";
inline constexpr const char* kManager = "org.freedesktop.ColorManager";
inline constexpr const char* kDevice = "org.freedesktop.ColorManager.Device";
inline constexpr const char* kProfile = "org.freedesktop.ColorManager.Profile";
inline constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

// Properties of devices and profiles (creation takes the same keys).
inline constexpr const char* kDeviceId = "DeviceId";
inline constexpr const char* kProfileId = "ProfileId";
inline constexpr const char* kKind = "Kind";
inline constexpr const char* kVendor = "Vendor";
inline constexpr const char* kModel = "Model";
inline constexpr const char* kSerial = "Serial";
inline constexpr const char* kColorspace = "Colorspace";
inline constexpr const char* kMode = "Mode";
inline constexpr const char* kFilename = "Filename";
inline constexpr const char* kOwner = "Owner";

inline constexpr const char* kKindScanner = "scanner";
inline constexpr const char* kColorspaceRgb = "rgb";
inline constexpr const char* kModePhysical = "physical";

// Scopes: "disk" objects are kept in colord's database; "normal" ones until
// colord stops (profiles cannot be "disk").
inline constexpr const char* kScopeDisk = "disk";
inline constexpr const char* kScopeNormal = "normal";
// A profile the user chose, rather than one colord guessed.
inline constexpr const char* kRelationHard = "hard";

// Profile ids of files: "icc-" and the MD5 of the file, as colord and the
// desktop's session helpers name them, so that every client means the same
// object by the same file.
inline constexpr const char* kProfileIdPrefix = "icc-";

inline constexpr const char* kErrorNotFound = "org.freedesktop.ColorManager.NotFound";
inline constexpr const char* kErrorAlreadyExists = "org.freedesktop.ColorManager.AlreadyExists";
inline constexpr const char* kErrorProfileAlreadyAdded = "org.freedesktop.ColorManager.Device.ProfileAlreadyAdded";

}  // namespace tqx::colordbus::names
