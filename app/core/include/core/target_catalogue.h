// The installed reference data files of the targets: every "*.Q60" file of
// the program's Q60/ folder, and of the user's Q60/ folder of a system
// install, named from its header and sorted into five categories by what the
// name says the target is.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tqx::core {

struct CatalogueEntry {
    std::string name;             // the display name
    std::filesystem::path path;   // the file in Q60/ (the program's or the user's)
    friend bool operator==(const CatalogueEntry&, const CatalogueEntry&) = default;
};

// The categories, numbered as the menu rules name them.
enum TargetCategory {
    kNoCategory = 0,
    kKodakReflective = 1,      // Q60R1, Q60R2
    kKodakFilmE1 = 2,          // Q60E1
    kKodakFilmE3 = 3,          // Q60E3
    kOtherReflective = 4,      // other IT8.7/2
    kOtherFilm = 5,            // other IT8.7/1
};
inline constexpr int kCategoryCount = 5;

// What the first 512 bytes of a reference file say about it.
struct TargetHeader {
    bool hasManufacturer = false;
    bool kodak = false;
    std::string manufacturer;
    std::string displayName;  // serial + " " + descriptor, or date + " " + maker
};

inline constexpr size_t kHeaderBytes = 512;
inline constexpr size_t kHeaderValueLimit = 63;
inline constexpr size_t kStartUpDescriptorLimit = 36;

// Names a header; descriptorLimit is 36 at start-up and 63 when the catalogue
// is built again after a model change.
TargetHeader ParseTargetHeader(std::string_view header, size_t descriptorLimit);

// The category a display name asks for (first match wins). Names of the
// generic makers (LaserSoft, Wolf Faust) answer kNoCategory with generic set:
// their files decide by their lines.
struct CategoryTest {
    TargetCategory category = kNoCategory;
    bool generic = false;
    bool wolfFaust = false;
};
CategoryTest TestCategory(std::string_view displayName, bool reflective);

// Inserts keeping the names in descending byte order; an equal name goes
// after those already there.
void InsertOrdered(std::vector<CatalogueEntry>& list, CatalogueEntry entry);

class TargetCatalogue {
public:
    struct BuildContext {
        std::filesystem::path dataDirectory;  // whose Q60/ is scanned
        bool reflective = true;               // the media at the time of the build
        bool smallTransparencyArea = false;
        bool atStartUp = true;                // the descriptor limit: 36, else 63
        // A second folder of reference files, listed by the same rules (the
        // user's, when the program's cannot take the files the user adds).
        std::filesystem::path userReferenceFolder;
    };

    // Empties the categories and scans Q60/, then the user's folder.
    // Unreadable files are skipped.
    void Build(const BuildContext& context);

    const std::vector<CatalogueEntry>& Category(int category) const;

    // The groups of the Type menu for a media, in menu order; a separator
    // goes between them when the second is not empty.
    struct Groups {
        std::vector<CatalogueEntry> first;
        std::vector<CatalogueEntry> second;
    };
    Groups ForMedia(bool reflective, bool smallTransparencyArea) const;

private:
    void Add(const std::filesystem::path& file, const BuildContext& context);

    std::array<std::vector<CatalogueEntry>, kCategoryCount> categories_;
};

// Files larger than this are not read line by line for their category.
inline constexpr std::uintmax_t kMaxCatalogueFileBytes = 16u << 20;

}  // namespace tqx::core
