// The reference data file through every reader, in the order of a profiling
// run: the custom-file check, the maker flag, the pre-parse, the patch
// layout of what it counted, the check of the whole file, and the full read (with that count and with an
// arbitrary one). Each reader must keep to what it promises about the
// tables it fills.
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/reference/patch_tables.h"
#include "engine/reference/reference_data.h"
#include "fuzz_support.h"
#include "base/string_table.h"

namespace tqx::fuzz {
namespace {

constexpr uint16_t kUntouchedWord = 0xA5A5;
constexpr double kUntouchedValue = -12345.25;
constexpr int kBitDepths[] = {8, 10, 12, 14, 16};

void CheckHeaderReaders(const std::string& path, std::string_view bytes) {
    const bool film = bytes.size() % 2 == 1;
    const int result = engine::CheckTargetDataFile(path, film).Failure().id;
    FUZZ_CHECK(result == 0 || result == base::msg::kInvalidTargetFile);
    if (result == 0) {
        FUZZ_CHECK(bytes.substr(0, 5) == "IT8.7" && bytes.size() > 6 && bytes[6] == (film ? '1' : '2'));
    }
    const std::string_view header = bytes.substr(0, 512);
    if (header.find("MANUFACTURE") == std::string_view::npos) {
        FUZZ_CHECK(engine::UpdateKodakFlag(path, false));
    }
}

bool Untouched(const engine::NeutralPatch& p) {
    const uint16_t words[10] = {p.reserved0, p.R, p.G, p.B, p.X, p.Y, p.Z, p.reserved7, p.reserved8, p.reserved9};
    for (uint16_t w : words)
        if (w != kUntouchedWord) return false;
    return true;
}

// The pre-parse writes only target words 4-6 of the steps it names (after
// clearing the table), and the X, Y, Z of a prefix of at most N rows.
int CheckPreparse(const std::string& path, int bits) {
    engine::NeutralTable neutrals;
    std::memset(neutrals.data(), 0xA5, sizeof(engine::NeutralPatch) * neutrals.size());
    engine::MeasurementTable measurements;
    for (PatchMeasurement& row : measurements) row = {kUntouchedValue, kUntouchedValue, kUntouchedValue,
                                                      kUntouchedValue, kUntouchedValue, kUntouchedValue};
    const int count = engine::PreparseTargetData(path, bits, neutrals, measurements).ValueOr(0);
    FUZZ_CHECK(count >= 0 && count <= engine::kMaxPatches);

    bool allUntouched = true;
    for (const engine::NeutralPatch& p : neutrals) allUntouched = allUntouched && Untouched(p);
    const uint32_t fullScale = (1u << bits) - 1;
    for (const engine::NeutralPatch& p : neutrals) {
        if (allUntouched) break;
        FUZZ_CHECK(p.reserved0 == 0 && p.R == 0 && p.G == 0 && p.B == 0);
        FUZZ_CHECK(p.reserved7 == 0 && p.reserved8 == 0 && p.reserved9 == 0);
        FUZZ_CHECK(p.X <= fullScale && p.Y <= fullScale && p.Z <= fullScale);
        if (count == 0) FUZZ_CHECK(p.X == 0 && p.Y == 0 && p.Z == 0);
    }

    int written = 0;
    for (const PatchMeasurement& row : measurements) {
        FUZZ_CHECK(row.R == kUntouchedValue && row.G == kUntouchedValue && row.B == kUntouchedValue);
        const bool changed = row.X != kUntouchedValue || row.Y != kUntouchedValue || row.Z != kUntouchedValue;
        if (!changed) break;
        FUZZ_CHECK(std::isfinite(row.X) && std::isfinite(row.Y) && std::isfinite(row.Z));
        ++written;
    }
    for (int m = written; m < engine::kMaxPatches; ++m)
        FUZZ_CHECK(measurements[static_cast<size_t>(m)].X == kUntouchedValue);
    FUZZ_CHECK(written <= count);
    return count;
}

// The layout rule: the grid positions of the kind, each once, in reading order.
// The rule depends on the count and the maker flag alone, so each pair is
// checked once per process: the executions go to the readers.
void CheckLayout(int count, bool kodak) {
    static std::set<std::pair<int, bool>> checked;
    if (!checked.insert({count, kodak}).second) return;
    const engine::PatchLayout layout = engine::PatchLayout::For(count, kodak);
    const auto expected = count == engine::kFullTargetCount             ? engine::PatchLayout::Kind::Full
                          : count == engine::kKodakTargetCount && kodak ? engine::PatchLayout::Kind::Kodak
                                                                        : engine::PatchLayout::Kind::Standard;
    FUZZ_CHECK(layout.kind() == expected);
    const std::vector<engine::GridPosition> positions = layout.GridPositions();
    FUZZ_CHECK(static_cast<int>(positions.size()) == layout.GridCount());
    FUZZ_CHECK(layout.PatchCount() == layout.GridCount() + engine::kNeutralCount);
    std::pair<int, int> previous{0, 0};
    for (const engine::GridPosition& p : positions) {
        FUZZ_CHECK(p.row >= 1 && p.row <= engine::kGridRows && p.column >= 1 && p.column <= engine::kGridColumns);
        FUZZ_CHECK(layout.Contains(p.row, p.column));
        FUZZ_CHECK(std::make_pair(p.row, p.column) > previous);
        previous = {p.row, p.column};
    }
    int contained = 0;
    for (int row = 1; row <= engine::kGridRows; ++row)
        for (int column = 1; column <= engine::kGridColumns; ++column)
            contained += layout.Contains(row, column) ? 1 : 0;
    FUZZ_CHECK(contained == layout.GridCount());
}

// The full read stores at most N (and at most its capacity) whole records
// of finite values, front to back, and nothing beyond them.
void CheckFullRead(const std::string& path, int count, int capacity, bool kodak) {
    engine::PatchReferenceArray reference(capacity);
    for (PatchReference& r : reference.records) r = {kUntouchedValue, kUntouchedValue, kUntouchedValue,
                                                     kUntouchedValue, kUntouchedValue, kUntouchedValue};
    reference.storedDoubles = 7;
    const base::Status read = engine::ReadReferenceData(path, count, kodak, reference);
    const int stored = reference.StoredRecords();
    FUZZ_CHECK(stored >= 0 && stored <= std::max(count, 0) && stored <= capacity);
    FUZZ_CHECK(read.Ok() == (count > 0 && stored == count));
    FUZZ_CHECK(reference.storedDoubles == stored * 6 && reference.StoredRecords() == stored);
    for (int k = 0; k < capacity; ++k) {
        const PatchReference& r = reference.records[static_cast<size_t>(k)];
        const double values[6] = {r.X, r.Y, r.Z, r.L, r.a, r.b};
        for (double v : values) {
            if (k < stored) FUZZ_CHECK(std::isfinite(v));
            else FUZZ_CHECK(v == kUntouchedValue);
        }
    }
}

// The one check: a file it passes is one the pre-parse counts whole, and a
// refusal is one of the check's own messages.
void CheckValidation(const std::string& path, int count) {
    const base::Result<engine::TargetDataSummary> checked = engine::ValidateTargetData(path);
    if (checked) {
        FUZZ_CHECK(checked->entries == count && count > 0);
        return;
    }
    const int id = checked.Failure().id;
    FUZZ_CHECK(id == base::msg::kInvalidTargetFile || id == base::msg::kNoPatchesInTarget ||
               id == base::msg::kTooFewPatches || id == base::msg::kReferenceNotReadInFull ||
               id == base::msg::kReferenceValuesDisagree);
}

}  // namespace
}  // namespace tqx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tqx::fuzz;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = WriteInput("target.q60", data, size).string();
    CheckHeaderReaders(path, bytes);
    const bool kodak = tqx::engine::UpdateKodakFlag(path, size % 2 == 0);
    const int count = CheckPreparse(path, kBitDepths[size % 5]);
    CheckLayout(count, kodak);
    CheckValidation(path, count);
    CheckLayout(static_cast<int>(size % 300), !kodak);
    CheckFullRead(path, count, count, kodak);
    if (size % 4 == 0) {  // now and then a count and capacity of the fuzzer's own choosing
        const int arbitrary = static_cast<int>(size / 4 % 301) - 1;
        CheckFullRead(path, arbitrary, static_cast<int>(size % 7) * 50, !kodak);
    }
    return 0;
}
