/*
 * Stages the main and present profile files under temporary names in their own folders and renames
 * them into place at the end. Each temporary path is cleared once renamed, so the destructor
 * deletes only leftovers.
 */
#include "creation/profile_pair.h"

#include <system_error>

#include "base/temporary_file.h"

namespace tqx::engine {
namespace {

namespace fs = std::filesystem;

void RemoveIfThere(fs::path& file) {
    if (file.empty()) return;
    std::error_code ignored;
    fs::remove(file, ignored);
    file.clear();
}

base::Status RenameInto(fs::path& from, const fs::path& to) {
    base::Status renamed = base::RenameOver(from, to);
    // The source path is cleared only on success, so a failed rename leaves the file for the
    // destructor.
    if (renamed) from.clear();
    return renamed;
}

}  // namespace

ProfilePair::ProfilePair(fs::path main, fs::path present) : main_(std::move(main)), present_(std::move(present)) {}

ProfilePair::~ProfilePair() {
    RemoveIfThere(mainTemporary_);
    RemoveIfThere(presentTemporary_);
}

base::Status ProfilePair::Reserve() {
    // Called for both targets before either reservation is made.
    base::RemoveStaleTemporaries(main_);
    base::RemoveStaleTemporaries(present_);
    base::Result<fs::path> main = base::ReserveTemporaryFile(main_);
    if (!main) return main.GetStatus();
    mainTemporary_ = *main;
    base::Result<fs::path> present = base::ReserveTemporaryFile(present_);
    // On this failure the main temporary is already reserved, and the destructor removes it.
    if (!present) return present.GetStatus();
    presentTemporary_ = *present;
    return {};
}

base::Status ProfilePair::Commit() {
    base::Status present = RenameInto(presentTemporary_, present_);
    // The main file is renamed only after the present one succeeds. Otherwise the present rename's
    // failure is returned unchanged.
    return present ? RenameInto(mainTemporary_, main_) : present;
}

}  // namespace tqx::engine
