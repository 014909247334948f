/*
 * Builds the list of installed input profiles for one scanner and media. The search is limited to
 * a single directory and does not descend into subdirectories. A file is kept only when its
 * extension is .icc or .icm in any case, its path fits a record, its profile opens and it matches
 * the key. Each kept file gets a fixed-size record from FillRecord. The records are sorted by path
 * and joined into one byte vector.
 */
#include "colour_directory.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <system_error>

#include "profile_file.h"
#include "profile_record.h"
#include "vtxcms.h"

namespace vtxcms {
namespace {

namespace fs = std::filesystem;

struct Found {
    std::string path;
    std::array<uint8_t, kRecordSize> record;
};

bool HasProfileExtension(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".icc" || extension == ".icm";
}

std::vector<uint8_t> Concatenate(std::vector<Found>& found) {
    // Sorting by path gives the same order whatever order the directory listing returns.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.path < b.path; });
    std::vector<uint8_t> records;
    records.reserve(found.size() * kRecordSize);
    for (const Found& f : found) records.insert(records.end(), f.record.begin(), f.record.end());
    return records;
}

}  // namespace

std::vector<uint8_t> ListInputProfiles(const fs::path& directory, const InputProfileKey& key) {
    const ProfileReader reader;
    std::vector<Found> found;
    std::error_code error;
    fs::directory_iterator entry(directory, fs::directory_options::skip_permission_denied, error);
    // A listing error ends the loop and keeps the profiles found so far; unreadable entries are
    // skipped.
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const fs::path& path = entry->path();
        std::string text = path.string();
        if (!HasProfileExtension(path) || !PathFitsRecord(text)) continue;
        const Profile profile = reader.Open(path);
        if (!profile || !IsInstalledInputProfile(profile.get(), key)) continue;
        Found& f = found.emplace_back(Found{std::move(text), {}});
        FillRecord(profile.get(), f.path, f.record.data());
    }
    return Concatenate(found);
}

}  // namespace vtxcms
