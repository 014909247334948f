// The resource library: every text of the program, served by id. Its table
// is generated at build time from data/strings/strings.txt, the file the
// program's own table is generated from, so the texts agree to the byte; a
// translation would be a file of its own in that form.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "tqxres.h"

namespace {

struct Entry {
    int32_t id;
    const char* text;
};

// Sorted by id. The tests' copy is generated with a prefix on every text, so
// a test can tell whose texts the program shows.
constexpr Entry kTexts[] = {
#include "string_entries.inc"
};

static_assert(std::is_sorted(std::begin(kTexts), std::end(kTexts),
                             [](const Entry& a, const Entry& b) { return a.id < b.id; }));

const char* Lookup(int32_t id) {
    const auto* it = std::lower_bound(std::begin(kTexts), std::end(kTexts), id,
                                      [](const Entry& e, int32_t key) { return e.id < key; });
    return it != std::end(kTexts) && it->id == id ? it->text : nullptr;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const char* TQXResString(int32_t id) { return Lookup(id); }
