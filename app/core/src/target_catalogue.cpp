#include "core/target_catalogue.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "base/program_paths.h"
#include "engine/reference/reference_data.h"

namespace tqx::core {
namespace {

namespace fs = std::filesystem;

constexpr size_t kExtensionLength = 4;  // ".Q60"

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The text between the first two double quotes after keyword, cut to limit.
std::string QuotedAfter(std::string_view header, std::string_view keyword, size_t limit) {
    size_t at = header.find(keyword);
    if (at == std::string_view::npos) return {};
    size_t open = header.find('"', at + keyword.size());
    if (open == std::string_view::npos) return {};
    size_t close = header.find('"', open + 1);
    if (close == std::string_view::npos) return {};
    return std::string(header.substr(open + 1, std::min(close - open - 1, limit)));
}

// The eight spellings of a Kodak lot code: Q60 or Q-60, either case of the
// Q and of the letter, followed by the digit.
bool NamesKodakLot(std::string_view name, char letter, char digit) {
    for (const char* q : {"Q60", "q60", "Q-60", "q-60"})
        for (char l : {static_cast<char>(std::toupper(letter)), static_cast<char>(std::tolower(letter))}) {
            std::string form = std::string(q) + l + digit;
            if (Contains(name, form)) return true;
        }
    return false;
}

std::string ReadHead(const fs::path& file, bool& opened) {
    std::ifstream in(file, std::ios::binary);
    opened = static_cast<bool>(in);
    if (!opened) return {};
    std::string head(kHeaderBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    // The header is text: it ends at the first NUL byte.
    head.resize(std::min(head.size(), head.find('\0')));
    return head;
}

// A generic maker's file names its kind in a line: "IT8.7/2" (tested first on
// each line) or "IT8.7/1". kNoCategory when no line decides, also when the
// file cannot be opened or is too large to read by lines (its name decides
// then); firstLineRead tells an opened file without a first line apart.
TargetCategory CategoryFromLines(const fs::path& file, bool& firstLineRead) {
    firstLineRead = true;
    std::error_code ec;
    if (fs::file_size(file, ec) > kMaxCatalogueFileBytes || ec) return kNoCategory;
    std::ifstream in(file, std::ios::binary);
    if (!in) return kNoCategory;
    firstLineRead = false;
    std::string line;
    while (std::getline(in, line)) {
        firstLineRead = true;
        std::string upper = Upper(line);
        if (Contains(upper, "IT8.7/2")) return kOtherReflective;
        if (Contains(upper, "IT8.7/1")) return kOtherFilm;
    }
    return kNoCategory;
}

bool HasQ60Extension(const fs::path& file) {
    std::string extension = Upper(file.extension().string());
    return extension == ".Q60";
}

// The "*.Q60" files of a folder. The search order only matters among equal
// names; a sorted one makes it the same on every machine.
std::vector<fs::path> ReferenceFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && HasQ60Extension(it->path())) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

TargetHeader ParseTargetHeader(std::string_view header, size_t descriptorLimit) {
    TargetHeader result;
    header = header.substr(0, std::min(header.size(), kHeaderBytes));
    if (!Contains(header, "MANUFACTURER")) return result;
    result.hasManufacturer = true;
    result.manufacturer = QuotedAfter(header, "MANUFACTURER", kHeaderValueLimit);
    // The same answer the profile's patch layout takes from the file.
    result.kodak = engine::NamesKodakMaker(header);
    if (result.kodak) {
        std::string descriptor = QuotedAfter(header, "DESCRIPTOR", descriptorLimit);
        std::string serial = QuotedAfter(header, "SERIAL", kHeaderValueLimit);
        result.displayName = serial + " " + descriptor;
    } else {
        result.displayName = QuotedAfter(header, "PROD_DATE", kHeaderValueLimit) + " " + result.manufacturer;
    }
    return result;
}

CategoryTest TestCategory(std::string_view name, bool reflective) {
    CategoryTest test;
    if (NamesKodakLot(name, 'R', '1') || NamesKodakLot(name, 'R', '2')) test.category = kKodakReflective;
    else if (NamesKodakLot(name, 'E', '1')) test.category = kKodakFilmE1;
    else if (NamesKodakLot(name, 'E', '3')) test.category = kKodakFilmE3;
    if (test.category != kNoCategory) return test;
    const std::string upper = Upper(name);
    if (Contains(upper, "LASERSOFT")) {
        test.generic = true;
    } else if (Contains(upper, "WOLF FAUST")) {
        test.generic = true;
        test.wolfFaust = true;
    } else if (Contains(upper, "IT8.7/2")) {
        test.category = kOtherReflective;
    } else if (Contains(upper, "IT8.7/1")) {
        test.category = kOtherFilm;
    } else {
        test.category = reflective ? kOtherReflective : kOtherFilm;
    }
    return test;
}

void InsertOrdered(std::vector<CatalogueEntry>& list, CatalogueEntry entry) {
    auto lower = std::find_if(list.begin(), list.end(), [&](const CatalogueEntry& e) { return e.name < entry.name; });
    list.insert(lower, std::move(entry));
}

void TargetCatalogue::Add(const fs::path& file, const BuildContext& context) {
    bool opened = false;
    const std::string head = ReadHead(file, opened);
    if (!opened) return;
    const size_t limit = context.atStartUp ? kStartUpDescriptorLimit : kHeaderValueLimit;
    TargetHeader header = ParseTargetHeader(head, limit);
    // A file that names no maker is listed under its own file name.
    std::string name = header.hasManufacturer ? header.displayName : file.filename().string();
    CategoryTest test = TestCategory(name, context.reflective);
    TargetCategory category = test.category;
    if (test.generic) {
        const std::string fileName = file.filename().string();
        const std::string base = fileName.substr(0, fileName.size() - std::min(fileName.size(), kExtensionLength));
        name = base + (test.wolfFaust ? " - " : " -") + name;
        if (context.smallTransparencyArea && !Contains(base, "E0")) return;
        bool firstLineRead = false;
        category = CategoryFromLines(file, firstLineRead);
        if (!firstLineRead) return;
        if (category == kNoCategory) category = Contains(base, "R") ? kOtherReflective : kOtherFilm;
    }
    InsertOrdered(categories_[static_cast<size_t>(category - 1)], {name, file});
}

void TargetCatalogue::Build(const BuildContext& context) {
    for (auto& list : categories_) list.clear();
    for (const fs::path& file : ReferenceFiles(context.dataDirectory / base::kReferenceFolderName)) Add(file, context);
    if (context.userReferenceFolder.empty()) return;
    for (const fs::path& file : ReferenceFiles(context.userReferenceFolder)) Add(file, context);
}

const std::vector<CatalogueEntry>& TargetCatalogue::Category(int category) const {
    static const std::vector<CatalogueEntry> kNone;
    if (category < 1 || category > kCategoryCount) return kNone;
    return categories_[static_cast<size_t>(category - 1)];
}

TargetCatalogue::Groups TargetCatalogue::ForMedia(bool reflective, bool smallTransparencyArea) const {
    Groups groups;
    if (reflective) {
        groups.first = Category(kKodakReflective);
        groups.second = Category(kOtherReflective);
        return groups;
    }
    if (!smallTransparencyArea) groups.first = Category(kKodakFilmE1);
    const auto& e3 = Category(kKodakFilmE3);
    groups.first.insert(groups.first.end(), e3.begin(), e3.end());
    groups.second = Category(kOtherFilm);
    return groups;
}

}  // namespace tqx::core
