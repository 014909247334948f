// Reads the written profiles back with LittleCMS, an independent reader, and
// checks that they reproduce the target they were built from.
#include <lcms2.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model_families.h"
#include "profgen_library.h"
#include "accuracy/profile_accuracy.h"
#include "synthetic_scanner.h"

namespace {

namespace fs = std::filesystem;

// Colour difference over all patches of a target, as reported by the accuracy measure.
struct DeltaE {
    double mean = 0.0;
    double max = 0.0;
};

// Device values of the untouched target through the profile, against the
// reference Lab values.
DeltaE Evaluate(const fs::path& path, const synthetic::Target& original) {
    cmsHPROFILE device = cmsOpenProfileFromFile(path.c_str(), "r");
    EXPECT_NE(device, nullptr);
    // 1e9 makes every threshold in the callers fail too, not just this check.
    if (!device) return {1e9, 1e9};
    EXPECT_EQ(cmsGetDeviceClass(device), cmsSigInputClass);
    EXPECT_EQ(cmsGetColorSpace(device), cmsSigRgbData);
    EXPECT_EQ(cmsGetPCS(device), cmsSigLabData);
    // Header checks: an input-class profile from RGB device values to Lab.
    cmsCloseProfile(device);
    tqx::accuracy::ProfileAccuracy accuracy;
    const bool measured = tqx::accuracy::MeasureProfileAccuracy(path, original.measurements.data(),
                                                                original.references.data(), original.count(), accuracy);
    EXPECT_TRUE(measured) << path;
    return measured ? DeltaE{accuracy.mean, accuracy.max} : DeltaE{1e9, 1e9};
}

class ProfileLcmsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(library_.create, nullptr);
        // The directory name carries the process id, so test processes running at once keep apart;
        // TearDown removes it.
        dir_ = fs::temp_directory_path() / ("profgen_lcms_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Each call builds a fresh synthetic target of colourPatches colour patches; the default model
    // identifier is the one used below as the fall-back.
    fs::path Build(const std::string& name, const BuildOptions& options, int32_t modelId = 0x77770000,
                   int32_t film = 0, int colourPatches = 264) {
        auto target = synthetic::MakeTarget(colourPatches);
        const fs::path path = dir_ / name;
        // The export returns 1 on success; on failure the path is still returned and Evaluate then
        // fails as well.
        EXPECT_EQ(library_.create(path.c_str(), target.measurements.data(), target.references.data(),
                                  target.count(), modelId, film, name.c_str(), options),
                  1);
        return path;
    }

    ProfgenLibrary library_;
    fs::path dir_;
    // The target every profile is measured against, at MakeTarget's default size.
    const synthetic::Target original_ = synthetic::MakeTarget();
};

TEST_F(ProfileLcmsTest, PowerAndIdentityCurvesReproduceTheTarget) {
    // Modes 0 and 4 are held to a mean below 2 and a worst patch below 8.
    for (int mode : {0, 4}) {
        const DeltaE de = Evaluate(Build("plain.icc", synthetic::PlainOptions(mode)), original_);
        EXPECT_LT(de.mean, 2.0) << mode;
        EXPECT_LT(de.max, 8.0) << mode;
    }
}

TEST_F(ProfileLcmsTest, EveryCurveModeAndDefaultProfileOpens) {
    // Modes 1 and 2 only need a mean below 5.
    for (int mode : {1, 2}) {
        const DeltaE de = Evaluate(Build("mode" + std::to_string(mode) + ".icc", synthetic::PlainOptions(mode)), original_);
        EXPECT_LT(de.mean, 5.0) << mode;
    }
    BuildOptions defaults{};
    defaults.useDefaults = 1;
    // Every film and present-variant combination of the default build must yield a readable input
    // profile; no accuracy bound applies beyond Evaluate's own checks.
    for (int32_t film : {0, 1})
        for (int32_t present : {0, 1}) {
            defaults.presentVariant = present;
            Evaluate(Build("default.icc", defaults, 0x07010000, film), original_);
        }
}

// The defaults, stored curves and tone tables included, judged on colours
// the scanner renders but no target holds: for every model family and the
// fall-back they must come close to the plain profile (identity curves, no
// tone table) built from the same patches.
constexpr double kAllowedDefaultLoss = 0.4;

// The first code of each family with variant 0, then 0x77770000 as the fall-back.
std::vector<int32_t> OneModelPerFamilyAndTheFallBack() {
    std::vector<int32_t> models;
    for (int f = 1; f <= profgen::kFamilyCount; ++f) {
        uint16_t codes[8];
        profgen::FamilyCodes(static_cast<profgen::Family>(f), codes, 8);
        models.push_back(profgen::MakeModelId(codes[0], 0));
    }
    models.push_back(0x77770000);
    return models;
}

TEST_F(ProfileLcmsTest, ReflectiveDefaultsOfEveryFamilyComeCloseToThePlainProfile) {
    // 400 rendered colours that are not the build patches, so the defaults are judged on colours
    // they were not fitted to.
    const synthetic::Target unseen = synthetic::RenderColours(400, 2024u);
    for (int colourPatches : {240, 264}) {
        // The plain mode-4 profile from the same patches is the baseline; colourPatches + 24 in
        // the message counts the gray scale too.
        const double plain =
            Evaluate(Build("plain.icc", synthetic::PlainOptions(4), 0x77770000, 0, colourPatches), unseen).mean;
        for (int32_t model : OneModelPerFamilyAndTheFallBack())
            for (int32_t present : {0, 1}) {
                BuildOptions defaults{};
                defaults.useDefaults = 1;
                defaults.presentVariant = present;
                const double mean = Evaluate(Build("default.icc", defaults, model, 0, colourPatches), unseen).mean;
                // A default build may lose at most 0.4 in mean colour difference against that
                // baseline.
                EXPECT_LE(mean, plain + kAllowedDefaultLoss)
                    << colourPatches + 24 << " patches, model " << std::hex << model << std::dec << ", present "
                    << present << ", plain " << plain;
            }
    }
}

}  // namespace
