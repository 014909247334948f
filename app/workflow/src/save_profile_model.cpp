#include "workflow/save_profile_model.h"

#include "base/operator.h"
#include "base/string_table.h"
#include "engine/creation/profile_name.h"
#include "installed_profiles.h"

namespace tqx::workflow {
namespace {

constexpr const char* kProfileExtension = ".icm";

// What is at the path: nothing, something, or a path the system cannot
// look at (a name longer than a file name may be, a folder that may not be
// read), which is never written blindly and says why.
enum class PathState { Free, Taken, Unusable };

PathState LookAt(const std::filesystem::path& path, std::error_code& error) {
    const auto type = std::filesystem::symlink_status(path, error).type();
    if (type == std::filesystem::file_type::not_found) return PathState::Free;
    return error ? PathState::Unusable : PathState::Taken;
}

engine::SaveProfileAnswer Answer(const std::filesystem::path& path, const std::string& description, bool isNew) {
    engine::SaveProfileAnswer answer;
    answer.accepted = true;
    answer.folder = path.parent_path();
    answer.fileName = path.filename().string();
    answer.description = description;
    answer.isNew = isNew;
    return answer;
}

}  // namespace

std::string LimitDescription(const std::string& text) {
    if (text.size() <= kDescriptionMaxBytes) return text;
    size_t end = kDescriptionMaxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string ProfileFileName(const std::string& typed) {
    // Only the file name's own "." counts: a dot in a folder name such as
    // "/home/me/.local/share/icc/a" must not cut the path.
    const size_t nameStart = typed.rfind('/') == std::string::npos ? 0 : typed.rfind('/') + 1;
    const size_t dot = typed.rfind('.');
    const std::string stem = dot != std::string::npos && dot >= nameStart ? typed.substr(0, dot) : typed;
    return stem + kProfileExtension;
}

std::filesystem::path ProfilePath(const std::string& typed, const std::filesystem::path& currentFolder) {
    const std::filesystem::path name = ProfileFileName(typed);
    return name.is_absolute() ? name : currentFolder / name;
}

SaveProfileModel::SaveProfileModel(std::filesystem::path colourDirectory, const ProfileOwner& owner)
    : folder_(std::move(colourDirectory)), owner_(owner) {}

void SaveProfileModel::FillFileNames(const uint8_t* records, int count) {
    SetNames(InstalledProfileNames(records, count));
}

void SaveProfileModel::FillFileNames(const std::vector<std::filesystem::path>& profiles) {
    std::vector<std::string> paths;
    for (const std::filesystem::path& profile : profiles) paths.push_back(profile.string());
    SetNames(InstalledProfileNames(paths));
}

void SaveProfileModel::SetNames(std::vector<std::string> names) {
    names_ = std::move(names);
    fileName_.clear();
    description_.clear();
}

bool SaveProfileModel::FolderChosen(const std::string& folder, base::Operator& op) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty()) return false;
    // The folder and its separator leave the file part at position 257 or
    // later of a 256-character buffer.
    if (path.size() + 1 > kFolderPathLimit) {
        op.ShowMessage(base::msg::kFolderPathTooLong);
        return false;
    }
    folder_ = path;
    return true;
}

std::optional<engine::SaveProfileAnswer> SaveProfileModel::Ok(base::Operator& op) {
    if (description_.empty() || fileName_.empty()) {
        op.ShowMessage(base::msg::kEnterNameAndDescription);
        return std::nullopt;
    }
    if (base::Status named = engine::CheckProfileName(fileName_, true); !named) {
        op.Show(named);
        return std::nullopt;
    }
    const std::filesystem::path path = ProfilePath(fileName_, folder_);
    if (base::Status apart = engine::CheckNotPresentProfile(path, owner_.scanner, owner_.film); !apart) {
        op.Show(apart);
        return std::nullopt;
    }
    isNew_ = true;
    std::error_code error;
    switch (LookAt(path, error)) {
    case PathState::Free:
        return Answer(path, description_, isNew_);
    case PathState::Unusable:
        op.Show(base::Message(base::msg::kNameNotUsable, path.string(), error.message()));
        return std::nullopt;
    case PathState::Taken:
        break;
    }
    if (!op.AskYesNo(base::msg::kFileExistsOverwrite, path.string())) return std::nullopt;
    isNew_ = false;
    switch (CheckProfileFile(path, owner_)) {
    case HeaderVerdict::Unreadable:
        // Not to be replaced, and the operator learns why.
        op.ShowMessage(base::msg::kNotAProfile, path.string());
        return std::nullopt;
    case HeaderVerdict::OtherDevice:
        op.ShowMessage(base::msg::kFileOfOtherScanner, path.string());
        return std::nullopt;
    case HeaderVerdict::SameDevice:
        break;
    }
    return Answer(path, description_, isNew_);
}

}  // namespace tqx::workflow
