// One data entry of a reference file: a sample name (a run of non-blank
// characters) followed by whitespace-separated decimal numbers, and what a
// sample name says about its patch.
#pragma once

#include <array>
#include <string_view>

namespace tqx::engine::it8 {

inline constexpr int kMaxEntryValues = 6;  // X, Y, Z, L*, a*, b*

enum class ParseResult {
    kParsed,
    kNeedMore,  // the entry runs to the end of the text and more may follow
    kInvalid,   // fewer numbers than asked for
};

struct Entry {
    std::string_view name;  // points into the parsed text
    // How much of the text the names take: the sample name and the further
    // name columns skipped after it. A reader goes on from there.
    size_t namesLength = 0;
    std::array<float, kMaxEntryValues> values{};
};

// Parses a name and valueCount numbers from the start of text. atEnd tells
// whether text ends where the file ends: otherwise a name or number that
// touches the end of text may be cut and the result is kNeedMore.
// extraNames further words after the name are passed over when they are no
// numbers (a file that gives SAMPLE_ID and SAMPLE_NAME ahead of the values).
ParseResult ParseEntry(std::string_view text, int valueCount, bool atEnd, Entry& entry, int extraNames = 0);

// The decimal value of the digits after the first character, as a C
// conversion would read them ("A01" -> 1, "Dmax" -> 0), saturated.
long NumberAfterFirst(std::string_view name);

// The gray-scale step a name stands for: "Dmin" 0, "Dmax" 23, "GS<n>" n;
// -1 for any other name.
long NeutralNumber(std::string_view name);

}  // namespace tqx::engine::it8
