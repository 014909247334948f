// Makes a profile the default profile of a scanner in colord, the system's
// colour daemon, over the system bus. The scanner's colour device is the one
// colord already has for it (colord's SANE helper makes one for each SANE
// scanner it sees, its serial SANE's device name), else one of our own that
// colord keeps in its database across runs.
//
// Every step on the bus shares one time budget: a bus or a daemon that does
// not answer costs at most that long. Nothing here needs a main loop, so any
// thread may call it; the desktop program calls it on its worker thread.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace tqx::colordbus {

struct ScannerDevice {
    std::string id;        // the id of our own device for the scanner
    std::string vendor;
    std::string model;
    std::string saneName;  // SANE's device name; empty when SANE does not drive it
};

enum class RegistrationStatus {
    Registered,   // the profile is the device's default
    Unreachable,  // no system bus, or no colord on it
    Refused,      // colord answered with an error
    TimedOut,     // the budget ran out
};

struct Registration {
    RegistrationStatus status = RegistrationStatus::Unreachable;
    std::string detail;    // the bus's or colord's own words when not registered
    std::string deviceId;  // the device whose default the profile became
    bool deviceCreated = false;
};

inline constexpr std::chrono::milliseconds kRegistrationBudget{10000};

Registration RegisterDefaultProfile(const ScannerDevice& scanner, const std::filesystem::path& profile,
                                    std::chrono::milliseconds budget = kRegistrationBudget);

}  // namespace tqx::colordbus
