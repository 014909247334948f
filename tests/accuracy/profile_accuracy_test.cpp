// The score of a profile against reference L*a*b*, on profiles LittleCMS
// makes itself, so that the true differences are known.
#include "accuracy/profile_accuracy.h"

#include <lcms2.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tqx::accuracy {
namespace {

namespace fs = std::filesystem;

// The last kGraySteps patches Add creates are the gray scale, and the film tests count it from the
// end of the list.
constexpr int kGraySteps = 24;

class ProfileAccuracyTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the directory name keeps test processes that run at the same time from
        // sharing one profile file.
        dir_ = fs::temp_directory_path() / ("accuracy_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        profile_ = dir_ / "srgb.icc";
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        // ASSERT_TRUE in a void function returns from SetUp on failure, before any patch is added.
        ASSERT_TRUE(cmsSaveProfileToFile(srgb, profile_.c_str()));
        cmsCloseProfile(srgb);
        // Colours first, then a gray scale from light to dark, as a target lists them.
        for (int i = 0; i < 40; ++i) Add(40 + 5 * i, 200 - 4 * i, 30 + 3 * i);
        // Twenty-four steps run the grays 250, 240, … down to 20 with equal channels. The 40
        // colours before them stay within 0–255: red 40–235, green 200–44, blue 30–147.
        for (int step = 0; step < kGraySteps; ++step) Add(250 - 10 * step, 250 - 10 * step, 250 - 10 * step);
    }
    // Removes the directory even after a test has cut the profile short.
    void TearDown() override { fs::remove_all(dir_); }

    // A patch whose reference is what the profile makes of its device values.
    void Add(double r, double g, double b) {
        PatchMeasurement m{r, g, b, 0, 0, 0};
        device_.push_back(m);
        // Each reference is read through the same saved file that the measuring functions open.
        cmsHPROFILE input = cmsOpenProfileFromFile(profile_.c_str(), "r");
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        // cmsFLAGS_NOOPTIMIZE makes LittleCMS evaluate the profile's own pipeline instead of a
        // precalculated table.
        cmsHTRANSFORM t = cmsCreateTransform(input, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_PERCEPTUAL,
                                             cmsFLAGS_NOOPTIMIZE);
        // TYPE_RGB_DBL takes channels from 0 to 1, so 250 becomes 0.980.
        const double rgb[3] = {r / 255.0, g / 255.0, b / 255.0};
        cmsCIELab out{};
        cmsDoTransform(t, rgb, &out, 1);
        cmsDeleteTransform(t);
        cmsCloseProfile(lab);
        cmsCloseProfile(input);
        reference_.push_back(PatchReference{0, 0, 0, out.L, out.a, out.b});
    }
    // Returned as int because the measuring functions take an int count.
    int Count() const { return static_cast<int>(device_.size()); }

    fs::path dir_;
    fs::path profile_;
    std::vector<PatchMeasurement> device_;
    std::vector<PatchReference> reference_;
};

TEST_F(ProfileAccuracyTest, AProfileThatMakesTheReferencesScoresZeroAndAMissShowsOnItsPatch) {
    ProfileAccuracy accuracy;
    ASSERT_TRUE(MeasureProfileAccuracy(profile_, device_.data(), reference_.data(), Count(), accuracy));
    EXPECT_EQ(accuracy.patches, Count());
    ASSERT_EQ(accuracy.differences.size(), device_.size());
    EXPECT_EQ(accuracy.colours.size(), device_.size());
    EXPECT_EQ(accuracy.compared.size(), device_.size());
    EXPECT_LT(accuracy.max, 1e-6);

    // Patch 7 is a colour. After this change it is the only patch whose reference differs from the
    // profile.
    reference_[7].L += 3.0;
    ASSERT_TRUE(MeasureProfileAccuracy(profile_, device_.data(), reference_.data(), Count(), accuracy));
    EXPECT_GT(accuracy.differences[7], 1.0);
    EXPECT_DOUBLE_EQ(accuracy.max, accuracy.differences[7]);
    // All other differences are zero, so the mean is differences[7] / 64.
    EXPECT_NEAR(accuracy.mean, accuracy.differences[7] / Count(), 1e-6);
    // The L in compared[7] equals the changed reference, which shows that compared holds the
    // reference L*a*b*.
    EXPECT_DOUBLE_EQ(accuracy.compared[7][0], reference_[7].L);
}

// The same accuracy object is reused, so each failed call must reset patches and differences.
TEST_F(ProfileAccuracyTest, ACutMissingOrEmptyProfileIsNotScoredAndLeavesNoOldScore) {
    ProfileAccuracy accuracy;
    ASSERT_TRUE(MeasureProfileAccuracy(profile_, device_.data(), reference_.data(), Count(), accuracy));
    EXPECT_TRUE(IsWholeProfile(profile_));

    // Removing a single byte is enough for the profile to be rejected.
    fs::resize_file(profile_, fs::file_size(profile_) - 1);
    EXPECT_FALSE(IsWholeProfile(profile_));
    EXPECT_FALSE(MeasureProfileAccuracy(profile_, device_.data(), reference_.data(), Count(), accuracy));
    EXPECT_EQ(accuracy.patches, 0);
    EXPECT_TRUE(accuracy.differences.empty());

    EXPECT_FALSE(IsWholeProfile(dir_ / "none.icc"));
    EXPECT_FALSE(MeasureProfileAccuracy(dir_ / "none.icc", device_.data(), reference_.data(), Count(), accuracy));
    // 100 bytes is shorter than the 128-byte ICC header.
    fs::resize_file(profile_, 100);  // shorter than a header
    EXPECT_FALSE(IsWholeProfile(profile_));
}

TEST_F(ProfileAccuracyTest, NoPatchesIsNoScore) {
    ProfileAccuracy accuracy;
    EXPECT_FALSE(MeasureProfileAccuracy(profile_, device_.data(), reference_.data(), 0, accuracy));
}

TEST_F(ProfileAccuracyTest, AFilmProfileIsScoredWithItsLightnessStretchedToTheGrayScale) {
    // The reference lightness is the profile's taken through a straight
    // line, as film's density range does: only the stretch separates them.
    for (PatchReference& r : reference_) r.L = (r.L - 8.0) / 0.9;
    ProfileAccuracy plain, film;
    ASSERT_TRUE(MeasureProfileAccuracy(profile_, device_.data(), reference_.data(), Count(), plain));
    ASSERT_TRUE(MeasureFilmProfileAccuracy(profile_, device_.data(), reference_.data(), Count(), film));
    EXPECT_GT(plain.mean, 1.0);
    EXPECT_LT(film.max, 1e-6);
    EXPECT_NEAR(film.compared.front()[0], film.colours.front()[0], 1e-6);
}

TEST_F(ProfileAccuracyTest, AFilmScoreNeedsAGrayScaleOfMoreThanOneLightness) {
    ProfileAccuracy accuracy;
    // Counting one patch fewer drops the darkest gray from the count, and the film score is
    // refused.
    EXPECT_FALSE(MeasureFilmProfileAccuracy(profile_, device_.data(), reference_.data(), kGraySteps - 1, accuracy));
    // Gives every gray, indices 40–63, the same L of 50, so the gray scale has one lightness.
    for (int i = Count() - kGraySteps; i < Count(); ++i) reference_[static_cast<size_t>(i)].L = 50.0;
    EXPECT_FALSE(MeasureFilmProfileAccuracy(profile_, device_.data(), reference_.data(), Count(), accuracy));
}

}  // namespace
}  // namespace tqx::accuracy
