#include "creation/profile_pair.h"

#include <system_error>

#include "base/temporary_file.h"

namespace tqx {
namespace {

namespace fs = std::filesystem;

void RemoveIfThere(fs::path& file) {
    if (file.empty()) return;
    std::error_code ignored;
    fs::remove(file, ignored);
    file.clear();
}

Status RenameInto(fs::path& from, const fs::path& to) {
    Status renamed = RenameOver(from, to);
    if (renamed) from.clear();
    return renamed;
}

}  // namespace

ProfilePair::ProfilePair(fs::path main, fs::path present) : main_(std::move(main)), present_(std::move(present)) {}

ProfilePair::~ProfilePair() {
    RemoveIfThere(mainTemporary_);
    RemoveIfThere(presentTemporary_);
}

Status ProfilePair::Reserve() {
    RemoveStaleTemporaries(main_);
    RemoveStaleTemporaries(present_);
    Result<fs::path> main = ReserveTemporaryFile(main_);
    if (!main) return main.GetStatus();
    mainTemporary_ = *main;
    Result<fs::path> present = ReserveTemporaryFile(present_);
    if (!present) return present.GetStatus();
    presentTemporary_ = *present;
    return {};
}

Status ProfilePair::Commit() {
    Status present = RenameInto(presentTemporary_, present_);
    return present ? RenameInto(mainTemporary_, main_) : present;
}

}  // namespace tqx
