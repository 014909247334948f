// The measurement file as another colour tool reads it: LittleCMS's own
// CGATS parser finds every patch under its reference file's name with the
// values that were sampled.
#include "report/measurement_file.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <fstream>

#include "report_fixture.h"

namespace tqx::report {
namespace {

using MeasurementFile = testing::ScannedTarget;

// Six decimals are written: a value read back lies within half of the last one.
constexpr double kWritten = 0.5e-6 + 1e-9;

TEST_F(MeasurementFile, LittleCmsReadsBackEveryValueSampled) {
    const std::filesystem::path file = dir_ / "target.ti3";
    const base::Status written =
        WriteMeasurementFile(file, *patches_, {"scan.tif", testing::kReflectiveTarget, "2024-03-09"});
    ASSERT_TRUE(written.Ok()) << written.Failure().Text();
    cmsHANDLE it8 = cmsIT8LoadFromFile(nullptr, file.c_str());
    ASSERT_NE(it8, nullptr);
    EXPECT_STREQ(cmsIT8GetSheetType(it8), "CTI3");
    EXPECT_STREQ(cmsIT8GetProperty(it8, "DEVICE_CLASS"), "INPUT");
    EXPECT_STREQ(cmsIT8GetProperty(it8, "COLOR_REP"), "XYZ_RGB");
    ASSERT_EQ(cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS"), patches_->count);
    const char* device[] = {"RGB_R", "RGB_G", "RGB_B"};
    const char* spread[] = {"STDEV_R", "STDEV_G", "STDEV_B"};
    const char* reference[] = {"XYZ_X", "XYZ_Y", "XYZ_Z", "LAB_L", "LAB_A", "LAB_B"};
    for (int i = 0; i < patches_->count; ++i) {
        const size_t k = static_cast<size_t>(i);
        const std::string name = patches_->references.names[k];
        ASSERT_STREQ(cmsIT8GetDataRowCol(it8, i, 0), name.c_str());
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(cmsIT8GetDataDbl(it8, name.c_str(), device[c]), patches_->spread[k].mean[c] * 100.0 / 255.0,
                        kWritten) << name;
            EXPECT_NEAR(cmsIT8GetDataDbl(it8, name.c_str(), spread[c]),
                        patches_->spread[k].deviation[c] * 100.0 / 255.0, kWritten) << name;
        }
        // The references were read as floats and come back as the same floats.
        const PatchReference& r = patches_->references.records[k];
        const double values[] = {r.X, r.Y, r.Z, r.L, r.a, r.b};
        for (int v = 0; v < 6; ++v)
            EXPECT_EQ(static_cast<float>(cmsIT8GetDataDbl(it8, name.c_str(), reference[v])),
                      static_cast<float>(values[v])) << name << " " << reference[v];
    }
    cmsIT8Free(it8);
}

TEST_F(MeasurementFile, NamesAreTheReferenceFilesAndMeansWhatTheBuilderGets) {
    EXPECT_EQ(patches_->references.names.front(), "A01");
    EXPECT_EQ(patches_->references.names.back(), "GS23");
    for (int i = 0; i < patches_->count; ++i) {
        const size_t k = static_cast<size_t>(i);
        EXPECT_EQ(patches_->spread[k].mean[0], patches_->device[k].R);
        EXPECT_EQ(patches_->spread[k].mean[2], patches_->device[k].B);
        EXPECT_GE(patches_->spread[k].deviation[1], 0.0);
    }
    // The scan's noise shows in the windows.
    EXPECT_GT(patches_->spread[0].deviation[0], 0.0);
}

TEST(WindowSpread, UniformAndSplitWindows) {
    engine::TargetImage image;
    image.width = 2400;
    image.height = 1600;
    image.sampling.assign(image.SampleCount(), 200);
    image.marks = {{50, 50}, {2350, 50}, {2350, 1350}};
    const std::vector<engine::WindowSpread> uniform =
        engine::SamplePatchSpread(image, engine::SamplePlane::Sampling, 288, false);
    ASSERT_EQ(uniform.size(), 288u);
    EXPECT_EQ(uniform[0].mean[1], 200.0);
    EXPECT_EQ(uniform[0].deviation[1], 0.0);
    // Half of the first patch's window at 0, half at 200: mean 100, deviation 100.
    for (int y = 145; y < 150; ++y)
        for (int x = 145; x < 155; ++x) image.sampling[(static_cast<size_t>(y) * image.width + x) * 3] = 0;
    const std::vector<engine::WindowSpread> split =
        engine::SamplePatchSpread(image, engine::SamplePlane::Sampling, 288, false);
    EXPECT_DOUBLE_EQ(split[0].mean[0], 100.0);
    EXPECT_DOUBLE_EQ(split[0].deviation[0], 100.0);
    image.marks.UL.x = 2;  // a window past the left edge
    EXPECT_TRUE(engine::SamplePatchSpread(image, engine::SamplePlane::Sampling, 288, false).empty());
}

}  // namespace
}  // namespace tqx::report
