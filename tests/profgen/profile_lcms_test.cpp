// Reads the written profiles back with LittleCMS, an independent reader, and
// checks that they reproduce the target they were built from.
#include <lcms2.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "profgen_library.h"
#include "synthetic_scanner.h"

namespace {

namespace fs = std::filesystem;

struct DeltaE {
    double mean = 0.0;
    double max = 0.0;
};

// Device values of the untouched target through the profile, against the
// reference Lab values.
DeltaE Evaluate(const fs::path& path, const synthetic::Target& original) {
    cmsHPROFILE device = cmsOpenProfileFromFile(path.c_str(), "r");
    EXPECT_NE(device, nullptr);
    if (!device) return {1e9, 1e9};
    EXPECT_EQ(cmsGetDeviceClass(device), cmsSigInputClass);
    EXPECT_EQ(cmsGetColorSpace(device), cmsSigRgbData);
    EXPECT_EQ(cmsGetPCS(device), cmsSigLabData);
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM transform = cmsCreateTransform(device, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_PERCEPTUAL, 0);
    EXPECT_NE(transform, nullptr);
    DeltaE result{1e9, 1e9};
    if (transform) {
        result = {};
        for (int p = 0; p < original.count(); ++p) {
            const auto& m = original.measurements[p];
            const double rgb[3] = {m.R / 255.0, m.G / 255.0, m.B / 255.0};
            cmsCIELab out;
            cmsDoTransform(transform, rgb, &out, 1);
            const auto& r = original.references[p];
            const cmsCIELab ref{r.L, r.a, r.b};
            const double de = cmsCIE2000DeltaE(&out, &ref, 1, 1, 1);
            result.mean += de;
            result.max = std::max(result.max, de);
        }
        result.mean /= original.count();
        cmsDeleteTransform(transform);
    }
    cmsCloseProfile(lab);
    cmsCloseProfile(device);
    return result;
}

class ProfileLcmsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(library_.create, nullptr);
        dir_ = fs::temp_directory_path() / ("profgen_lcms_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Build(const std::string& name, const BuildOptions& options, int32_t modelId = 0x77770000,
                   int32_t film = 0) {
        auto target = synthetic::MakeTarget();
        const fs::path path = dir_ / name;
        EXPECT_EQ(library_.create(path.c_str(), target.measurements.data(), target.references.data(),
                                  target.count(), modelId, film, name.c_str(), options),
                  1);
        return path;
    }

    ProfgenLibrary library_;
    fs::path dir_;
    const synthetic::Target original_ = synthetic::MakeTarget();
};

TEST_F(ProfileLcmsTest, PowerAndIdentityCurvesReproduceTheTarget) {
    for (int mode : {0, 4}) {
        const DeltaE de = Evaluate(Build("plain.icc", synthetic::PlainOptions(mode)), original_);
        EXPECT_LT(de.mean, 2.0) << mode;
        EXPECT_LT(de.max, 8.0) << mode;
    }
}

TEST_F(ProfileLcmsTest, EveryCurveModeAndDefaultProfileOpens) {
    for (int mode : {1, 2}) {
        const DeltaE de = Evaluate(Build("mode" + std::to_string(mode) + ".icc", synthetic::PlainOptions(mode)), original_);
        EXPECT_LT(de.mean, 5.0) << mode;
    }
    BuildOptions defaults{};
    defaults.useDefaults = 1;
    for (int32_t film : {0, 1})
        for (int32_t present : {0, 1}) {
            defaults.presentVariant = present;
            Evaluate(Build("default.icc", defaults, 0x07010000, film), original_);
        }
}

}  // namespace
