// Whether the sampled patches can be the target of the reference data
// file, checked after sampling and before any profile is written: the
// gray-scale steps must run from light to dark in the device values as they
// do in the reference, and the patch colours must follow the reference
// colours. Misplaced marks, a wrong target file or a turned scan fail one
// of the two, where the profile builder would fit whatever it was given.
#pragma once

#include "base/result.h"
#include "engine/reference/patch_tables.h"

namespace tqx::engine {

struct PatchAgreement {
    // Gray steps whose device values are lighter than those of the step
    // before them, where the reference has them darker.
    int grayReversals = 0;
    // How much darker the last gray step is than the first (R + G + B).
    double grayFall = 0.0;
    // How much of the reference X, Y and Z a linear fit of the device values
    // (brought back to linear light) explains: about 1 for a scan of the
    // target, far less for patches that belong to other places.
    double colourFit = 0.0;
};

// measured: the device values of the layout's records (grid positions in
// row order, then the 24 gray steps), reference: the same records' values.
PatchAgreement MeasurePatchAgreement(const MeasurementTable& measured, const PatchReferenceArray& reference,
                                     int entryCount, bool kodakTarget);

// Ok when the patches agree; else 2103 (the gray scale) or 2104 (the colours).
base::Status JudgeAgreement(const PatchAgreement& agreement);

// The check as profile creation runs it.
base::Status CheckSampledPatches(const MeasurementTable& measured, const PatchReferenceArray& reference, int entryCount,
                                 bool kodakTarget);

}  // namespace tqx::engine
