// Writing the tonal calibration files at the end of profile creation: the
// tone file and the colour file go into the selected driver edition's DCT
// folder and are copied into the Dct folder of every known edition.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/reference/patch_tables.h"
#include "engine/creation/profile_creation.h"
#include "engine/planes/target_image.h"
#include "engine/tonal/tonal_file_names.h"

namespace tqx::engine {

struct TonalFilesJob {
    const TargetImage* image = nullptr;  // raw plane and registration marks
    ScannerIdentity scanner;
    bool film = false;
    int entryCount = 0;  // N of the reference data file
    std::string modelName;
    HolderChoice holder;
    CalendarDate date;
    std::filesystem::path editionFolder;                 // the selected scanner's edition
    std::vector<std::filesystem::path> editionFolders;   // every known edition, in edition order
};

struct TonalFilesResult {
    std::filesystem::path toneFile;    // empty when not written
    std::filesystem::path colourFile;  // empty when not written
    int copies = 0;                    // files placed into Dct folders
};

// Both files need a tone curve fitted over seven gray-scale steps.
inline constexpr int kMinimumPresentNeutrals = 7;

// Samples the gray scale from the raw plane into neutrals, then writes the
// tone file and the colour file, in this order, and distributes each. With
// fewer than seven present steps neither is written. Nothing is reported to
// the operator: a file or folder that cannot be made is passed over.
TonalFilesResult WriteTonalFiles(const TonalFilesJob& job, NeutralTable& neutrals,
                                 const MeasurementTable& measurements);

// The single steps, for callers that run them apart. Each returns the file
// written, or an empty path.
std::filesystem::path WriteToneFile(const TonalFilesJob& job, NeutralTable& neutrals);
std::filesystem::path WriteColourFile(const TonalFilesJob& job, const NeutralTable& neutrals,
                                      const MeasurementTable& measurements);

// The driver editions whose folders receive the files: Alpha, Beta, Gamma
// and Delta (the scanner object's edition count is checked against it).
inline constexpr size_t kEditionFolderLimit = 4;

// Copies file, replacing, into <edition>/Dct of each of the first
// kEditionFolderLimit folders, creating Dct (not the edition folder) when missing; returns how
// many copies were made. Empty folders are skipped, failures passed over.
int DistributeCalibrationFile(const std::filesystem::path& file,
                              const std::vector<std::filesystem::path>& editionFolders);

}  // namespace tqx::engine
