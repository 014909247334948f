// Reference data files for the reader tests: an IT8.7 text built from a
// list of sample names, written to a temporary file that is removed again.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tqx::testing {

// Describes one IT8.7 text; each field varies one part of it, so reader tests can break that part.
struct TargetText {
    std::string sheet = "IT8.7/2";
    std::string maker = "MANUFACTURER\t\"Test Targets Ltd\"";
    std::string headerPadding;  // placed in front of BEGIN_DATA_FORMAT
    std::vector<std::string> names;
    // Sets how many of the six values each data line carries; fewer than six gives short lines.
    int valuesPerEntry = 6;
    // False leaves out the END_DATA line.
    bool endData = true;
};

// The values of entry i: X = 1 + i / 10, Y = X + 0.25, Z = X + 0.5,
// L = 50 + i / 100, a = -i / 100, b = i / 1000 (printed with enough digits).
inline double EntryValue(int i, int k) {
    // For i = 5 this gives X 1.5, Y 1.75, Z 2.0, L 50.05, a -0.05 and b 0.005.
    const double x = 1.0 + i / 10.0;
    switch (k) {
        case 0: return x;
        case 1: return x + 0.25;
        case 2: return x + 0.5;
        case 3: return 50.0 + i / 100.0;
        case 4: return -i / 100.0;
        // Any k from 5 on yields b.
        default: return i / 1000.0;
    }
}

inline std::vector<std::string> GridNames(const char* pattern, bool kodak, bool fullRows) {
    std::vector<std::string> names;
    for (int r = 0; r < 12; ++r) {
        const int columns = fullRows || (kodak && r >= 8) ? 22 : 19;
        for (int c = 1; c <= columns; ++c) {
            char name[16];
            // The pattern takes the row letter and the column, so "%c%02d" gives A01 for the first
            // cell.
            std::snprintf(name, sizeof name, pattern, 'A' + r, c);
            names.push_back(name);
        }
    }
    return names;
}

inline std::vector<std::string> GrayNames(bool kodak) {
    std::vector<std::string> names;
    for (int i = 0; i < 24; ++i) names.push_back("GS" + std::to_string(i));
    // Kodak names the ends of the 24-step gray scale Dmin and Dmax instead of GS0 and GS23,
    // keeping 24 entries.
    if (kodak) {
        names.front() = "Dmin";
        names.back() = "Dmax";
    }
    return names;
}

// 288 entries: A01-L22 and GS0-GS23.
inline std::vector<std::string> FullTargetNames(const char* pattern = "%c%02d") {
    auto names = GridNames(pattern, false, true);
    for (auto& g : GrayNames(false)) names.push_back(g);
    return names;
}

// 264 entries: A01-H19, I01-L22, Dmin, GS1-GS22, Dmax.
inline std::vector<std::string> KodakTargetNames() {
    auto names = GridNames("%c%02d", true, false);
    for (auto& g : GrayNames(true)) names.push_back(g);
    return names;
}

inline std::string EntryLine(const std::string& name, int i, int values) {
    std::string line = name;
    for (int k = 0; k < values; ++k) {
        char number[32];
        // Three decimals are enough to show b, whose step is 0.001 per entry.
        std::snprintf(number, sizeof number, "\t%.3f", EntryValue(i, k));
        line += number;
    }
    // Lines end in CR LF, like the header.
    return line + "\r\n";
}

inline std::string Header(const TargetText& t) {
    // NUMBER_OF_FIELDS 7 matches the seven columns of the data format; headerPadding comes last,
    // straight before BEGIN_DATA_FORMAT.
    return t.sheet + "\r\nORIGINATOR\t\"Test\"\r\nDESCRIPTOR\t\"Test target\"\r\n" + t.maker +
           "\r\nPROD_DATE\t\"2008:03\"\r\nSERIAL\t\"T0001\"\r\n"
           "MATERIAL\t\"Paper with a long description so that the header fills a block of five hundred and "
           "twelve bytes before the data starts, as the header of every real target does\"\r\n"
           "CREATED\t\"March 2008\"\r\nKEYWORD\t\"NOTE\"\r\nNOTE\t\"" +
           std::string(100, '-') + "\"\r\nNUMBER_OF_FIELDS\t7\r\n" + t.headerPadding;
}

inline std::string MakeTargetText(const TargetText& t) {
    std::string text = Header(t) +
                       "BEGIN_DATA_FORMAT\r\nSAMPLE_ID\tXYZ_X\tXYZ_Y\tXYZ_Z\tLAB_L\tLAB_A\tLAB_B\r\n"
                       "END_DATA_FORMAT\r\nNUMBER_OF_SETS\t" +
                       std::to_string(t.names.size()) + "\r\nBEGIN_DATA\r\n";
    // Each entry's position is its value index, so entry i gets EntryValue(i, k).
    for (size_t i = 0; i < t.names.size(); ++i) text += EntryLine(t.names[i], static_cast<int>(i), t.valuesPerEntry);
    if (t.endData) text += "END_DATA\r\n";
    return text;
}

// A file in the temporary folder, removed with the object.
class TempFile {
public:
    explicit TempFile(const std::string& content,
                      const std::filesystem::path& folder = std::filesystem::temp_directory_path()) {
        // The process id and a counter shared by all instances keep names apart, both within one
        // test process and across processes.
        static int counter = 0;
        path_ = (folder /
                 ("tqx_refdata_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + ".Q60"))
                    .string();
        Write(content);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() { std::filesystem::remove(path_); }

    // Truncates the file, so a test can replace its content while the object lives.
    void Write(const std::string& content) const {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << content;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline std::string BundledTarget(const char* name) {
    // TQX_SOURCE_DIR must be defined by the build for this to compile.
    return std::string(TQX_SOURCE_DIR) + "/data/Q60/" + name;
}

}  // namespace tqx::testing
