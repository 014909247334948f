/*
 * Stages two output files under temporary names and then moves them onto their final paths.
 * Reserve creates an empty temporary file in each target's folder, the caller writes into those,
 * and Commit renames the present file into place first and the main file second. Each temporary
 * path is cleared once it has been renamed, so the destructor deletes only the files that never
 * reached their targets.
 */
#include "engine/profile_pair.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

namespace tqx {
namespace {

namespace fs = std::filesystem;

// Creates a new empty file under a fresh short name in folder.
fs::path ReserveName(const fs::path& folder, std::string& error) {
    std::random_device entropy;
    // Up to 16 random names are tried. O_EXCL makes the open fail with EEXIST when a name is
    // already taken, and only that error leads to another attempt.
    for (int attempt = 0; attempt < 16; ++attempt) {
        char name[32];
        // The name is ".tqx-" plus eight hex digits, so a draw of 42 gives ".tqx-0000002a.tmp".
        // The leading dot keeps it out of plain directory listings.
        std::snprintf(name, sizeof name, ".tqx-%08x.tmp", static_cast<unsigned>(entropy()));
        fs::path candidate = folder / name;
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        if (errno != EEXIST) break;
    }
    // After 16 collisions errno is still EEXIST, so the reason reads as "file exists".
    error = folder.string() + ": " + std::strerror(errno);
    return {};
}

void RemoveIfThere(fs::path& file) {
    // A cleared path means nothing to remove, so a second call does nothing.
    if (file.empty()) return;
    std::error_code ignored;
    fs::remove(file, ignored);
    file.clear();
}

bool RenameInto(fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        error = to.string() + ": " + ec.message();
        return false;
    }
    // The temporary no longer exists under this name, so the destructor must not try to delete it.
    from.clear();
    return true;
}

}  // namespace

ProfilePair::ProfilePair(fs::path main, fs::path present) : main_(std::move(main)), present_(std::move(present)) {}

ProfilePair::~ProfilePair() {
    RemoveIfThere(mainTemporary_);
    RemoveIfThere(presentTemporary_);
}

bool ProfilePair::Reserve(std::string& error) {
    mainTemporary_ = ReserveName(main_.parent_path(), error);
    // If this reservation fails, the second one is never attempted. If the second fails, the first
    // file stays until the destructor removes it.
    if (mainTemporary_.empty()) return false;
    presentTemporary_ = ReserveName(present_.parent_path(), error);
    return !presentTemporary_.empty();
}

bool ProfilePair::Commit(std::string& error) {
    // The && short-circuits, so the main file is renamed only after the present one is in place.
    // If the first rename fails, both temporaries are left for the destructor to delete.
    return RenameInto(presentTemporary_, present_, error) && RenameInto(mainTemporary_, main_, error);
}

}  // namespace tqx
