// Whether a reference file's data section lists the patches its layout
// expects, in the order every reader relies on. The readers pair the n-th
// entry with the n-th grid position; a file that names other positions, or
// more of them, would be profiled with its references against the wrong
// patches.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "reference/it8_file.h"
#include "engine/reference/reference_data.h"

namespace tqx {
namespace {

constexpr std::uintmax_t kMaxReferenceFileBytes = 16u << 20;
constexpr std::string_view kBeginData = "BEGIN_DATA";
constexpr std::string_view kFormatSuffix = "_FORMAT";

std::string ReadWhole(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxReferenceFileBytes) return {};
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

// The first word of every line between BEGIN_DATA and END_DATA.
std::vector<std::string> DataNames(std::string_view text) {
    size_t at = 0;
    for (;;) {
        at = text.find(kBeginData, at);
        if (at == std::string_view::npos) return {};
        at += kBeginData.size();
        if (text.substr(at, kFormatSuffix.size()) != kFormatSuffix) break;
    }
    std::vector<std::string> names;
    while (at < text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos) continue;
        line.remove_prefix(first);
        const std::string_view word = line.substr(0, line.find_first_of(" \t\r"));
        if (word.substr(0, it8::kEndData.size()) == it8::kEndData) return names;
        names.emplace_back(word);
    }
    return {};  // no END_DATA: not a data section the readers accept
}

std::string PositionName(const GridPosition& p) {
    std::string name(1, static_cast<char>('A' + p.row - 1));
    return name.append(std::to_string(p.column));
}

bool SameName(std::string name, const std::string& expected) {
    name = NormaliseSampleName(name);
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name == expected;
}

}  // namespace

bool MatchesPatchLayout(const std::string& path, int entryCount, bool kodakTarget) {
    const PatchLayout layout = PatchLayout::For(entryCount, kodakTarget);
    const std::vector<std::string> names = DataNames(ReadWhole(path));
    if (entryCount != layout.PatchCount() || static_cast<int>(names.size()) != entryCount) return false;
    const std::vector<GridPosition> positions = layout.GridPositions();
    for (size_t i = 0; i < positions.size(); ++i)
        if (!SameName(names[i], PositionName(positions[i]))) return false;
    return true;
}

}  // namespace tqx
