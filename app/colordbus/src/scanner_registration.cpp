#include "colordbus/scanner_registration.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "bus_connection.h"
#include "colord_names.h"
#include "colour_device.h"
#include "colour_profile.h"

namespace tqx::colordbus {
namespace {

namespace fs = std::filesystem;

// Far above any profile this program writes; a file larger than this is not
// one of them.
constexpr size_t kLargestProfile = size_t{64} << 20;

// The profile file open for reading and its bytes, read without moving the
// file's offset: colord reads its copy of the descriptor from the start.
class ProfileFile {
public:
    explicit ProfileFile(const fs::path& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd_ < 0 || !ReadAll()) error_ = std::strerror(errno ? errno : EIO);
    }
    ~ProfileFile() {
        if (fd_ >= 0) close(fd_);
    }
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;

    bool Ready() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    const std::string& Bytes() const { return bytes_; }
    int Descriptor() const { return fd_; }

private:
    bool ReadAll() {
        char block[65536];
        for (;;) {
            const ssize_t got = pread(fd_, block, sizeof block, static_cast<off_t>(bytes_.size()));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return got == 0;
            bytes_.append(block, static_cast<size_t>(got));
            if (bytes_.size() > kLargestProfile) {
                errno = EFBIG;
                return false;
            }
        }
    }

    int fd_;
    std::string bytes_;
    std::string error_;
};

// The profile goes onto the device (already there is as good) and becomes
// its default.
bool MakeDefault(BusConnection& bus, const std::string& device, const std::string& profile) {
    if (!bus.Call(device, names::kDevice, "AddProfile", g_variant_new("(so)", names::kRelationHard, profile.c_str()),
                  "()") &&
        !bus.FailedWith(names::kErrorProfileAlreadyAdded))
        return false;
    return bus.Call(device, names::kDevice, "MakeProfileDefault", g_variant_new("(o)", profile.c_str()), "()") !=
           nullptr;
}

}  // namespace

Registration RegisterDefaultProfile(const ScannerDevice& scanner, const fs::path& profile,
                                    std::chrono::milliseconds budget) {
    const fs::path file = fs::absolute(profile).lexically_normal();
    ProfileFile contents(file);
    if (!contents.Ready()) return {RegistrationStatus::Refused, contents.Error(), {}, false};
    BusConnection bus(budget);
    ColourDevice device;
    std::string profileObject;
    if (!bus.Open() || !ChooseColourDevice(bus, scanner, device) ||
        !RegisterProfileFile(bus, file, contents.Bytes(), contents.Descriptor(), profileObject) ||
        !MakeDefault(bus, device.path, profileObject))
        return {bus.Failure().status, bus.Failure().text, device.id, device.created};
    return {RegistrationStatus::Registered, {}, device.id, device.created};
}

}  // namespace tqx::colordbus
