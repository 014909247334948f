// The resource library: the program's string table, served by id. Built from
// the program's own table, so the texts agree to the byte; a translation
// would replace the table here and nowhere else.
#include "base/string_table.h"
#include "tqxres.h"

#ifndef TQXRES_PREFIX
#define TQXRES_PREFIX ""
#endif

#include <map>
#include <string>

namespace {

// A build with a prefix (the tests' copy) marks every text it serves, so a
// test can tell whose texts the program shows.
const char* Lookup(int32_t id) {
    const char* text = tqx::BuiltInStringText(id);
    if (!text || TQXRES_PREFIX[0] == '\0') return text;
    // An object, not a pointer to one: it goes when the program unloads the
    // library, as the texts do.
    static const std::map<int32_t, std::string> marked = [] {
        std::map<int32_t, std::string> table;
        for (int32_t i = 0; i < 20000; ++i)
            if (const char* t = tqx::BuiltInStringText(i)) table[i] = std::string(TQXRES_PREFIX) + t;
        return table;
    }();
    auto it = marked.find(id);
    return it == marked.end() ? nullptr : it->second.c_str();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const char* TQXResString(int32_t id) { return Lookup(id); }
