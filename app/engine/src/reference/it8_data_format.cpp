/*
 * Works out where X, Y, Z, L*, a*, b* stand among an entry's numbers. The words between
 * BEGIN_DATA_FORMAT and END_DATA_FORMAT are split, name fields are set apart, and each value
 * field's rank among the numeric words goes into FieldOrder.index. A format that cannot be read by
 * name keeps the default order, which Usual and NumbersNeeded treat as the usual case.
 */
#include "reference/it8_data_format.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "reference/it8_file.h"

namespace tqx::engine::it8 {
namespace {

constexpr std::string_view kNameFields[] = {"SAMPLE_ID", "SAMPLE_NAME"};

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        const size_t start = at;
        while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        if (at > start) words.emplace_back(text.substr(start, at - start));
    }
    return words;
}

}  // namespace

bool IsNameField(std::string_view field) {
    return std::find(std::begin(kNameFields), std::end(kNameFields), field) != std::end(kNameFields);
}

bool FieldOrder::Usual() const { return index == FieldOrder{}.index; }

int FieldOrder::NumbersNeeded(int fields, int usual) const {
    if (Usual()) return usual;
    // Example: index {1, 2, 0, ...} with fields 3 gives max(1, 2, 0) + 1 = 3 numbers.
    return 1 + *std::max_element(index.begin(), index.begin() + std::min(fields, kMaxEntryValues));
}

FieldOrder ReadFieldOrder(std::string_view format) {
    FieldOrder order;
    format = format.substr(0, kFormatWindow);
    const size_t end = format.find(kEndDataFormat);
    if (end == std::string_view::npos || format.substr(0, kBeginDataFormat.size()) != kBeginDataFormat)
        return order;
    std::vector<std::string> numbers;  // the numeric fields, in entry order
    int leadingNames = 0;
    for (const std::string& word : Words(format.substr(kBeginDataFormat.size(), end - kBeginDataFormat.size()))) {
        if (!IsNameField(word))
            numbers.push_back(word);
        else if (numbers.empty())
            ++leadingNames;
    }
    // SAMPLE_ID SAMPLE_NAME XYZ_X ... gives leadingNames 2, so extraNames 1. Names that come after
    // a number are not counted.
    order.extraNames = std::max(leadingNames - 1, 0);
    FieldOrder named;
    named.extraNames = order.extraNames;
    for (int k = 0; k < kMaxEntryValues; ++k) {
        auto at = std::find(numbers.begin(), numbers.end(), kFieldNames[k]);
        // An entry is parsed for at most six numbers: fields beyond them cannot be taken.
        if (at == numbers.end() || at - numbers.begin() >= kMaxEntryValues) return order;
        named.index[static_cast<size_t>(k)] = static_cast<int>(at - numbers.begin());
    }
    return named;
}

}  // namespace tqx::engine::it8
