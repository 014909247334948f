// The order of an entry's numbers as the data format names them. Most files
// list SAMPLE_ID XYZ_X XYZ_Y XYZ_Z LAB_L LAB_A LAB_B; a file that names the
// same six fields in another order is read by name, and one that does not
// name all six is read in the usual order, as always.
#pragma once

#include <array>
#include <string_view>

#include "reference/it8_entry.h"

namespace tqx::engine::it8 {

inline constexpr std::string_view kEndDataFormat = "END_DATA_FORMAT";
inline constexpr std::string_view kFieldNames[kMaxEntryValues] = {"XYZ_X", "XYZ_Y", "XYZ_Z",
                                                                  "LAB_L", "LAB_A", "LAB_B"};

// Whether a field names a sample (SAMPLE_ID, SAMPLE_NAME) rather than carry a number.
bool IsNameField(std::string_view field);
// The data format is short: this many bytes from BEGIN_DATA_FORMAT always
// hold it. The pre-parse and the full read take the field order from the
// same window, so they never read a file in two orders.
inline constexpr size_t kFormatWindow = 2048;

struct FieldOrder {
    // Where X, Y, Z, L*, a*, b* stand among an entry's numbers.
    std::array<int, kMaxEntryValues> index{0, 1, 2, 3, 4, 5};
    // Name columns after the first in front of the numbers (SAMPLE_ID and
    // SAMPLE_NAME both given): each entry's reader passes over them.
    int extraNames = 0;

    bool Usual() const;
    // How many numbers an entry must have for the first `fields` values;
    // `usual` in the usual order, so such files read as they always have.
    int NumbersNeeded(int fields, int usual) const;
    // The value of field k (0 X ... 5 b*) of a parsed entry.
    float Value(const Entry& entry, int k) const { return entry.values[static_cast<size_t>(index[k])]; }
};

// From text that starts with BEGIN_DATA_FORMAT (or no format at all); only
// its first kFormatWindow bytes count.
FieldOrder ReadFieldOrder(std::string_view format);

}  // namespace tqx::engine::it8
