// Thousands of damaged reference files through every reader: nothing may
// crash, overrun (the sanitizer build watches) or hang, and the counts stay
// within their bounds.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/reference/reference_data.h"
#include "reference_test_files.h"

namespace tqx::engine {
namespace {

#ifdef TQX_SANITIZED
constexpr int kIterations = 400;
#else
constexpr int kIterations = 3000;
#endif

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Mutate(std::string text, std::mt19937& rng) {
    auto pick = [&](size_t n) { return n == 0 ? size_t{0} : std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    const int edits = 1 + static_cast<int>(pick(3));
    for (int e = 0; e < edits; ++e) {
        switch (pick(7)) {
            case 0:  // flip bytes
                for (int k = 0; k < 4 && !text.empty(); ++k) text[pick(text.size())] = static_cast<char>(pick(256));
                break;
            case 1:  // cut anywhere
                text.resize(pick(text.size() + 1));
                break;
            case 2:  // delete a run
                if (!text.empty()) {
                    const size_t at = pick(text.size());
                    text.erase(at, pick(600));
                }
                break;
            case 3:  // a very long name or number
                text.insert(pick(text.size() + 1), std::string(1 + pick(1500), "A9x.-e"[pick(6)]));
                break;
            case 4:  // binary garbage
                {
                    std::string junk(pick(700), '\0');
                    for (char& c : junk) c = static_cast<char>(pick(256));
                    text.insert(pick(text.size() + 1), junk);
                }
                break;
            case 5:  // duplicate a chunk (more entries, repeated keywords)
                if (!text.empty()) {
                    const size_t at = pick(text.size());
                    text.insert(pick(text.size() + 1), text.substr(at, pick(2000)));
                }
                break;
            default:  // blank out keywords
                for (const char* key : {"END_DATA", "BEGIN_DATA_FORMAT", "A01", "A1\t", "MANUFACTURE"}) {
                    const size_t at = text.find(key, pick(text.size() + 1));
                    if (at != std::string::npos && pick(2) == 0) text[at + pick(3)] = ' ';
                }
        }
    }
    return text;
}

TEST(ReferenceReaders, SurviveDamagedFiles) {
    const std::vector<std::string> seeds = {ReadAll(testing::BundledTarget("R080311.Q60")),
                                            ReadAll(testing::BundledTarget("Q60R1_200402.Q60")),
                                            ReadAll(testing::BundledTarget("E080311.Q60"))};
    for (const std::string& s : seeds) ASSERT_GT(s.size(), 10000u);
    std::mt19937 rng(20080311);
    // Memory-backed when the machine has it: thousands of rewrites of one file.
    const std::filesystem::path shm = "/dev/shm";
    testing::TempFile file("", std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path());
    int parsed = 0;
    for (int i = 0; i < kIterations; ++i) {
        file.Write(Mutate(seeds[i % seeds.size()], rng));
        const int check = CheckTargetDataFile(file.path(), i % 2 == 1).Failure().id;
        EXPECT_TRUE(check == 0 || check == 2012);
        const bool kodak = UpdateKodakFlag(file.path(), i % 3 == 0);
        NeutralTable neutrals{};
        MeasurementTable measurements{};
        const int n = PreparseTargetData(file.path(), 8 + 2 * (i % 5), neutrals, measurements).ValueOr(0);
        ASSERT_GE(n, 0);
        ASSERT_LE(n, kMaxPatches);
        if (n == 0) continue;
        ++parsed;
        PatchReferenceArray reference(n);
        (void)ReadReferenceData(file.path(), n, kodak, reference);
        const int stored = reference.StoredRecords();
        ASSERT_GE(stored, 0);
        ASSERT_LE(stored, n);
    }
    // The mutations must leave enough files readable to exercise the full read.
    EXPECT_GT(parsed, kIterations / 10);
}

}  // namespace
}  // namespace tqx::engine
