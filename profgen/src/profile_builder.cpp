/*
 * Runs one profile build, from the caller's patches to the written file. CreateInputProfile fills
 * a heap ProfileBuilder and passes it to ComputeProfile. ComputeProfile checks the patches,
 * applies the model defaults, and builds the input curves and colorant matrix from the raw
 * measurements. It then maps the measurements through the curves in place, fits the regression,
 * fills the table, and derives the output curves from the gray patches. Finally the builder's
 * arrays are lent to WriteProfile.
 */
#include "profile_builder.h"

#include <memory>
#include <new>

#include "curve_tables.h"
#include "icc_writer.h"
#include "model_families.h"
#include "regression.h"
#include "solvers.h"

namespace profgen {
namespace {

// Arrays sized by one header are filled by functions sized by another, so these constants must
// agree.
static_assert(kTableNodes == kGridNodes && kGridPoints == kGridPointsPerAxis);
static_assert(kInputEntries == kInputCurveEntries && kOutputEntries == kOutputCurveEntries);
static_assert(kToneTableEntries == 256 && kCurveTableRows == kInputEntries);

// The key that selects stored curves, byte tables and tone tables: patch count, film flag, the
// option presentVariant and the model identifier.
CurveKey KeyOf(const ProfileBuilder& b) { return {b.count, b.film, b.options.presentVariant, b.modelId}; }

int BuildInputCurves(ProfileBuilder& b, const PatchMeasurement* measurements, const PatchReference* references) {
    const int mode = b.options.inputCurveMode;
    if (mode == kCurvesIdentity) {
        BuildIdentityCurves(b.inputCurves);
        return 1;
    }
    if (mode == kCurvesStored)
        return LoadStoredCurves(KeyOf(b), b.inputCurves[0].data(), b.inputCurves[1].data(), b.inputCurves[2].data());

    const GrayData gray = CollectGrayData(measurements, references, b.count);
    std::array<PowerFit, 3> fits;
    // Each channel gets its own fit of its gray readings against the same gray targets.
    for (int c = 0; c < 3; ++c) fits[c] = FitLogLog(gray.device[c], gray.target);
    BuildPowerCurves(fits, b.inputCurves);
    // Any other supported mode refines the power curves with the model's byte tables. A missing
    // table fails the whole build.
    if (mode == kCurvesPower) return 1;

    ByteTables tables;
    if (!BuildByteTables(KeyOf(b), tables[0].data(), tables[1].data(), tables[2].data())) return 0;
    ApplyByteTables(tables, b.inputCurves);
    return 1;
}

// The gray patches go through the curves a second time, in place, and are
// looked up in the finished table for the lightness clip.
ClipPair GrayEndPoints(const ProfileBuilder& b, PatchMeasurement* measurements) {
    // The gray patches are taken as the last kGrayPatches, lightest first and darkest last.
    // ArgumentsUsable guarantees that first is zero or more.
    const int first = b.count - kGrayPatches;
    MapPatches(b.inputCurves, measurements, first, kGrayPatches);
    const PatchMeasurement& lightest = measurements[first];
    const PatchMeasurement& darkest = measurements[b.count - 1];
    // Only the L' output of each lookup is used.
    const double lightL = LookupTrilinear(b.table, lightest.R, lightest.G, lightest.B)[0];
    const double darkL = LookupTrilinear(b.table, darkest.R, darkest.G, darkest.B)[0];
    return LightnessClipFromGrays(lightL, darkL);
}

int BuildOutputCurves(ProfileBuilder& b, ClipPair lightness) {
    const auto pairs = ChooseClipPairs(b.options, b.film, lightness);
    for (int c = 0; c < 3; ++c) BuildRamp(pairs[c], b.outputCurves[c]);
    // A tone table that cannot be applied makes the whole build return 0.
    return QuantiseLightness(b.outputCurves[0], UsesToneTable(b.options) ? &b.toneTable : nullptr);
}

bool PatchIsFinite(const PatchMeasurement& m) {
    const double v[6] = {m.R, m.G, m.B, m.X, m.Y, m.Z};
    return AllFinite(v, 6);
}

bool PatchIsFinite(const PatchReference& r) {
    const double v[6] = {r.X, r.Y, r.Z, r.L, r.a, r.b};
    return AllFinite(v, 6);
}

// A value that is not a number would spread through every fit and leave a
// profile of noise that still looks written; such a call is refused.
bool ArgumentsUsable(const PatchMeasurement* measurements, const PatchReference* references, int32_t count) {
    // The count check is also what keeps the gray range in GrayEndPoints inside the arrays.
    if (!measurements || !references || count < kGrayPatches) return false;
    for (int p = 0; p < count; ++p)
        if (!PatchIsFinite(measurements[p]) || !PatchIsFinite(references[p])) return false;
    return true;
}

}  // namespace

int ComputeProfile(ProfileBuilder& b, PatchMeasurement* measurements, const PatchReference* references) {
    if (!ArgumentsUsable(measurements, references, b.count)) return 0;
    // The defaults depend on model and film, and must be in place before the curve mode is
    // checked.
    b.options = ApplyDefaults(b.options, b.modelId, b.film);
    if (!IsSupportedCurveMode(b.options.inputCurveMode)) return 0;
    if (!BuildInputCurves(b, measurements, references)) return 0;
    // The matrix is fitted before MapPatches, so it sees the measurements as the caller gave them.
    b.colorant = FitColorantMatrix(measurements, b.count);
    // Fetch the tone table before anything of the caller's is changed, so a
    // failure leaves the arrays as they came.
    if (UsesToneTable(b.options) && !BuildToneTable(KeyOf(b), b.toneTable.data())) return 0;

    // From here on, measurements hold curve-mapped values, and the regression is fitted to those.
    MapPatches(b.inputCurves, measurements, 0, b.count);
    {
        // The model lives only in this block, just long enough to fill and normalise the table.
        RegressionModel model;
        FitRegression(measurements, references, b.count, model);
        FillTable(model, b.table);
        if (b.options.normaliseLightness) NormaliseLightness(model, b.table);
    }
    return BuildOutputCurves(b, GrayEndPoints(b, measurements));
}

int32_t CreateInputProfile(const char* path, PatchMeasurement* measurements, const PatchReference* references,
                           int32_t count, int32_t modelId, int32_t film, const char* description,
                           const BuildOptions& options) {
    if (!path) return 0;
    // nothrow new turns a failed allocation into a plain 0, and the unique_ptr frees the builder
    // on every return.
    std::unique_ptr<ProfileBuilder> builder(new (std::nothrow) ProfileBuilder);
    if (!builder) return 0;
    ProfileBuilder& b = *builder;
    b.count = count;
    b.film = film;
    b.modelId = modelId;
    b.modelCode = ModelCode(modelId);
    b.modelVariant = ModelVariant(modelId);
    b.options = options;
    if (!ComputeProfile(b, measurements, references)) return 0;

    // content only borrows the builder's arrays, which stay alive until WriteProfile has returned.
    ProfileContent content;
    content.modelId = static_cast<uint32_t>(modelId);
    content.film = film;
    content.description = description;
    content.colorant = b.colorant.data();
    for (int c = 0; c < 3; ++c) {
        content.inputCurves[c] = b.inputCurves[c].data();
        content.lutPlanes[c] = b.table.planes[c].data();
        content.outputCurves[c] = b.outputCurves[c].data();
    }
    return WriteProfile(path, content);
}

}  // namespace profgen
