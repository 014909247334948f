// Opens profile files for reading their header and tag table. Every file is
// opened without blocking and checked to be a regular file before LittleCMS
// sees it, so a pipe or device that happens to carry a profile's name cannot
// hang the caller; LittleCMS reports into a context of our own that says
// nothing, so the program's own use of LittleCMS is left alone.
#pragma once

#include <lcms2.h>

#include <filesystem>
#include <memory>

namespace vtxcms {

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

class ProfileReader {
public:
    ProfileReader();
    ~ProfileReader();
    ProfileReader(const ProfileReader&) = delete;
    ProfileReader& operator=(const ProfileReader&) = delete;

    // The open profile, or empty when the file cannot be opened, is not a
    // regular file or is not a profile LittleCMS accepts.
    Profile Open(const std::filesystem::path& path) const;

private:
    cmsContext context_;
};

}  // namespace vtxcms
