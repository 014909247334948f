// The tables that carry a target's patches through a profiling run: the
// grid layout of a target, the measurement table handed to the profile
// builder, the reference array of one run and the gray-scale table shared
// with the tonal files. A session owns one measurement and one gray-scale
// table and hands them to every step.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/it8_chart.h"
#include "profgen.h"

namespace tqx::engine {

inline constexpr int kMaxPatches = 288;                      // records of the measurement table
inline constexpr int kNeutralCount = it8chart::kGraySteps;  // gray-scale steps, lightest first
inline constexpr int kGridRows = it8chart::kRows;           // rows A-L
inline constexpr int kGridColumns = it8chart::kColumns;     // columns 1-22
inline constexpr int kShortRowColumns = 19;

// The entry counts that select a layout.
inline constexpr int kFullTargetCount = 288;
inline constexpr int kKodakTargetCount = 264;

// One grid position: row 1-12 (A-L), column 1-22.
struct GridPosition {
    int row;
    int column;
};

// Which grid positions a target has, from its entry count N and its maker.
// 288 entries: rows A-L by columns 1-22; 264 entries of a Kodak target:
// rows A-H by 1-19 and rows I-L by 1-22; otherwise rows A-L by 1-19. The
// 24 gray-scale steps always follow the grid.
class PatchLayout {
public:
    enum class Kind { Full, Kodak, Standard };

    static PatchLayout For(int entryCount, bool kodakTarget);

    Kind kind() const { return kind_; }
    bool Contains(int row, int column) const;
    int GridCount() const;                         // 264, 240 or 228
    int PatchCount() const { return GridCount() + kNeutralCount; }
    std::vector<GridPosition> GridPositions() const;  // rows top to bottom, columns left to right

private:
    explicit PatchLayout(Kind kind) : kind_(kind) {}
    Kind kind_;
};

// True for the positions whose reference X, Y, Z stay out of the measurement
// table whatever the layout (columns 20-22 of rows A-H), so that the table
// lines up with the colour file's layout.
bool OutsideMeasurementRows(int row, int column);

using MeasurementTable = std::array<PatchMeasurement, kMaxPatches>;

// The measurement table of a session: R, G, B are written by patch sampling
// and the tonal step, X, Y, Z by the reference pre-parse.
// One gray-scale step as ten 16-bit words (this is also its record in the
// tone file): word 0 zero, 1-3 the measured device R, G, B, 4-6 the target
// X, Y, Z as device codes, 7-9 zero.
struct NeutralPatch {
    uint16_t reserved0;
    uint16_t R, G, B;
    uint16_t X, Y, Z;
    uint16_t reserved7, reserved8, reserved9;
};
static_assert(sizeof(NeutralPatch) == 20);

using NeutralTable = std::array<NeutralPatch, kNeutralCount>;

// A step the reference file named: all of its target words are non-zero.
inline bool IsPresentNeutral(const NeutralPatch& patch) {
    return patch.X != 0 && patch.Y != 0 && patch.Z != 0;
}

// The reference values of one run: storage for N records, owned by profile
// creation, and the count of doubles stored so far.
struct PatchReferenceArray {
    explicit PatchReferenceArray(int capacity = 0)
        : records(capacity > 0 ? static_cast<size_t>(capacity) : 0) {}

    std::vector<PatchReference> records;  // N records
    int storedDoubles = 0;
    // The sample name of each stored record as the file writes it ("A01",
    // "GS0", "Dmin"), for the files that pass the measurements on.
    std::vector<std::string> names;

    int StoredRecords() const { return storedDoubles / 6; }
    const PatchReference* data() const { return records.data(); }
};

}  // namespace tqx::engine
