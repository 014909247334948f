// The one check of a target data file before it is used: the file is read
// whole as a table (any line ends), every entry's values must be numbers,
// the entries must be the patches of the target's layout in its order,
// X, Y, Z and L*, a*, b* must agree, and the block-wise readers that feed
// the profile builder must read the same values. Whatever fails first is
// named: the entry, its line and what is wrong with it.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/decimal_text.h"
#include "base/regular_file.h"
#include "base/string_table.h"
#include "engine/reference/reference_data.h"
#include "reference/it8_data_format.h"
#include "reference/it8_entry.h"
#include "reference/it8_file.h"
#include "reference/it8_lab_agreement.h"
#include "reference/it8_table.h"

namespace tqx::engine {
namespace {

constexpr size_t kMaxReferenceFileBytes = 16u << 20;
constexpr int kCheckBits = 16;

// A string-table text with its "%s" filled in order.
std::string Fill(int id, const std::vector<std::string>& parts) {
    std::string text = base::StringOrEmpty(id);
    size_t at = 0;
    for (const std::string& part : parts) {
        at = text.find("%s", at);
        if (at == std::string::npos) break;
        text.replace(at, 2, part);
        at += part.size();
    }
    return text;
}

base::Message Refusal(int id, int reason, const std::vector<std::string>& parts) {
    return base::Message(id, {}, Fill(reason, parts));
}

bool ReadWhole(const std::string& path, std::string& text) {
    std::FILE* file = base::OpenRegularFile(path);
    if (file == nullptr) return false;
    text.resize(kMaxReferenceFileBytes + 1);
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fclose(file);
    return true;
}

// Where the name and the six values stand in a line of the data.
struct Columns {
    std::vector<size_t> names{0};
    std::array<size_t, it8::kMaxEntryValues> values{1, 2, 3, 4, 5, 6};
    size_t count = 7;
    bool exact = false;  // a named format: a line has exactly its fields

    static Columns Of(const std::vector<std::string_view>& fields) {
        Columns columns;
        std::vector<size_t> names;
        for (size_t i = 0; i < fields.size(); ++i)
            if (it8::IsNameField(fields[i])) names.push_back(i);
        for (size_t k = 0; k < it8::kMaxEntryValues; ++k) {
            const auto at = std::find(fields.begin(), fields.end(), it8::kFieldNames[k]);
            if (at == fields.end() || names.empty()) return columns;  // not named: the usual order
            columns.values[k] = static_cast<size_t>(at - fields.begin());
        }
        columns.names = names;
        columns.count = fields.size();
        columns.exact = true;
        return columns;
    }
};

// An entry of the data as the check sees it.
struct Row {
    std::string name;
    std::string line;
    it8::EntryWords values;                           // as written
    std::array<float, it8::kMaxEntryValues> numbers;  // as the readers take them
};

// A whole word that is one decimal number: "1.2.3" and "7.41x" are none.
bool ReadNumber(std::string_view word, float& value) {
    if (word.empty() || !(std::isdigit(static_cast<unsigned char>(word.front())) || word.front() == '+' ||
                          word.front() == '-' || word.front() == '.'))
        return false;
    if (word.front() == '+') word.remove_prefix(1);
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size() && std::isfinite(value);
}

// The sample name of a line: the first name column that starts as a patch
// name does, else the first.
std::string_view NameOf(const it8::DataLine& line, const Columns& columns) {
    for (size_t i : columns.names)
        if (i < line.words.size() && it8::kEntryLetters.find(line.words[i].front()) != std::string_view::npos)
            return line.words[i];
    return columns.names.front() < line.words.size() ? line.words[columns.names.front()] : line.words.front();
}

base::Result<Row> ReadRow(const it8::DataLine& line, const Columns& columns) {
    Row row{std::string(NameOf(line, columns)), std::to_string(line.line), {}, {}};
    if (line.words.front().front() == '#')
        return Refusal(base::msg::kInvalidTargetFile, base::msg::kCommentInData, {row.line});
    for (size_t i : columns.names)
        if (i < line.words.size() && line.words[i].front() == '"')
            return Refusal(base::msg::kInvalidTargetFile, base::msg::kEntryQuotedName, {row.name, row.line});
    const size_t count = line.words.size();
    if (count < columns.count || (columns.exact && count != columns.count))
        return Refusal(base::msg::kReferenceNotReadInFull, base::msg::kEntryFieldCount, {row.name, row.line});
    for (size_t k = 0; k < it8::kMaxEntryValues; ++k) {
        const std::string_view word = line.words[columns.values[k]];
        if (!ReadNumber(word, row.numbers[k]))
            return Refusal(base::msg::kReferenceNotReadInFull, base::msg::kEntryNotANumber,
                           {row.name, row.line, std::string(word)});
        row.values[k] = word;
    }
    return row;
}

// The name the layout has at position k ("A05", "GS3").
std::string ExpectedName(const std::vector<GridPosition>& grid, int k) {
    if (k >= static_cast<int>(grid.size())) return "GS" + std::to_string(k - static_cast<int>(grid.size()));
    const GridPosition& p = grid[static_cast<size_t>(k)];
    std::string name(1, static_cast<char>('A' + p.row - 1));
    if (p.column < 10) name += '0';
    return name + std::to_string(p.column);
}

bool SameName(const std::string& name, const std::vector<GridPosition>& grid, int k) {
    if (k >= static_cast<int>(grid.size())) return it8::NeutralNumber(name) == k - static_cast<int>(grid.size());
    std::string shortName = NormaliseSampleName(name);
    if (!shortName.empty()) shortName[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shortName[0])));
    const GridPosition& p = grid[static_cast<size_t>(k)];
    return shortName == std::string(1, static_cast<char>('A' + p.row - 1)) + std::to_string(p.column);
}

