// The main and the present profile appear together or not at all: both are
// built under temporary names in their own folder (base/temporary_file.h)
// and renamed into place at the end.
#pragma once

#include <filesystem>
#include <string>

#include "base/result.h"

namespace tqx::engine {

class ProfilePair {
public:
    ProfilePair(std::filesystem::path main, std::filesystem::path present);
    // Removes whichever temporary file is still there.
    ~ProfilePair();
    ProfilePair(const ProfilePair&) = delete;
    ProfilePair& operator=(const ProfilePair&) = delete;

    // Reserves the two temporary names; a failure gives the system's
    // reason when the folder cannot take a file.
    base::Status Reserve();

    const std::filesystem::path& MainTemporary() const { return mainTemporary_; }
    const std::filesystem::path& PresentTemporary() const { return presentTemporary_; }

    // Puts both files in place, the present one first, so that the name the
    // operator chose only appears once its companion exists.
    base::Status Commit();

private:
    std::filesystem::path main_, present_;
    std::filesystem::path mainTemporary_, presentTemporary_;
};

}  // namespace tqx::engine
