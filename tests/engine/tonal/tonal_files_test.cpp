/*
 * Checks the writers of the two per-scanner calibration files. The tone file holds three fitted
 * tone polynomials and the gray steps present in the reference. The colour file holds the same
 * polynomials and two 3 by 3 matrices. Byte checks read both little-endian layouts field by field
 * through small helpers. The run tests paint a 16-bit scan with a known gray scale and with grid
 * patches whose references follow a fixed matrix. WriteTonalFiles samples that scan's raw plane,
 * writes both files into the chosen edition's DCT folder and copies them into the Dct folder of
 * each edition folder. File naming, failure cases and the limits on distribution are covered too.
 */
#include "engine/tonal/tonal_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tonal/colour_file.h"
#include "engine/sampling/patch_grid.h"
#include "engine/sampling/patch_sampling.h"
#include "tonal/tone_file.h"

namespace tqx::engine {
namespace {

namespace fs = std::filesystem;

// The two identities differ in the flag, which picks the file-name and record forms; 16 is the bit
// depth.
const ScannerIdentity kOldScanner{0x2C, 0, false, 16};
const ScannerIdentity kNewScanner{0x4B17, 0x0003, true, 16};

// Little-endian, low byte first: bytes {0x10, 0x00} read as 16.
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
// Low word first, so the word at at + 2 becomes the high half.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) { return U16(b, at) | uint32_t{U16(b, at + 2)} << 16; }
double F64(const std::vector<uint8_t>& b, size_t at) {
    uint64_t v = 0;
    // Byte at + 7 is shifted in first and ends highest, giving the little-endian bit pattern of
    // the double.
    for (int i = 7; i >= 0; --i) v = v << 8 | b[at + static_cast<size_t>(i)];
    return std::bit_cast<double>(v);
}
std::string Text(const std::vector<uint8_t>& b, size_t at, size_t field) {
    // The field is read at its full width and cut at its first NUL; a field with no NUL comes back
    // whole.
    std::string s(reinterpret_cast<const char*>(b.data() + at), field);
    return s.substr(0, s.find('\0'));
}
// Half-open range: from is checked, to is not.
bool ZeroBetween(const std::vector<uint8_t>& b, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (b[i] != 0) return false;
    return true;
}
std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A file that cannot be opened yields an empty vector, so comparing two missing files counts
    // as equal.
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(TonalFileNames, BothGenerationsMediaAndHolders) {
    // Reflective ends in R and film in T, and codes are written in hex with at least two digits:
    // 0x7 gives "07".
    EXPECT_EQ(ToneFileName(kOldScanner, false), "SM2CR.DCT");
    EXPECT_EQ(ToneFileName(kOldScanner, true), "SM2CT.DCT");
    EXPECT_EQ(ToneFileName({0x2C5, 0, false, 16}, false), "SM2C5R.DCT");
    EXPECT_EQ(ToneFileName({0x7, 0, false, 16}, false), "SM07R.DCT");
    EXPECT_EQ(ToneFileName(kNewScanner, true), "SM4B17_0003T.DCT");
    EXPECT_EQ(ColourFileName(kOldScanner, false, {}), "sm2Cr.cp");
    // The second argument, when its flag is set, puts its number in two digits after "sm": 12
    // gives "sm12", then "2C".
    EXPECT_EQ(ColourFileName(kOldScanner, true, {true, 12}), "sm122Ct.cp");
    EXPECT_EQ(ColourFileName(kNewScanner, false, {}), "sm4B17_0003r.cp");
    const ScannerIdentity small{0x2C, 0x10, true, 16};
    // With the flag set, the reflective form pads the first code to four digits; the film form
    // below does not.
    EXPECT_EQ(ColourFileName(small, false, {}), "sm002C_0010r.cp");
    EXPECT_EQ(ColourFileName(small, true, {}), "sm2C_0010t.cp");  // the drivers' own, shorter form
    EXPECT_EQ(ColourFileName(small, true, {true, 2}), "sm02002C_0010t.cp");
}

NeutralTable GrayScale(int bits) {
    NeutralTable table{};
    // The largest code at the given depth, 65535 at 16 bits.
    const double top = (1 << bits) - 1;
    for (int i = 0; i < kNeutralCount; ++i) {
        // Step 0 is at full level and step 23 at 1/24.
        const double level = 1.0 - i / 24.0;  // lightest first
        // Each channel is a fixed fraction of the level, truncated; at 16 bits step 0 has R =
        // 0.9·65535, which truncates to 58981.
        auto code = [&](double f) { return static_cast<uint16_t>(f * level * top); };
        table[static_cast<size_t>(i)] = {7, code(0.9), code(0.85), code(0.8), code(0.96), code(1.0), code(0.83), 0, 0, 0};
    }
    return table;
}

TEST(ToneFile, EveryByteOfAFullGrayScale) {
    const NeutralTable table = GrayScale(16);
    const std::vector<NeutralPatch> present = PresentNeutrals(table);
    ASSERT_EQ(present.size(), 24u);
    const auto tones = FitToneFileCurves(present);
    ASSERT_TRUE(tones);
    const std::vector<uint8_t> b = EncodeToneFile(16, present, *tones).bytes();
    // 288 header bytes plus 24 records of 20 bytes each.
    ASSERT_EQ(b.size(), 768u);
    EXPECT_EQ(b[0], 'I');
    EXPECT_EQ(b[1], 'I');
    EXPECT_EQ(U16(b, 2), 1);
    EXPECT_EQ(U16(b, 4), 16);
    EXPECT_EQ(U16(b, 6), 24);
    EXPECT_EQ(U16(b, 8), 5);
    EXPECT_EQ(U16(b, 10), 17);
    // Offsets 10 and 12 hold 17 and 23, the first and last of the seven darkest steps the fit
    // uses; see the next test.
    EXPECT_EQ(U16(b, 12), 23);
    EXPECT_EQ(U16(b, 14), 0);
    const TonePolynomial* channels[3] = {&tones->r, &tones->g, &tones->b};
    for (size_t c = 0; c < 3; ++c)
        for (size_t k = 0; k < 6; ++k) EXPECT_EQ(F64(b, 16 + 48 * c + 8 * k), (*channels[c])[k]);
    EXPECT_TRUE(ZeroBetween(b, 160, 288));
    for (size_t i = 0; i < 24; ++i) {
        const size_t at = 288 + 20 * i;
        const NeutralPatch& n = table[i];
        // Word 0 comes out as 0 even though the table holds 7 in that field.
        EXPECT_EQ(U16(b, at), 0) << "word 0 is cleared";
        const uint16_t words[] = {n.R, n.G, n.B, n.X, n.Y, n.Z};
        for (size_t w = 0; w < 6; ++w) EXPECT_EQ(U16(b, at + 2 + 2 * w), words[w]);
        EXPECT_TRUE(ZeroBetween(b, at + 14, at + 20));
    }
}

TEST(ToneFile, CurvesComeFromTheDarkestSevenSteps) {
    NeutralTable table = GrayScale(16);
    // Change a light step: the fit must not notice.
    NeutralTable lighter = table;
    // Step 2 is among the lightest, so halving its X must leave the red curve unchanged.
    lighter[2].X = static_cast<uint16_t>(lighter[2].X / 2);
    const auto a = FitToneFileCurves(PresentNeutrals(table));
    const auto b = FitToneFileCurves(PresentNeutrals(lighter));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->r, b->r);
    // The fitted curve reproduces the darkest steps it was made from.
    for (size_t i = 17; i < 24; ++i) EXPECT_NEAR(Evaluate(a->r, table[i].R), table[i].X, 1.0);
}

TEST(ToneFile, MissingStepsShortenTheList) {
    NeutralTable table = GrayScale(8);
    // A single zero reference component is enough to drop a step.
    table[4].Y = 0;  // the reference file did not name it
    table[9] = {};
    const std::vector<NeutralPatch> present = PresentNeutrals(table);
    ASSERT_EQ(present.size(), 22u);
    // Later steps move up one place: present[4] is table[5].
    EXPECT_EQ(present[4].X, table[5].X);
    const auto tones = FitToneFileCurves(present);
    ASSERT_TRUE(tones);
    const std::vector<uint8_t> b = EncodeToneFile(8, present, *tones).bytes();
    EXPECT_EQ(b.size(), 288u + 22 * 20);
    EXPECT_EQ(U16(b, 6), 22);
    // With 22 steps the seven darkest are indices 15 to 21.
    EXPECT_EQ(U16(b, 10), 15);
    EXPECT_EQ(U16(b, 12), 21);
}

// Every slot gets a distinct value, so a coefficient written to the wrong place shows up.
ColourFit SampleFit() {
    ColourFit fit;
    for (size_t k = 0; k < 6; ++k) {
        fit.tones.r[k] = 1.0 + static_cast<double>(k);
        fit.tones.g[k] = 10.0 + static_cast<double>(k);
        fit.tones.b[k] = 100.0 + static_cast<double>(k);
    }
    for (size_t r = 0; r < 3; ++r)
        for (size_t c = 0; c < 3; ++c) {
            fit.matrix[r][c] = 0.1 * static_cast<double>(3 * r + c + 1);
            fit.inverse[r][c] = -0.2 * static_cast<double>(3 * r + c + 1);
        }
    return fit;
}

// The older record stores a 2-byte identity where the newer one stores 4, so every body offset
// moves down by shift; 152 - shift holds the bit depth and 156 - shift the film flag.
void ExpectColourBody(const std::vector<uint8_t>& b, size_t shift, const ColourFit& fit, bool film) {
    EXPECT_EQ(U16(b, 152 - shift), 16);
    EXPECT_EQ(U16(b, 154 - shift), 256);
    EXPECT_EQ(U16(b, 156 - shift), film ? 1 : 0);
    EXPECT_EQ(F64(b, 158 - shift), 96.42);
    EXPECT_EQ(F64(b, 166 - shift), 100.0);
    EXPECT_EQ(F64(b, 174 - shift), 82.51);
    const TonePolynomial* tones[3] = {&fit.tones.r, &fit.tones.g, &fit.tones.b};
    for (size_t c = 0; c < 3; ++c)
        for (size_t k = 0; k < 6; ++k) EXPECT_EQ(F64(b, 182 - shift + 48 * c + 8 * k), (*tones[c])[k]);
    for (size_t r = 0; r < 3; ++r)
        for (size_t c = 0; c < 3; ++c) {
            // Rows are 24 bytes apart; the second matrix follows the first 72 bytes later and ends
            // the 470-byte record.
            EXPECT_EQ(F64(b, 326 - shift + 24 * r + 8 * c), fit.matrix[r][c]);
            EXPECT_EQ(F64(b, 398 - shift + 24 * r + 8 * c), fit.inverse[r][c]);
        }
}

TEST(ColourFile, LongRecordOfTheNewerGeneration) {
    const ColourFit fit = SampleFit();
    const std::vector<uint8_t> b =
        EncodeColourFile({"Opticap 9000 with a very long model name that will not fit in the field at all", {2014, 3, 9},
                          kNewScanner, true},
                         fit)
            .bytes();
    ASSERT_EQ(b.size(), 470u);
    // The record starts with its own length.
    EXPECT_EQ(U32(b, 0), 470u);
    EXPECT_EQ(Text(b, 4, 64), "Veltrano");
    EXPECT_TRUE(ZeroBetween(b, 4 + 8, 68));
    // A name too long for the 64-byte field keeps 63 characters and a closing NUL.
    EXPECT_EQ(Text(b, 68, 64).size(), 63u);
    EXPECT_EQ(b[131], 0);
    // The date is written as MM/DD/YY.
    EXPECT_EQ(Text(b, 132, 16), "03/09/14");
    EXPECT_TRUE(ZeroBetween(b, 140, 148));
    // The newer identity packs the first code into the high word and the second into the low word.
    EXPECT_EQ(U32(b, 148), 0x4B170003u);
    ExpectColourBody(b, 0, fit, true);
}

TEST(ColourFile, ShortRecordOfTheOlderGeneration) {
    const ColourFit fit = SampleFit();
    const std::vector<uint8_t> b = EncodeColourFile({"Opticap 2C", {2009, 11, 28}, kOldScanner, false}, fit).bytes();
    ASSERT_EQ(b.size(), 468u);
    EXPECT_EQ(U32(b, 0), 468u);
    EXPECT_EQ(Text(b, 68, 64), "Opticap 2C");
    EXPECT_EQ(Text(b, 132, 16), "11/28/09");
    // Only the first code is stored, as a 16-bit word, which makes this record 2 bytes shorter.
    EXPECT_EQ(U16(b, 148), 0x2C);
    ExpectColourBody(b, 2, fit, false);
}

// A 16-bit scan with a pitch of 20 pixels, every window painted flat.
class TonalFilesRun : public ::testing::Test {
protected:
    // Marks from (40, 20) to (500, 280) give 460/23 = 260/13 = 20 pixels a pitch; the gray row at
    // y 20 + 14.5·20 = 310 and the last step at x 500 leave their windows inside this size.
    static constexpr uint16_t kWidth = 540, kHeight = 360;

