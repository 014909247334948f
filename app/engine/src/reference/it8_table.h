// A reference data file read as the table it is: the field names of its data
// format and the words of every line of its data section. Lines end in CR,
// LF or CR LF alike. This is the strict view the check of a file works on;
// the pre-parse and the full read keep to their block-wise reading.
#pragma once

#include <string_view>
#include <vector>

namespace tqx::engine::it8 {

struct DataLine {
    int line = 0;  // 1-based line number in the file
    std::vector<std::string_view> words;
};

struct DataTable {
    std::vector<std::string_view> fields;  // between BEGIN_DATA_FORMAT and END_DATA_FORMAT
    std::vector<DataLine> rows;            // the non-blank lines between BEGIN_DATA and END_DATA
    bool complete = false;                 // both BEGIN_DATA and END_DATA were found
};

// The words of text, separated by blanks (space, tab, vertical tab, form feed).
std::vector<std::string_view> SplitWords(std::string_view text);

DataTable ReadDataTable(std::string_view text);

}  // namespace tqx::engine::it8
