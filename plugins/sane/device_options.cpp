/*
 * Wraps one SANE handle so its options can be reached by name. Reload maps each named option to
 * its index. Find fetches the descriptor again on every call and hides inactive options. The
 * getters and setters go through Find and then sane_control_option. Set runs Reload again when the
 * backend reports a rebuilt option list, so later lookups see the new indices. Setters return
 * SANE_STATUS_UNSUPPORTED when the option is missing or of the wrong type, and SANE_STATUS_GOOD
 * without writing when it cannot be set.
 */
#include "device_options.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace scanhost::sane {

void DeviceOptions::Reload() {
    // The map is cleared first, so options the backend has dropped disappear from it.
    index_.clear();
    // Option 0 is the option count; the list ends at the first missing one.
    for (int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle_, i);
        if (!d) break;
        // Options without a name (for example group headers) are skipped; if two options share a
        // name, emplace keeps the first index.
        if (d->name && *d->name) index_.emplace(d->name, i);
    }
}

const SANE_Option_Descriptor* DeviceOptions::Find(const char* name) const {
    auto it = index_.find(name);
    if (it == index_.end()) return nullptr;
    // The descriptor is fetched anew rather than cached, because a value set earlier can change an
    // option's constraint or active state.
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle_, it->second);
    return d && SANE_OPTION_IS_ACTIVE(d->cap) ? d : nullptr;
}

bool DeviceOptions::GetNumber(const char* name, double& value) const {
    const SANE_Option_Descriptor* d = Find(name);
    // Only integer or fixed-point options at least one word wide can be read as a number.
    if (!d || (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED) || d->size < static_cast<SANE_Int>(sizeof(SANE_Word)))
        return false;
    // An array option reads in full; its first element is the value.
    std::vector<SANE_Word> words(static_cast<size_t>(d->size) / sizeof(SANE_Word));
    // index_.at cannot throw here, because Find succeeded for the same name.
    if (sane_control_option(handle_, index_.at(name), SANE_ACTION_GET_VALUE, words.data(), nullptr) !=
        SANE_STATUS_GOOD)
        return false;
    value = OptionNumber(words[0], d->type);
    return true;
}

SANE_Status DeviceOptions::Set(int index, void* value) {
    SANE_Int info = 0;
    SANE_Status status = sane_control_option(handle_, index, SANE_ACTION_SET_VALUE, value, &info);
    // The index map is rebuilt only after a successful set that reports SANE_INFO_RELOAD_OPTIONS;
    // descriptor pointers taken before this call may no longer match the options.
    if (status == SANE_STATUS_GOOD && (info & SANE_INFO_RELOAD_OPTIONS)) Reload();
    return status;
}

SANE_Status DeviceOptions::SetNumber(const char* name, double value) {
    const SANE_Option_Descriptor* d = Find(name);
    if (!d || (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED)) return SANE_STATUS_UNSUPPORTED;
    // An option that cannot be set counts as success, so a sequence of settings carries on past
    // it.
    if (!SANE_OPTION_IS_SETTABLE(d->cap)) return SANE_STATUS_GOOD;
    // Some backends refuse a value outside the constraint instead of
    // bounding it: the nearest allowed one is sent.
    auto number = [&](SANE_Word w) { return OptionNumber(w, d->type); };
    if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
        // A range is enforced only by its bounds; its quant is not applied.
        value = std::clamp(value, number(d->constraint.range->min), number(d->constraint.range->max));
    } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list[0] > 0) {
        // The closest entry is chosen, and ties keep the earlier one: for the list 75, 150, 300
        // and the value 200, 150 is sent, since 50 is less than 100.
        double nearest = number(d->constraint.word_list[1]);
        for (SANE_Int i = 2; i <= d->constraint.word_list[0]; ++i)
            if (std::abs(number(d->constraint.word_list[i]) - value) < std::abs(nearest - value))
                nearest = number(d->constraint.word_list[i]);
        value = nearest;
    }
    // Whatever is left must fit the option's word.
    value = std::clamp(value, -32767.0, d->type == SANE_TYPE_FIXED ? 32767.0 : 2147483647.0);
    // Fixed-point words carry 16 fraction bits, so 2.5 becomes 2.5 * 65536 = 163840; integers are
    // just rounded.
    SANE_Word word = static_cast<SANE_Word>(std::lround(d->type == SANE_TYPE_FIXED ? value * (1 << SANE_FIXED_SCALE_SHIFT) : value));
    return Set(index_.at(name), &word);
}

SANE_Status DeviceOptions::SetString(const char* name, const std::string& value) {
    const SANE_Option_Descriptor* d = Find(name);
    if (!d || d->type != SANE_TYPE_STRING) return SANE_STATUS_UNSUPPORTED;
    if (!SANE_OPTION_IS_SETTABLE(d->cap)) return SANE_STATUS_GOOD;
    // The backend may read the whole declared size.
    std::vector<char> text(static_cast<size_t>(d->size) > value.size() ? static_cast<size_t>(d->size) : value.size() + 1,
                           '\0');
    value.copy(text.data(), value.size());
    return Set(index_.at(name), text.data());
}

SANE_Status DeviceOptions::SetBool(const char* name, bool value) {
    const SANE_Option_Descriptor* d = Find(name);
    if (!d || d->type != SANE_TYPE_BOOL) return SANE_STATUS_UNSUPPORTED;
    if (!SANE_OPTION_IS_SETTABLE(d->cap)) return SANE_STATUS_GOOD;
    // Bool options take a full SANE_Bool word, not a C++ bool.
    SANE_Bool word = value ? SANE_TRUE : SANE_FALSE;
    return Set(index_.at(name), &word);
}

std::vector<std::string> DeviceOptions::StringList(const char* name) const {
    std::vector<std::string> entries;
    const SANE_Option_Descriptor* d = Find(name);
    if (!d || d->type != SANE_TYPE_STRING || d->constraint_type != SANE_CONSTRAINT_STRING_LIST) return entries;
    // The string list ends at a null entry; a null list yields no entries.
    for (const SANE_String_Const* s = d->constraint.string_list; s && *s; ++s) entries.emplace_back(*s);
    return entries;
}

}  // namespace scanhost::sane
