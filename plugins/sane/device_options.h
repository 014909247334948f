// The options of one open SANE device, found by their well-known names.
// Descriptors are looked up again whenever a change tells us the backend
// rebuilt its option list (a new source may bring a new scan area).
#pragma once

#include <sane/sane.h>

#include <map>
#include <string>
#include <vector>

namespace scanhost::sane {

// A word of a number option's value or constraint: fixed-point words as
// their value, integers as they are.
inline double OptionNumber(SANE_Word word, SANE_Value_Type type) {
    return type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : word;
}

class DeviceOptions {
public:
    explicit DeviceOptions(SANE_Handle handle) : handle_(handle) { Reload(); }

    // The descriptor of an active option, or nullptr when the device has no
    // such option or it is inactive.
    const SANE_Option_Descriptor* Find(const char* name) const;

    // Numbers are read and written in the option's own type: integers as
    // they are, fixed-point values converted from and to double.
    bool GetNumber(const char* name, double& value) const;
    SANE_Status SetNumber(const char* name, double value);
    SANE_Status SetString(const char* name, const std::string& value);
    SANE_Status SetBool(const char* name, bool value);

    // The entries of a string-list option (empty when it has none).
    std::vector<std::string> StringList(const char* name) const;

private:
    void Reload();
    SANE_Status Set(int index, void* value);

    SANE_Handle handle_;
    std::map<std::string, int> index_;
};

}  // namespace scanhost::sane