// The first entry that is not the patch the layout has in its place; an
// empty message when all of them are and their count is the layout's.
base::Message LayoutMismatch(const std::vector<Row>& rows, const PatchLayout& layout) {
    const std::vector<GridPosition> grid = layout.GridPositions();
    const int count = static_cast<int>(rows.size());
    for (int k = 0; k < count; ++k) {
        const Row& row = rows[static_cast<size_t>(k)];
        if (k >= layout.PatchCount())
            return Refusal(base::msg::kInvalidTargetFile, base::msg::kEntryBeyondLayout, {row.name, row.line});
        if (!SameName(row.name, grid, k))
            return Refusal(base::msg::kInvalidTargetFile, base::msg::kEntryOutOfPlace,
                           {row.name, row.line, ExpectedName(grid, k)});
    }
    if (count < layout.PatchCount())
        return Refusal(base::msg::kInvalidTargetFile, base::msg::kEntriesEndEarly, {ExpectedName(grid, count)});
    return {};
}

// The layout a file with more entries than its own layout was meant for:
// the one whose count is nearest, so that a missing or doubled entry is
// named where it is rather than where two layouts part.
PatchLayout IntendedLayout(int count, bool kodak) {
    PatchLayout best = PatchLayout::For(count, kodak);
    for (const PatchLayout candidate :
         {PatchLayout::For(kFullTargetCount, true), PatchLayout::For(kKodakTargetCount, true)}) {
        if (candidate.kind() == PatchLayout::Kind::Kodak && !kodak) continue;
        if (std::abs(candidate.PatchCount() - count) < std::abs(best.PatchCount() - count)) best = candidate;
    }
    return best;
}

base::Status CheckLayout(const std::vector<Row>& rows, bool kodak) {
    const int count = static_cast<int>(rows.size());
    const PatchLayout layout = PatchLayout::For(count, kodak);
    if (count < layout.PatchCount()) return base::Message(base::msg::kTooFewPatches);
    if (count == kKodakTargetCount && !kodak && LayoutMismatch(rows, PatchLayout::For(count, true)).Empty())
        return Refusal(base::msg::kInvalidTargetFile, base::msg::kKodakCountOtherMaker, {std::to_string(count)});
    const base::Message mismatch =
        LayoutMismatch(rows, count == layout.PatchCount() ? layout : IntendedLayout(count, kodak));
    if (!mismatch.Empty()) return mismatch;
    return {};
}

