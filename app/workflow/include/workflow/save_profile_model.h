// The "Save Profile As" dialog as plain state and rules: the current folder
// (the colour directory at first), the file names of the installed profiles
// of this scanner and media, the typed name and description, and the OK
// rules that turn a name into a profile path ending in ".icm" and refuse to
// replace a profile of another scanner, media or kind of device.
//
// On this platform a full path is an absolute one (it begins with "/"); any
// other name, with or without folders, goes below the current folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/creation/profile_creation.h"
#include "workflow/profile_header_check.h"

namespace tqx::base {
class Operator;
}  // namespace tqx::base

namespace tqx::workflow {

// The profile keeps 36 bytes of its description and the present profile
// appends " / present" (10 bytes): a longer description would give both
// profiles the same name in every profile list.
inline constexpr size_t kDescriptionMaxBytes = 26;

// A chosen folder whose path, with its separator, reaches past 256
// characters is refused with message 2016.
inline constexpr size_t kFolderPathLimit = 256;

// The typed description cut to kDescriptionMaxBytes, never inside a UTF-8
// character.
std::string LimitDescription(const std::string& text);

// The typed name with its extension (the part of its file name from the
// last ".") replaced by ".icm": "MyScanner.old.icc" -> "MyScanner.old.icm".
std::string ProfileFileName(const std::string& typed);

// Where the named profile goes: an absolute name as it stands, any other
// below the current folder.
std::filesystem::path ProfilePath(const std::string& typed, const std::filesystem::path& currentFolder);

class SaveProfileModel {
public:
    SaveProfileModel(std::filesystem::path colourDirectory, const ProfileOwner& owner);

    const std::filesystem::path& CurrentFolder() const { return folder_; }
    const std::vector<std::string>& FileNames() const { return names_; }
    const std::string& FileNameText() const { return fileName_; }
    const std::string& DescriptionText() const { return description_; }
    bool IsNew() const { return isNew_; }

    // The list from the colour-matching library's records; both texts are
    // cleared.
    void FillFileNames(const uint8_t* records, int count);
    void FillFileNames(const std::vector<std::filesystem::path>& profiles);

    void SetFileNameText(const std::string& text) { fileName_ = text; }
    void SetDescriptionText(const std::string& text) { description_ = LimitDescription(text); }

    // The folder picker's answer. True when it became the current folder:
    // the list must then be filled again (under the wait cursor).
    bool FolderChosen(const std::string& folder, base::Operator& op);

    // OK: the answer when the dialog may close; nothing when it stays, and
    // always with a word: message 2015 or 2017, 2190 for a name the system
    // cannot look at (a file name over 255 bytes), No to 2014, or 2191 when
    // the existing file is no profile.
    std::optional<engine::SaveProfileAnswer> Ok(base::Operator& op);

private:
    void SetNames(std::vector<std::string> names);

    std::filesystem::path folder_;
    ProfileOwner owner_;
    std::vector<std::string> names_;
    std::string fileName_;
    std::string description_;
    bool isNew_ = true;
};

}  // namespace tqx::workflow
