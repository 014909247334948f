/*
 * Writes the tone file and the colour file for a scanned target into the edition's DCT folder,
 * then copies each into the Dct folder of every listed edition. WriteTonalFiles runs the tone file
 * first. Its SampleNeutralsFromRaw replaces the present neutrals' values with raw-plane means,
 * which WriteColourFile then uses as the gray-step device values. Each writer returns an empty
 * path on any failure, and an empty path skips that file's distribution.
 */
#include "engine/tonal/tonal_files.h"

#include <system_error>

#include "tonal/colour_file.h"
#include "engine/sampling/patch_grid.h"
#include "engine/sampling/patch_sampling.h"
#include "tonal/tone_file.h"

namespace tqx::engine {

namespace {

int PresentCount(const NeutralTable& neutrals) {
    int count = 0;
    for (const NeutralPatch& p : neutrals) count += IsPresentNeutral(p) ? 1 : 0;
    return count;
}

// The file goes into <edition>/DCT, made when missing. Only that folder is
// made: an edition folder that has gone is passed over, not conjured up.
std::filesystem::path WriteIntoToneFolder(const TonalFilesJob& job, const std::string& name,
                                          const CalibrationRecord& record) {
    // Without an edition folder nothing is written, and the empty path reports it.
    if (job.editionFolder.empty()) return {};
    const std::filesystem::path folder = ToneFolder(job.editionFolder);
    std::error_code ignored;
    // The error is ignored: when the folder cannot be made, the write below fails and reports that
    // instead.
    std::filesystem::create_directory(folder, ignored);
    const std::filesystem::path file = folder / name;
    // WriteRecordFile writes through a temporary file, so a failed write leaves any earlier file
    // whole.
    if (!WriteRecordFile(file, record.bytes())) return {};
    return file;
}

// The colour file's 264 records line up with the reference rows of the
// measurement table only for targets with 288 or 264 entries; for the
// others the pre-parse leaves fewer rows and the matrix would pair patches
// with the wrong references.
bool ColourLayoutMatches(int entryCount) {
    return entryCount == kFullTargetCount || entryCount == kKodakTargetCount;
}

// Truncated means from the raw plane, references scaled to device codes by
// the integer quotient (2^bits - 1) div 100.
bool SampleColourFile(const TonalFilesJob& job, const NeutralTable& neutrals, const MeasurementTable& measurements,
                      ColourSamples* samples) {
    const TargetImage& image = *job.image;
    const GridGeometry grid = MeasureGrid(image.marks);
    // Grid patches are sampled from the raw plane in the order ColourFilePositions gives. One
    // window outside the image fails the whole file.
    for (const GridPosition& p : ColourFilePositions()) {
        uint16_t rgb[3];
        if (!SampleRawWindow(image, PatchCentre(grid, image.marks, p.row, p.column), rgb)) return false;
        samples->rgb.push_back({double(rgb[0]), double(rgb[1]), double(rgb[2])});
    }
    // The gray steps follow the grid, with every neutral taken in table order. FitColourFile
    // rejects the samples unless the two together make kRecords.
    for (const NeutralPatch& n : neutrals) samples->rgb.push_back({double(n.R), double(n.G), double(n.B)});
    // The integer quotient comes first: 16 bits give 65535 / 100 = 655, and 8 bits give 255 / 100
    // = 2.
    const double scale = static_cast<double>(((1u << job.scanner.bitsPerChannel) - 1) / 100);
    for (int i = 0; i < colour_file::kRecords; ++i) {
        // Measurement rows 0 to kRecords − 1 serve as the references, in the same order as the
        // device values.
        const PatchMeasurement& m = measurements[static_cast<size_t>(i)];
        samples->xyz.push_back({m.X * scale, m.Y * scale, m.Z * scale});
    }
    return true;
}

}  // namespace

std::filesystem::path WriteToneFile(const TonalFilesJob& job, NeutralTable& neutrals) {
    // A null image, or a gray step whose window cannot be read, writes nothing.
    if (job.image == nullptr || !SampleNeutralsFromRaw(*job.image, neutrals)) return {};
    const std::vector<NeutralPatch> present = PresentNeutrals(neutrals);
    // With too few usable gray steps for the curve fit, nothing is written.
    if (present.size() < static_cast<size_t>(kMinimumPresentNeutrals)) return {};
    const std::optional<ChannelTones> tones = FitToneFileCurves(present);
    if (!tones) return {};
    return WriteIntoToneFolder(job, ToneFileName(job.scanner, job.film),
                               EncodeToneFile(job.scanner.bitsPerChannel, present, *tones));
}

std::filesystem::path WriteColourFile(const TonalFilesJob& job, const NeutralTable& neutrals,
                                      const MeasurementTable& measurements) {
    if (job.image == nullptr || !ColourLayoutMatches(job.entryCount)) return {};
    // Channel depths outside 8 to 16 bits write nothing.
    if (job.scanner.bitsPerChannel < 8 || job.scanner.bitsPerChannel > 16) return {};
    ColourSamples samples;
    if (!SampleColourFile(job, neutrals, measurements, &samples)) return {};
    const std::optional<ColourFit> fit = FitColourFile(samples);
    if (!fit) return {};
    const ColourFileHeader header{job.modelName, job.date, job.scanner, job.film};
    return WriteIntoToneFolder(job, ColourFileName(job.scanner, job.film, job.holder),
                               EncodeColourFile(header, *fit));
}

int DistributeCalibrationFile(const std::filesystem::path& file,
                              const std::vector<std::filesystem::path>& editionFolders) {
    int copies = 0;
    // At most kEditionFolderLimit folders are served, and empty entries are skipped.
    for (size_t i = 0; i < editionFolders.size() && i < kEditionFolderLimit; ++i) {
        if (editionFolders[i].empty()) continue;
        const std::filesystem::path folder = DistributionFolder(editionFolders[i]);
        std::error_code error;
        std::filesystem::create_directory(folder, error);
        const std::filesystem::path target = folder / file.filename();
        // When the target does not exist yet, equivalent reports an error and false, and the copy
        // goes ahead.
        if (std::filesystem::equivalent(file, target, error)) {
            ++copies;  // already in place: copying onto itself would empty it
            continue;
        }
        // The error is cleared so the outcome of equivalent does not carry into the copy's report.
        error.clear();
        // copy_file returns false on failure, which leaves the count unchanged; overwrite_existing
        // replaces an older copy.
        if (std::filesystem::copy_file(file, target, std::filesystem::copy_options::overwrite_existing, error))
            ++copies;
    }
    return copies;
}

TonalFilesResult WriteTonalFiles(const TonalFilesJob& job, NeutralTable& neutrals,
                                 const MeasurementTable& measurements) {
    TonalFilesResult result;
    // Both files need at least kMinimumPresentNeutrals present gray steps. With fewer, the default
    // result reports no files and no copies.
    if (PresentCount(neutrals) < kMinimumPresentNeutrals) return result;
    result.toneFile = WriteToneFile(job, neutrals);
    if (!result.toneFile.empty()) result.copies += DistributeCalibrationFile(result.toneFile, job.editionFolders);
    // This runs after WriteToneFile, so the neutrals hold raw-plane means; copies sums the
    // distributions of both files.
    result.colourFile = WriteColourFile(job, neutrals, measurements);
    if (!result.colourFile.empty())
        result.copies += DistributeCalibrationFile(result.colourFile, job.editionFolders);
    return result;
}

}  // namespace tqx::engine
