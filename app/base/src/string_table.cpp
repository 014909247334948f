#include "base/string_table.h"

#include <algorithm>
#include <atomic>
#include <iterator>

namespace tqx::base {
namespace {

struct StringEntry {
    int id;
    const char* text;
};

// Sorted by id: generated from data/strings/strings.txt, which the resource
// library's table comes from too.
constexpr StringEntry kStrings[] = {
#include "string_entries.inc"
};

static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; }),
              "the string table must stay sorted by id");

// Set by start-up when the resource library loads, cleared when it is freed.
std::atomic<ResourceStringFn> g_resourceStrings{nullptr};

}  // namespace

const char* BuiltInStringText(int id) {
    auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                               [](const StringEntry& e, int key) { return e.id < key; });
    return (it != std::end(kStrings) && it->id == id) ? it->text : nullptr;
}

void UseResourceStrings(ResourceStringFn lookup) { g_resourceStrings.store(lookup); }

const char* StringText(int id) {
    if (ResourceStringFn lookup = g_resourceStrings.load()) {
        // A resource library that lacks an entry leaves the program's own.
        if (const char* text = lookup(id)) return text;
    }
    return BuiltInStringText(id);
}

const char* StringOrEmpty(int id) {
    const char* text = StringText(id);
    return text ? text : "";
}

std::string FormatMessage(int stringId, const std::string& argument) {
    std::string text = StringOrEmpty(stringId);
    auto at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, argument);
    return text;
}

}  // namespace tqx::base
