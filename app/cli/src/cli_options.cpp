/*
 * Splits a subcommand's argument vector into valued options, switches and positionals in one
 * left-to-right pass, and stops at the first usage error after printing it through UsageError. The
 * accessors then read the maps that pass filled. ParseIntegerList separately turns a comma list
 * into a fixed count of bounded integers, for options such as --marks and --type.
 */
#include "cli_options.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace tqx::cli {

bool Options::Parse(const Command& command, const std::vector<std::string>& args,
                    std::initializer_list<const char*> valued, std::initializer_list<const char*> switches) {
    std::set<std::string> valuedNames(valued.begin(), valued.end());
    std::set<std::string> switchNames(switches.begin(), switches.end());
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Anything not starting with "--" is positional, including "-h" and a lone "-". The value
        // after a valued option is consumed by ++i below and never lands here.
        if (a.rfind("--", 0) != 0) {
            positionals_.push_back(a);
        } else if (valuedNames.count(a)) {
            if (i + 1 == args.size()) {
                usageStatus = UsageError(command, a + " needs a value");
                return false;
            }
            // A repeated option keeps its last value: "--media film --media reflective" stores
            // reflective.
            values_[a] = args[++i];
        } else if (switchNames.count(a)) {
            switches_.insert(a);
        } else {
            usageStatus = UsageError(command, "unknown option '" + a + "'");
            return false;
        }
    }
    return true;
}

std::optional<std::string> Options::Value(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string Options::ValueOr(const std::string& name, const std::string& fallback) const {
    return Value(name).value_or(fallback);
}

// This is true for a valued option as well, so callers can use it to check that a required valued
// option was given.
bool Options::Has(const std::string& name) const { return switches_.count(name) || values_.count(name); }

bool ParseIntegerList(const std::string& text, size_t count, std::vector<int>& values) {
    std::vector<int> parsed;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        errno = 0;
        char* end = nullptr;
        long v = std::strtol(item.c_str(), &end, 10);
        // Each item must be a whole decimal number within ±1000000. "12,,3" fails on the empty
        // item, "12x" on the leftover character, and strtol's range errors are caught through
        // errno.
        if (item.empty() || *end != '\0' || errno != 0 || v < -1000000 || v > 1000000) return false;
        parsed.push_back(static_cast<int>(v));
    }
    // getline yields no empty item after a trailing comma, so "1,2,3," would otherwise pass as
    // three items. Text with no items at all fails for any nonzero count.
    if (parsed.size() != count || (!text.empty() && text.back() == ',')) return false;
    // values is written only on success, so a failed parse leaves the caller's vector untouched.
    values = std::move(parsed);
    return true;
}

}  // namespace tqx::cli
