/*
 * Checks a typed profile name. It refuses control characters, names that end in a folder, relative
 * paths that climb out with "..", and names that are blank once their extension is replaced.
 * Separately, it refuses the file name the present profile uses.
 */
#include "engine/creation/profile_name.h"

#include "base/string_table.h"
#include "engine/creation/profile_creation.h"

namespace tqx::engine {
namespace {

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

bool AllBlank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// Splits on '/' and tests each component. For "a/../b" the middle component matches, while "a..b"
// and "..x" do not.
bool ClimbsOut(const std::string& typed) {
    size_t start = 0;
    // The <= lets an empty final component be visited. After the last component, start becomes
    // size + 1 and the loop ends.
    while (start <= typed.size()) {
        size_t end = typed.find('/', start);
        if (end == std::string::npos) end = typed.size();
        if (typed.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

base::Status CheckProfileName(const std::string& typed, bool belowFolder) {
    for (char c : typed)
        if (IsControl(c)) return base::Message(base::msg::kProfileNameControl);
    // last is the final component, e.g. "scans/b.icm" gives "b.icm", and a name without a slash is
    // used whole.
    const size_t slash = typed.rfind('/');
    const std::string last = slash == std::string::npos ? typed : typed.substr(slash + 1);
    // "scans/" gives an empty last component and "x/.." gives "..", and both are reported as
    // folders.
    if (slash != std::string::npos && (last.empty() || last == "." || last == ".."))
        return base::Message(base::msg::kProfileNameFolder, typed);
    // Absolute names are exempt from the climb check.
    if (belowFolder && (typed.empty() || typed.front() != '/') && ClimbsOut(typed))
        return base::Message(base::msg::kProfileNameLeavesFolder, typed);
    // What stays of the name once its extension is replaced: a name of
    // nothing would be the hidden file ".icm".
    if (last == "." || last == ".." || AllBlank(last.substr(0, last.rfind('.'))))
        return base::Message(base::msg::kProfileNameBlank);
    return {};
}

base::Status CheckNotPresentProfile(const std::filesystem::path& profile, const ScannerIdentity& scanner, bool film) {
    // Only the file name is compared, so the present profile's name is refused in any folder.
    if (profile.filename() != PresentProfileName(scanner, film)) return {};
    return base::Message(base::msg::kProfileNameIsPresent, profile.filename().string());
}

}  // namespace tqx::engine
