// The one check of a reference data file, on the bundled files and on the
// faults real files turn up with, each made by changing a bundled file.
#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "base/string_table.h"
#include "engine/reference/reference_data.h"
#include "reference_test_files.h"

namespace tqx::engine {
namespace {

using testing::TempFile;

// Reads a bundled target file whole, in binary so its line ends stay as they are.
std::string Bundled(const char* name) {
    std::ifstream in(testing::BundledTarget(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces only the first occurrence; a text without it fails the current test and comes back
// unchanged.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string ReplacedAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes past the inserted text, so characters just inserted are never matched
    // again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The whole line of the entry named, line end included.
std::string LineOf(const std::string& text, const std::string& name) {
    // Matching the line break and the tab finds the line of exactly that name, not of a longer one
    // it begins.
    const size_t at = text.find("\n" + name + "\t") + 1;
    return text.substr(at, text.find('\n', at) + 1 - at);
}

// The line with its word at index replaced (or removed when word is empty).
std::string WithWord(const std::string& line, size_t index, const std::string& word) {
    std::vector<std::string> words;
    // The line end is cut off at its CR before splitting on tabs and is put back as CR LF.
    std::stringstream in(line.substr(0, line.find('\r')));
    for (std::string w; std::getline(in, w, '\t');) words.push_back(w);
    // An empty word removes the field and shifts the later ones left, so the entry gives one value
    // fewer.
    if (word.empty())
        words.erase(words.begin() + static_cast<long>(index));
    else
        words[index] = word;
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : "\t") + w;
    return out + "\r\n";
}

double Number(const std::string& text) {
    double value = 0;
    // Gives 0 when text does not start with a number, since value keeps its initial 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Each X, Y and Z divided by 100, written with four decimals.
std::string XyzAsFractions(const std::string& text) {
    // Matches an entry line by its name, Dmin and Dmax included, and captures its first three
    // numbers, X, Y and Z; the leading line break ties each match to a line start.
    static const std::regex entry(R"(\n([A-L][0-9]+|GS[0-9]+|Dm..)\t([-0-9.]+)\t([-0-9.]+)\t([-0-9.]+)\t)");
    std::string out;
    auto from = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), entry), end; it != end; ++it) {
        out.append(from, (*it)[0].first);
        out += "\n" + (*it)[1].str() + "\t";
        for (int k = 2; k <= 4; ++k) {
            char number[32];
            // Each value is divided by 100 and written with four decimals, so an X of 96.42
            // becomes 0.9642.
            const auto [last, error] = std::to_chars(number, number + sizeof number, Number((*it)[k].str()) / 100,
                                                     std::chars_format::fixed, 4);
            out.append(number, last) += "\t";
        }
        // Text between matches, including the rest of each line after Z, is copied as it stands.
        from = (*it)[0].second;
    }
    return out.append(from, text.cend());
}

base::Result<TargetDataSummary> Check(const std::string& text) {
    TempFile file(text);
    return ValidateTargetData(file.path());
}

TEST(ValidateTargetData, EveryBundledFilePasses) {
    for (const auto& [name, entries, kodak] :
         {std::tuple{"R080311.Q60", 288, false}, std::tuple{"E080311.Q60", 288, false},
          std::tuple{"Q60R1_200402.Q60", 264, true}}) {
        // ValidateTargetData reports the entry count and whether it takes the file as a Kodak
        // target.
        const base::Result<TargetDataSummary> checked = ValidateTargetData(testing::BundledTarget(name));
        ASSERT_TRUE(checked) << name << ": " << checked.Failure().Text();
        EXPECT_EQ(checked->entries, entries) << name;
        EXPECT_EQ(checked->kodakTarget, kodak) << name;
    }
}

// Values that contradict each other would be profiled into a garbage profile.
TEST(ValidateTargetData, ContradictoryValuesAreRefusedNamingTheFirstEntry) {
    const std::string good = Bundled("R080311.Q60");
    struct Case {
        const char* what;
        std::string text;
        int message;
        std::string reason;
    };
    const std::string b05 = LineOf(good, "B05");
    // Each reason is checked as a prefix of the failure's reason, so the first two give only its
    // beginning.
    const std::vector<Case> cases = {
        {"a* and b* swapped in the format", Replaced(good, "LAB_A\tLAB_B", "LAB_B\tLAB_A"),
         base::msg::kReferenceValuesDisagree, "Entry A01 (line 15) gives L*a*b* 30.43 3.33 12.41, but its XYZ give "},
        {"X, Y, Z on a 0..1 scale", XyzAsFractions(good), base::msg::kReferenceValuesDisagree,
         "Entry A01 (line 15) gives"},
        {"an L* of 1.2.3", Replaced(good, b05, WithWord(b05, 4, "1.2.3")), base::msg::kReferenceNotReadInFull,
         "Entry B05 (line 41) holds 1.2.3, which is not a number."},
        {"a value too few", Replaced(good, b05, WithWord(b05, 6, "")), base::msg::kReferenceNotReadInFull,
         "Entry B05 (line 41) does not give one value for each field of the data format."},
    };
    for (const Case& c : cases) {
        const base::Result<TargetDataSummary> checked = Check(c.text);
        ASSERT_FALSE(checked) << c.what;
        EXPECT_EQ(checked.Failure().id, c.message) << c.what;
        // rfind at position 0 returns 0 only when the reason starts with c.reason.
        EXPECT_EQ(checked.Failure().reason.rfind(c.reason, 0), 0u) << c.what << ": " << checked.Failure().reason;
    }
    // One L* off by more than its rounding is enough; within it is not.
    const std::string a01 = LineOf(good, "A01");
    // Changing A01's L* from 30.43 to 30.47 breaks its agreement with its XYZ; 30.42 stays within
    // the rounding the check allows.
    EXPECT_FALSE(Check(Replaced(good, a01, Replaced(a01, "30.43", "30.47"))));
    EXPECT_TRUE(Check(Replaced(good, a01, Replaced(a01, "30.43", "30.42"))));
}

// What profile creation refuses, check-target and the Type menu refuse too,
// and say which entry.
TEST(ValidateTargetData, EntriesOutOfTheLayoutAreNamed) {
    const std::string good = Bundled("R080311.Q60");
    const std::string b05 = LineOf(good, "B05");
    // A comment line just before B05, which the check refuses by its line number.
    const std::string comment = Replaced(good, b05, "# checked again\r\n" + b05);
    // Only A01's sample id is quoted, found by the line break before it.
    const std::string quoted = Replaced(good, "\nA01\t", "\n\"A01\"\t");
    const std::string kodakMaker = Bundled("Q60R1_200402.Q60");
    struct Case {
        const char* what;
        std::string text;
        std::string reason;
    };
    // In each case the failure is an invalid target file whose reason names the first entry out of
    // place and its line.
    const std::vector<Case> cases = {
        {"a row missing", Replaced(good, b05, ""), "Entry B06 (line 41) stands where the target's layout has B05."},
        {"a row doubled", Replaced(good, b05, b05 + b05),
         "Entry B05 (line 42) stands where the target's layout has B06."},
        {"the last row missing", Replaced(good, LineOf(good, "GS23"), ""),
         "The entries end where the target's layout has GS23."},
        {"a comment line", comment, "Line 41 is a comment inside the data."},
        {"a quoted sample id", quoted, "Entry \"A01\" (line 15) names its sample in quotes."},
        {"a Kodak layout from another maker",
         Replaced(kodakMaker, "Eastman Kodak Company\"\r\nPROD", "Other Targets\"\r\nPROD"),
         "The file lists 264 entries, as a Kodak target does, but does not name Kodak as its maker."},
    };
    for (const Case& c : cases) {
        const base::Result<TargetDataSummary> checked = Check(c.text);
        ASSERT_FALSE(checked) << c.what;
        EXPECT_EQ(checked.Failure().id, base::msg::kInvalidTargetFile) << c.what;
        EXPECT_EQ(checked.Failure().reason, c.reason) << c.what;
    }
}

// Forms of a sound file that were refused or misread: each reads as the
// bundled file does.
TEST(ValidateTargetData, LineEndsSampleNamesAndLongHeadersReadAlike) {
    const std::string good = Bundled("R080311.Q60");
    // The name is copied in front of the first number, so each entry gives its name as both
    // SAMPLE_ID and SAMPLE_NAME.
    const std::string sampleNames = std::regex_replace(Replaced(good, "SAMPLE_ID\t", "SAMPLE_ID\tSAMPLE_NAME\t"),
                                                       std::regex(R"(\n(([A-L][0-9]+|GS[0-9]+)\t[-0-9]))"), "\n$2\t$1");
    // Every SAMPLE_ID becomes 7 and the name moves to SAMPLE_NAME, so only that column tells the
    // entries apart.
    const std::string numberedIds = std::regex_replace(Replaced(good, "SAMPLE_ID\t", "SAMPLE_ID\tSAMPLE_NAME\t"),
                                                       std::regex(R"(\n([A-L][0-9]+|GS[0-9]+)\t)"), "\n7\t$1\t");
    // KEYWORD declares NOTE, whose 1200-character value pushes the header past 1 KB.
    const std::string longHeader =
        Replaced(good, "ORIGINATOR", "KEYWORD\t\"NOTE\"\r\nNOTE\t\"" + std::string(1200, '.') + "\"\r\nORIGINATOR");
    // A line of 1200 blanks follows the data format.
    const std::string longFormat =
        Replaced(good, "END_DATA_FORMAT\r\n", "END_DATA_FORMAT\r\n" + std::string(1200, ' ') + "\r\n");

    NeutralTable expectedNeutrals{};
    MeasurementTable expectedMeasurements{};
    // The unchanged bundled file gives the tables each variant must reproduce.
    ASSERT_EQ(PreparseTargetData(testing::BundledTarget("R080311.Q60"), 16, expectedNeutrals, expectedMeasurements)
                  .ValueOr(0),
              288);
    for (const auto& [what, text] :
         {std::pair{"CR line ends", ReplacedAll(good, "\r\n", "\r")},
          std::pair{"LF line ends", ReplacedAll(good, "\r\n", "\n")},
          std::pair{"SAMPLE_NAME beside SAMPLE_ID", sampleNames}, std::pair{"numbered SAMPLE_ID", numberedIds},
          std::pair{"a header over 1 KB", longHeader}, std::pair{"a long data format", longFormat}}) {
        TempFile file(text);
        const base::Result<TargetDataSummary> checked = ValidateTargetData(file.path());
        ASSERT_TRUE(checked) << what << ": " << checked.Failure().Text();
        EXPECT_EQ(checked->entries, 288) << what;
        NeutralTable neutrals{};
        MeasurementTable measurements{};
        ASSERT_EQ(PreparseTargetData(file.path(), 16, neutrals, measurements).ValueOr(0), 288) << what;
        // Z of the first 264 measurement rows and Y of every neutral must match the bundled
        // file's.
        for (size_t k = 0; k < 264; ++k) EXPECT_EQ(measurements[k].Z, expectedMeasurements[k].Z) << what << k;
        for (size_t k = 0; k < neutrals.size(); ++k) EXPECT_EQ(neutrals[k].Y, expectedNeutrals[k].Y) << what << k;
    }
}

}  // namespace
}  // namespace tqx::engine
