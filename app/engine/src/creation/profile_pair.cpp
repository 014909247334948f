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

bool RenameInto(fs::path& from, const fs::path& to, std::string& error) {
    if (!RenameOver(from, to, error)) return false;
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
    mainTemporary_ = ReserveTemporaryFile(main_.parent_path(), error);
    if (mainTemporary_.empty()) return false;
    presentTemporary_ = ReserveTemporaryFile(present_.parent_path(), error);
    return !presentTemporary_.empty();
}

bool ProfilePair::Commit(std::string& error) {
    return RenameInto(presentTemporary_, present_, error) && RenameInto(mainTemporary_, main_, error);
}

}  // namespace tqx