std::string Triple(const std::array<double, 3>& values) {
    std::string text;
    for (double value : values) {
        if (!text.empty()) text += ' ';
        text += base::Fixed(value, 2);
    }
    return text;
}

base::Status CheckAgreement(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        const it8::LabAgreement agreement = it8::CheckLabAgreement(row.values);
        if (agreement.agrees) continue;
        const std::string given =
            std::string(row.values[3]) + " " + std::string(row.values[4]) + " " + std::string(row.values[5]);
        return Refusal(base::msg::kReferenceValuesDisagree, base::msg::kEntryLabDisagrees,
                       {row.name, row.line, given, Triple(agreement.fromXyz)});
    }
    return {};
}

// The readers that feed the builder must take what the check took.
base::Status CheckReaders(const std::string& path, const std::vector<Row>& rows, bool kodak) {
    const int count = static_cast<int>(rows.size());
    NeutralTable neutrals{};
    MeasurementTable measurements{};
    const base::Result<int> preparsed = PreparseTargetData(path, kCheckBits, neutrals, measurements);
    if (!preparsed) return preparsed.GetStatus();  // a header without its keywords
    if (*preparsed != count) {
        const Row& first = rows[static_cast<size_t>(std::min(*preparsed, count - 1))];
        return Refusal(base::msg::kReferenceNotReadInFull, base::msg::kEntryReadOtherwise, {first.name, first.line});
    }
    PatchReferenceArray reference(count);
    (void)ReadReferenceData(path, count, kodak, reference);
    for (int k = 0; k < count; ++k) {
        const Row& row = rows[static_cast<size_t>(k)];
        bool same = k < reference.StoredRecords();
        if (same) {
            const PatchReference& r = reference.records[static_cast<size_t>(k)];
            const std::array<double, 6> read = {r.X, r.Y, r.Z, r.L, r.a, r.b};
            for (size_t v = 0; v < read.size(); ++v) same = same && read[v] == double(row.numbers[v]);
        }
        if (!same)
            return Refusal(base::msg::kReferenceNotReadInFull, base::msg::kEntryReadOtherwise, {row.name, row.line});
    }
    return {};
}

}  // namespace

base::Result<TargetDataSummary> ValidateTargetData(const std::string& path) {
    std::string text;
    if (!ReadWhole(path, text)) return base::Message(base::msg::kCannotOpenFile);
    if (text.size() > kMaxReferenceFileBytes) return base::Message(base::msg::kInvalidTargetFile);
    const it8::DataTable table = it8::ReadDataTable(text);
    if (!table.complete || table.rows.empty()) return base::Message(base::msg::kNoPatchesInTarget);
    const Columns columns = Columns::Of(table.fields);
    std::vector<Row> rows;
    for (const it8::DataLine& line : table.rows) {
        base::Result<Row> row = ReadRow(line, columns);
        if (!row) return row.GetStatus();
        rows.push_back(std::move(*row));
    }
    const bool kodak = NamesKodakMaker(std::string_view(text).substr(0, it8::kHeaderBytes));
    if (base::Status layout = CheckLayout(rows, kodak); !layout) return layout;
    if (base::Status agreement = CheckAgreement(rows); !agreement) return agreement;
    if (base::Status readers = CheckReaders(path, rows, kodak); !readers) return readers;
    return TargetDataSummary{static_cast<int>(rows.size()), kodak};
}

base::Result<TargetDataSummary> CheckCustomTargetFile(const std::string& path, bool film) {
    if (base::Status usable = CheckTargetDataFile(path, film); !usable) return usable;
    return ValidateTargetData(path);
}

}  // namespace tqx::engine
