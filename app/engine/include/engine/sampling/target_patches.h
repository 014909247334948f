// Every patch of a scanned target with what is known of it: where it lies
// on the target, its sample name in the reference file, the device values
// sampled from the scan with the spread of its sampling window, and its
// reference values. The profile's accuracy, the measurement file and the
// quality report are all made from one such reading, so they can never
// disagree about which patch is which.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/result.h"
#include "engine/reference/patch_tables.h"
#include "engine/sampling/patch_sampling.h"
#include "engine/planes/target_image.h"

namespace tqx::engine {

// A patch's place: a grid position (row 1-12, column 1-22), or, for the
// gray scale, row 0 and the step 1-24 as its column.
struct PatchPlace {
    int row = 0;
    int column = 0;
    bool Neutral() const { return row == 0; }
};

// The mean (exactly what the profile builder receives, 0..255) and the
// population standard deviation of each channel over a sampling window.
struct WindowSpread {
    std::array<double, 3> mean{};
    std::array<double, 3> deviation{};
};

// Means and deviations of the layout's windows in record order; empty when
// a window lies outside the image or the plane is missing.
std::vector<WindowSpread> SamplePatchSpread(const TargetImage& image, SamplePlane plane, int entryCount,
                                            bool kodakTarget);

struct TargetPatches {
    int count = 0;       // entries of the reference file, one record each
    bool kodak = true;   // the maker flag the layout was chosen with
    MeasurementTable device{};           // R, G, B as sampled; X, Y, Z from the pre-parse
    std::vector<WindowSpread> spread;    // count records
    PatchReferenceArray references = PatchReferenceArray(0);  // count records with their names
    std::vector<PatchPlace> places;      // count records
};

// Reads the reference file and samples the image's plane as profile
// creation does. Fails as the data file's pre-parse does when it lists no
// patches (2100, or 2013 when it cannot be opened), with 2009 when a
// sampling window leaves the image, with 2123 when it holds fewer reference
// values than entries and with 2102 when fewer patches are sampled: a
// reading of part of the target would pass for the whole one.
base::Result<TargetPatches> ReadTargetPatches(const TargetImage& image, const std::string& targetFile,
                                              SamplePlane plane);

}  // namespace tqx::engine