    void SetUp() override {
        // The test name keeps each test in its own folder; remove_all clears anything a crashed
        // earlier run left behind.
        root_ = fs::temp_directory_path() / ("tqx_tonal_files_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        alpha_ = root_ / "Opticap Alpha";
        gamma_ = root_ / "Opticap Gamma";
        fs::create_directories(alpha_);
        fs::create_directories(gamma_);

        image_.width = kWidth;
        image_.height = kHeight;
        image_.bitsPerChannel = 16;
        image_.raw16.assign(image_.SampleCount(), 0);
        image_.marks = {{40, 20}, {500, 20}, {500, 280}};
        neutrals_ = GrayScale(16);
        const GridGeometry grid = MeasureGrid(image_.marks);
        for (int i = 0; i < kNeutralCount; ++i) {
            const NeutralPatch& n = neutrals_[static_cast<size_t>(i)];
            // Gray steps get the device codes of the gray scale, which are cleared from neutrals_
            // at the end of SetUp.
            Paint(NeutralCentre(grid, image_.marks, i), n.R, n.G, n.B);
        }
        // Grid patches: device values and references related by a fixed matrix
        // after the same tone curve as the gray scale (linear here).
        const std::vector<GridPosition> positions = ColourFilePositions();
        for (size_t m = 0; m < positions.size(); ++m) {
            // Different multipliers keep the three channels from moving together across the
            // patches; each stays below 59000.
            const uint16_t r = static_cast<uint16_t>(3000 + (m * 397) % 50000);
            const uint16_t g = static_cast<uint16_t>(4000 + (m * 613) % 50000);
            const uint16_t b = static_cast<uint16_t>(5000 + (m * 211) % 50000);
            Paint(PatchCentre(grid, image_.marks, positions[m].row, positions[m].column), r, g, b);
            // X is 0.6 of R and 0.4 of G after each channel is put through the gray scale's tone
            // line; dividing by 655 puts the value on the reference scale.
            measurements_[m].X = (0.6 * r * 0.96 / 0.9 + 0.4 * g / 0.85) / 655;
            measurements_[m].Y = (0.2 * r / 0.9 + 0.8 * g / 0.85) / 655;
            measurements_[m].Z = (b * 0.83 / 0.8) / 655;
        }
        for (size_t i = 0; i < 24; ++i) {
            // The gray-step references come after the grid records, at index 240.
            measurements_[240 + i].X = neutrals_[i].X / 655.0;
            measurements_[240 + i].Y = neutrals_[i].Y / 655.0;
            measurements_[240 + i].Z = neutrals_[i].Z / 655.0;
        }
        // Only the device codes are cleared, so the run must refill them from the scan while the
        // references stay.
        for (NeutralPatch& n : neutrals_) n.R = n.G = n.B = 0;  // sampled by the run
    }
    void TearDown() override { fs::remove_all(root_); }

    void Paint(base::PixelPoint centre, uint16_t r, uint16_t g, uint16_t b) {
        for (int y = centre.y - 5; y < centre.y + 5; ++y)
            for (int x = centre.x - 5; x < centre.x + 5; ++x) {
                uint16_t* p = image_.raw16.data() + (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3;
                p[0] = r, p[1] = g, p[2] = b;
            }
    }

    // Files are written into alpha_ and copied to both editions; the date and model name go into
    // the colour file's header.
    TonalFilesJob Job(const ScannerIdentity& scanner) {
        TonalFilesJob job;
        job.image = &image_;
        job.scanner = scanner;
        job.entryCount = 288;
        job.modelName = "Opticap Test";
        job.date = {2026, 12, 8};
        job.editionFolder = alpha_;
        job.editionFolders = {alpha_, gamma_};
        return job;
    }

    fs::path root_, alpha_, gamma_;
    TargetImage image_;
    NeutralTable neutrals_{};
    MeasurementTable measurements_{};
};

TEST_F(TonalFilesRun, WritesBothFilesAndCopiesThemToEveryEdition) {
    const TonalFilesResult result = WriteTonalFiles(Job(kOldScanner), neutrals_, measurements_);
    EXPECT_EQ(result.toneFile, alpha_ / "DCT" / "SM2CR.DCT");
    EXPECT_EQ(result.colourFile, alpha_ / "DCT" / "sm2Cr.cp");
    // Two files copied to each of two editions.
    EXPECT_EQ(result.copies, 4);
    EXPECT_EQ(fs::file_size(result.toneFile), 768u);
    EXPECT_EQ(fs::file_size(result.colourFile), 468u);
    for (const fs::path& edition : {alpha_, gamma_}) {
        // The copies go to "Dct" although the files are written to "DCT"; both must match byte for
        // byte.
        EXPECT_EQ(ReadFile(edition / "Dct" / "SM2CR.DCT"), ReadFile(result.toneFile));
        EXPECT_EQ(ReadFile(edition / "Dct" / "sm2Cr.cp"), ReadFile(result.colourFile));
    }
    // The gray scale was sampled from the raw plane.
    const std::vector<uint8_t> tone = ReadFile(result.toneFile);
    // Word 1 of the first tone record is the lightest step's R as sampled from raw16.
    EXPECT_EQ(U16(tone, 288 + 2), GrayScale(16)[0].R);
    // The run writes the sampled codes back into the table passed to it.
    EXPECT_EQ(neutrals_[23].B, GrayScale(16)[23].B);
}

TEST_F(TonalFilesRun, ColourMatrixMapsLinearisedDeviceValuesToReferences) {
    const fs::path file = WriteTonalFiles(Job(kNewScanner), neutrals_, measurements_).colourFile;
    ASSERT_FALSE(file.empty());
    const std::vector<uint8_t> b = ReadFile(file);
    ASSERT_EQ(b.size(), 470u);
    TonePolynomial r{};
    for (size_t k = 0; k < 6; ++k) r[k] = F64(b, 182 + 8 * k);
    // Gray-scale X is 0.96/0.9 of R: the tone curve is that line.
    EXPECT_NEAR(Evaluate(r, 45000), 45000 * 0.96 / 0.9, 2.0);
    // References were scaled by 655 back to device codes, so X = 0.6 R' + 0.4 G'.
    EXPECT_NEAR(F64(b, 326), 0.6, 5e-3);
    EXPECT_NEAR(F64(b, 334), 0.4, 5e-3);
    EXPECT_NEAR(F64(b, 342), 0.0, 5e-3);
    // 390 = 326 + 24·2 + 8·2, which is row 2, column 2 of the first matrix.
    EXPECT_NEAR(F64(b, 390), 1.0, 5e-3);  // Z row, B column
}

TEST_F(TonalFilesRun, EightBitReferencesAreScaledByTwo) {
    // The same scan at 8 bits: device codes are the top byte, and the
    // references (0..100) reach device codes through 255 div 100 = 2.
    image_.bitsPerChannel = 8;
    image_.raw8.resize(image_.raw16.size());
    // Each 8-bit code is the top byte of its 16-bit one, and raw16 is cleared so that only raw8
    // can be read.
    for (size_t i = 0; i < image_.raw16.size(); ++i) image_.raw8[i] = static_cast<uint8_t>(image_.raw16[i] >> 8);
    image_.raw16.clear();
    const NeutralTable gray = GrayScale(16);
    for (size_t i = 0; i < 24; ++i) {
        neutrals_[i].X = static_cast<uint16_t>(gray[i].X >> 8);
        neutrals_[i].Y = static_cast<uint16_t>(gray[i].Y >> 8);
        neutrals_[i].Z = static_cast<uint16_t>(gray[i].Z >> 8);
        // The references are the 8-bit codes halved, so the writer's factor of 2 restores them.
        measurements_[240 + i] = {0, 0, 0, neutrals_[i].X / 2.0, neutrals_[i].Y / 2.0, neutrals_[i].Z / 2.0};
    }
    const GridGeometry grid = MeasureGrid(image_.marks);
    const std::vector<GridPosition> positions = ColourFilePositions();
    for (size_t m = 0; m < positions.size(); ++m) {
        uint16_t rgb[3];
        ASSERT_TRUE(SampleRawWindow(image_, PatchCentre(grid, image_.marks, positions[m].row, positions[m].column), rgb));
        // Truncation to 8 bits changes the device means, so the X references are rebuilt from the
        // windows as this depth samples them; only row 0 of the matrix is checked.
        measurements_[m].X = (0.6 * rgb[0] * 0.96 / 0.9 + 0.4 * rgb[1] / 0.85) / 2.0;
    }
    // The older form at 8 bits: the body shift of 2 puts the bit depth at 150 and the matrix at
    // 324.
    const fs::path file = WriteTonalFiles(Job({0x2C, 0, false, 8}), neutrals_, measurements_).colourFile;
    ASSERT_FALSE(file.empty());
    const std::vector<uint8_t> b = ReadFile(file);
    EXPECT_EQ(U16(b, 150), 8);
    EXPECT_NEAR(F64(b, 324), 0.6, 0.03);  // a scale of 2.55 would give 0.77
    EXPECT_NEAR(F64(b, 332), 0.4, 0.03);
}

TEST_F(TonalFilesRun, TooFewGrayStepsWriteNeitherFile) {
    // Only steps 0 to 5 keep a nonzero X, so six steps remain present.
    for (size_t i = 6; i < 24; ++i) neutrals_[i].X = 0;
    const TonalFilesResult result = WriteTonalFiles(Job(kOldScanner), neutrals_, measurements_);
    EXPECT_TRUE(result.toneFile.empty());
    EXPECT_TRUE(result.colourFile.empty());
    // Neither file is created at all, not even an empty one.
    EXPECT_FALSE(fs::exists(alpha_ / "DCT" / "SM2CR.DCT"));
    EXPECT_FALSE(fs::exists(alpha_ / "DCT" / "sm2Cr.cp"));
}

TEST_F(TonalFilesRun, ColourFileNeedsTheFullGrid) {
    TonalFilesJob job = Job(kOldScanner);
    // 252 entries sample 19 columns, so the grid the colour file needs is incomplete, while the
    // gray scale still gives a tone file.
    job.entryCount = 252;
    const TonalFilesResult result = WriteTonalFiles(job, neutrals_, measurements_);
    EXPECT_FALSE(result.toneFile.empty());
    EXPECT_TRUE(result.colourFile.empty());
}

TEST_F(TonalFilesRun, MarksOutsideTheImageWriteNothing) {
    // BR.x 860 lies past the 540-pixel width.
    image_.marks = {{400, 20}, {860, 20}, {860, 280}};
    const TonalFilesResult result = WriteTonalFiles(Job(kOldScanner), neutrals_, measurements_);
    EXPECT_TRUE(result.toneFile.empty());
    EXPECT_TRUE(result.colourFile.empty());
}

TEST_F(TonalFilesRun, UnwritableFoldersArePassedOver) {
    std::ofstream(root_ / "not a folder") << "x";
    TonalFilesJob job = Job(kOldScanner);
    // A plain file and an empty path are skipped, so only gamma_ receives both files.
    job.editionFolders = {root_ / "not a folder", fs::path{}, gamma_};
    const TonalFilesResult result = WriteTonalFiles(job, neutrals_, measurements_);
    EXPECT_EQ(result.copies, 2);
    EXPECT_TRUE(fs::exists(gamma_ / "Dct" / "SM2CR.DCT"));

    job.editionFolder = root_ / "not a folder";
    // An edition folder that is a plain file gives an empty path from WriteToneFile.
    EXPECT_TRUE(WriteToneFile(job, neutrals_).empty());

    // An edition whose folder has gone gets no folders made for it.
    job.editionFolder = root_ / "gone";
    job.editionFolders = {root_ / "gone too", gamma_};
    EXPECT_TRUE(WriteToneFile(job, neutrals_).empty());
    // Only gamma_ counts, where the source already sits; the missing edition is not created.
    EXPECT_EQ(DistributeCalibrationFile(gamma_ / "Dct" / "SM2CR.DCT", job.editionFolders), 1);
    EXPECT_FALSE(fs::exists(root_ / "gone"));
    EXPECT_FALSE(fs::exists(root_ / "gone too"));
}

TEST_F(TonalFilesRun, DistributionStopsAfterFourEditions) {
    std::vector<fs::path> editions;
    for (int i = 0; i < 5; ++i) fs::create_directory(editions.emplace_back(root_ / ("edition" + std::to_string(i))));
    std::ofstream(root_ / "SM2CR.DCT") << "tone";
    // Five editions, but copying stops after four, and the fifth does not even get a Dct folder.
    EXPECT_EQ(DistributeCalibrationFile(root_ / "SM2CR.DCT", editions), 4);
    EXPECT_TRUE(fs::exists(editions[3] / "Dct" / "SM2CR.DCT"));
    EXPECT_FALSE(fs::exists(editions[4] / "Dct"));
    // Replacing an older copy, and a file already in place stays whole.
    std::ofstream(editions[0] / "Dct" / "SM2CR.DCT") << "older and longer";
    EXPECT_EQ(DistributeCalibrationFile(root_ / "SM2CR.DCT", editions), 4);
    EXPECT_EQ(ReadFile(editions[0] / "Dct" / "SM2CR.DCT").size(), 4u);
    // Copying a file onto its own place still counts as one copy and leaves its 4 bytes intact.
    EXPECT_EQ(DistributeCalibrationFile(editions[0] / "Dct" / "SM2CR.DCT", {editions[0]}), 1);
    EXPECT_EQ(ReadFile(editions[0] / "Dct" / "SM2CR.DCT").size(), 4u);
}

}  // namespace
}  // namespace tqx::engine
