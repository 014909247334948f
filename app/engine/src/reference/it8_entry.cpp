#include "reference/it8_entry.h"

#include <charconv>
#include <limits>

#include "chart/it8_chart.h"

namespace tqx::engine::it8 {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipBlanks(std::string_view text, size_t at) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    return at;
}

size_t SkipWord(std::string_view text, size_t at) {
    while (at < text.size() && !IsBlank(text[at])) ++at;
    return at;
}

size_t SkipDigits(std::string_view text, size_t at) {
    while (at < text.size() && IsDigit(text[at])) ++at;
    return at;
}

// Length of the decimal number at the start of text: sign, digits with an
// optional point, optional exponent. 0 when text does not start with one.
size_t NumberLength(std::string_view text) {
    size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const size_t intStart = at;
    at = SkipDigits(text, at);
    size_t digits = at - intStart;
    if (at < text.size() && text[at] == '.') {
        const size_t fracStart = ++at;
        at = SkipDigits(text, at);
        digits += at - fracStart;
    }
    if (digits == 0) return 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t exp = at + 1;
        if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) ++exp;
        const size_t expDigits = SkipDigits(text, exp);
        if (expDigits > exp) at = expDigits;
    }
    return at;
}

// True when text, which runs to the end of what has been read, may be a
// number whose rest lies beyond: a lone sign or point, a whole number, or a
// number whose exponent is still missing its digits.
bool MayContinue(std::string_view text) {
    size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const size_t intStart = at;
    at = SkipDigits(text, at);
    bool digits = at > intStart;
    if (at < text.size() && text[at] == '.') {
        const size_t fracStart = ++at;
        at = SkipDigits(text, at);
        digits = digits || at > fracStart;
    }
    if (at == text.size()) return true;
    if (!digits || (text[at] != 'e' && text[at] != 'E')) return false;
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    return SkipDigits(text, at) == text.size();
}

bool ToFloat(std::string_view token, float& value) {
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    return error == std::errc() && end == token.data() + token.size();
}

}  // namespace

ParseResult ParseEntry(std::string_view text, int valueCount, bool atEnd, Entry& entry, int extraNames) {
    size_t at = SkipWord(text, 0);
    if (at == 0) return ParseResult::kInvalid;
    if (at == text.size()) return atEnd ? ParseResult::kInvalid : ParseResult::kNeedMore;
    entry.name = text.substr(0, at);
    for (int k = 0; k < extraNames; ++k) {
        const size_t word = SkipBlanks(text, at);
        const size_t end = SkipWord(text, word);
        if (end == text.size() && !atEnd) return ParseResult::kNeedMore;
        if (end == word || NumberLength(text.substr(word, end - word)) > 0) break;
        at = end;
    }
    entry.namesLength = at;
    for (int k = 0; k < valueCount; ++k) {
        at = SkipBlanks(text, at);
        if (at == text.size()) return atEnd ? ParseResult::kInvalid : ParseResult::kNeedMore;
        // A number that touches the end of the text may continue in the next
        // block, even when all it shows so far is its sign.
        if (!atEnd && MayContinue(text.substr(at))) return ParseResult::kNeedMore;
        const size_t length = NumberLength(text.substr(at));
        if (length == 0) return ParseResult::kInvalid;
        if (!ToFloat(text.substr(at, length), entry.values[k])) return ParseResult::kInvalid;
        at += length;
    }
    return ParseResult::kParsed;
}

long NumberAfterFirst(std::string_view name) {
    if (name.empty()) return 0;
    size_t at = SkipBlanks(name, 1);
    bool negative = false;
    if (at < name.size() && (name[at] == '+' || name[at] == '-')) negative = name[at++] == '-';
    long value = 0;
    constexpr long kLimit = std::numeric_limits<long>::max() / 10 - 10;
    for (; at < name.size() && IsDigit(name[at]); ++at) {
        if (value < kLimit) value = value * 10 + (name[at] - '0');
    }
    return negative ? -value : value;
}

long NeutralNumber(std::string_view name) {
    if (name == "Dmin") return 0;
    if (name == "Dmax") return it8chart::kGraySteps - 1;
    if (name.size() > 2 && name.substr(0, 2) == "GS" && IsDigit(name[2])) return NumberAfterFirst(name.substr(1));
    return -1;
}

}  // namespace tqx::engine::it8
