// The default profiles, stored curves and tone tables included, judged on
// colours the synthetic scanner renders but no target holds: for every
// model family and the fall-back they must come close to the plain profile
// (identity curves, no tone table) built from the same patches.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model_families.h"
#include "profgen_library.h"
#include "profile_accuracy.h"
#include "synthetic_scanner.h"

namespace {

namespace fs = std::filesystem;

// Worse than the plain profile by at most this mean CIEDE2000.
constexpr double kAllowedLoss = 0.4;
constexpr int kJudgedColours = 400;
constexpr int32_t kFallBackModel = 0x77770000;

std::vector<int32_t> OneModelPerFamily() {
    std::vector<int32_t> models;
    for (int f = 1; f <= profgen::kFamilyCount; ++f) {
        uint16_t codes[8];
        profgen::FamilyCodes(static_cast<profgen::Family>(f), codes, 8);
        models.push_back(profgen::MakeModelId(codes[0], 0));
    }
    models.push_back(kFallBackModel);
    return models;
}

class DefaultAccuracy : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(library_.create, nullptr);
        dir_ = fs::temp_directory_path() / ("profgen_accuracy_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Mean CIEDE2000 over the judged colours of a profile built from a fresh
    // target of the given size.
    double MeanError(int colourPatches, int32_t modelId, const BuildOptions& options) {
        synthetic::Target target = synthetic::MakeTarget(colourPatches);
        const fs::path path = dir_ / "judged.icc";
        EXPECT_EQ(library_.create(path.c_str(), target.measurements.data(), target.references.data(), target.count(),
                                  modelId, 0, "judged", options),
                  1);
        tqx::ProfileAccuracy accuracy;
        EXPECT_TRUE(tqx::MeasureProfileAccuracy(path, colours_.measurements.data(), colours_.references.data(),
                                                colours_.count(), accuracy));
        return accuracy.mean;
    }

    ProfgenLibrary library_;
    fs::path dir_;
    const synthetic::Target colours_ = synthetic::RenderColours(kJudgedColours, 2024u);
};

TEST_F(DefaultAccuracy, ReflectiveDefaultsOfEveryFamilyComeCloseToThePlainProfile) {
    for (int colourPatches : {240, 264}) {
        const double plain = MeanError(colourPatches, kFallBackModel, synthetic::PlainOptions(4));
        for (int32_t model : OneModelPerFamily())
            for (int32_t present : {0, 1}) {
                BuildOptions defaults{};
                defaults.useDefaults = 1;
                defaults.presentVariant = present;
                const double mean = MeanError(colourPatches, model, defaults);
                EXPECT_LE(mean, plain + kAllowedLoss) << colourPatches + 24 << " patches, model " << std::hex << model
                                                      << std::dec << ", present " << present << ", plain " << plain;
            }
    }
}

}  // namespace
