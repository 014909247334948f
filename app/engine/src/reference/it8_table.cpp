/*
 * Reads reference data text line by line through four sections: the header until
 * BEGIN_DATA_FORMAT, then format words kept as field names until END_DATA_FORMAT, then a gap until
 * BEGIN_DATA, then data rows until a line whose first word starts with END_DATA. Every word is a
 * view into the caller's text, so that text must outlive the returned table.
 */
#include "reference/it8_table.h"

#include "reference/it8_file.h"

namespace tqx::engine::it8 {
namespace {

constexpr std::string_view kBeginData = "BEGIN_DATA";
constexpr std::string_view kEndDataFormatWord = "END_DATA_FORMAT";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Cuts the next line off text: up to CR LF, CR or LF, whichever comes first.
std::string_view NextLine(std::string_view& text) {
    const size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    if (end == std::string_view::npos) {
        text = {};
    } else {
        // CR LF is taken as one line end, so the LF does not count as an extra line and throw off
        // the stored line numbers.
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
    return line;
}

enum class Section { Header, Format, BetweenFormatAndData, Data, Done };

}  // namespace

std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsBlank(text[at])) ++at;
        const size_t start = at;
        while (at < text.size() && !IsBlank(text[at])) ++at;
        // A run of several blanks yields no empty words.
        if (at > start) words.push_back(text.substr(start, at - start));
    }
    return words;
}

DataTable ReadDataTable(std::string_view text) {
    DataTable table;
    Section section = Section::Header;
    // The number counts every line, including blank ones, so each row keeps its true line in the
    // file.
    for (int number = 1; !text.empty() && section != Section::Done; ++number) {
        const std::vector<std::string_view> words = SplitWords(NextLine(text));
        if (words.empty()) continue;
        const std::string_view first = words.front();
        switch (section) {
            case Section::Header:
                // BEGIN_DATA_FORMAT counts only as the first word of a line.
                if (first == kBeginDataFormat) section = Section::Format;
                break;
            case Section::Format:
                // Any words after END_DATA_FORMAT on its line are dropped rather than taken as
                // fields.
                if (first == kEndDataFormatWord)
                    section = Section::BetweenFormatAndData;
                else
                    table.fields.insert(table.fields.end(), words.begin(), words.end());
                break;
            case Section::BetweenFormatAndData:
                if (first == kBeginData) section = Section::Data;
                break;
            case Section::Data:
                // This is a prefix match, so a first word that only starts with END_DATA also ends
                // the data. Without it, the table stays incomplete.
                if (first.substr(0, kEndData.size()) == kEndData) {
                    table.complete = true;
                    section = Section::Done;
                } else {
                    table.rows.push_back({number, words});
                }
                break;
            case Section::Done: break;
        }
    }
    return table;
}

}  // namespace tqx::engine::it8
