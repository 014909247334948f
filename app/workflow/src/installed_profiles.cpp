/*
 * Turns the colour-matching library's fixed-size profile records, or a list of paths, into the
 * titles the save dialog lists. RecordPath reads each record's path, ProfileTitle strips folder
 * and extension, and the vector overload sorts the titles without regard to case.
 */
#include "installed_profiles.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace tqx::workflow {

std::string RecordPath(const uint8_t* record) {
    const char* path = reinterpret_cast<const char*>(record + kProfileRecordPathOffset);
    // strnlen stops at kRecPathSize, so a path that fills its field without a terminating zero is
    // cut there rather than read into the next record.
    return std::string(path, strnlen(path, vtxcms::kRecPathSize));
}

std::string ProfileTitle(const std::string& path) {
    const size_t separator = path.find_last_of("/\\");
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    const size_t dot = name.rfind('.');
    // Only the last dot counts: "a.b.icm" gives "a.b", and a name without a dot is kept whole.
    if (dot != std::string::npos) name.resize(dot);
    return name;
}

std::vector<std::string> InstalledProfileNames(const uint8_t* records, int count) {
    std::vector<std::string> paths;
    if (!records || count <= 0) return paths;
    for (int i = 0; i < count; ++i) paths.push_back(RecordPath(records + size_t(i) * kProfileRecordSize));
    return InstalledProfileNames(paths);
}

std::vector<std::string> InstalledProfileNames(const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    for (const std::string& path : paths) names.push_back(ProfileTitle(path));
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    return names;
}

}  // namespace tqx::workflow
