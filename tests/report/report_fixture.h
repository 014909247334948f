// A bundled reflective target as the synthetic scanner scans it, its patches
// read as the exports read them, and a profile built from them by the real
// profile builder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

#include "accuracy/target_accuracy.h"
#include "engine/sampling/target_patches.h"
#include "profgen_library.h"
#include "synthetic_target_scan.h"

namespace tqx::testing {

// The reflective target's reference file in the source tree's data folder; the patch names and
// reference values all come from it.
inline const std::string kReflectiveTarget = std::string(TQX_SOURCE_DIR) + "/data/Q60/R080311.Q60";

class ScannedTarget : public ::testing::Test {
protected:
    // Runs once for the whole suite, each stage feeding the next: the synthetic scan becomes an
    // image, its patches are sampled against the reference file, a profile is built from those
    // patches, and that profile's accuracy is measured on the same patches. The results live in
    // statics so every test of the suite reads the same objects.
    static void SetUpTestSuite() {
        const synth::SynthScan scan = ScanOfTarget(kReflectiveTarget, ScanOptionsFor(false));
        image_ = new engine::TargetImage(ImageOfScan(scan, false));
        base::Result<engine::TargetPatches> read =
            engine::ReadTargetPatches(*image_, kReflectiveTarget, engine::SamplePlane::Sampling);
        ASSERT_TRUE(read.Ok()) << read.Failure().Text();
        patches_ = new engine::TargetPatches(std::move(read).Value());
        // The process id keeps this folder apart from that of another run of the tests going on at
        // the same time.
        dir_ = std::filesystem::temp_directory_path() / ("tqx_report_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        profile_ = dir_ / "scanner.icm";
        ProfgenLibrary profgen;
        ASSERT_NE(profgen.create, nullptr);
        // The builder gets a copy of the device values, so patches_->device stays as it was read.
        engine::MeasurementTable device = patches_->device;
        BuildOptions options{};
        options.useDefaults = 1;
        // The builder answers 1 when it has written the profile.
        ASSERT_EQ(profgen.create(profile_.c_str(), device.data(), patches_->references.data(), patches_->count,
                                 0x4B170003, 0, "Report test", options),
                  1);
        base::Result<accuracy::TargetAccuracy> measured = accuracy::MeasurePatchAccuracy(profile_, *patches_, false);
        ASSERT_TRUE(measured.Ok()) << measured.Failure().Text();
        accuracy_ = new accuracy::TargetAccuracy(std::move(measured).Value());
    }
    // Frees what SetUpTestSuite made and removes the temporary folder together with the profile in
    // it.
    static void TearDownTestSuite() {
        delete image_;
        delete patches_;
        delete accuracy_;
        std::filesystem::remove_all(dir_);
    }

    static engine::TargetImage* image_;
    static engine::TargetPatches* patches_;
    static accuracy::TargetAccuracy* accuracy_;
    static std::filesystem::path dir_, profile_;
};

// Inline definitions let several test files include this header without defining these statics
// twice.
inline engine::TargetImage* ScannedTarget::image_ = nullptr;
inline engine::TargetPatches* ScannedTarget::patches_ = nullptr;
inline accuracy::TargetAccuracy* ScannedTarget::accuracy_ = nullptr;
inline std::filesystem::path ScannedTarget::dir_, ScannedTarget::profile_;

}  // namespace tqx::testing
