// One call of the builder: the per-call state and the sequence from the
// caller's patches to the written profile.
#pragma once

#include <cstdint>

#include "build_options.h"
#include "colorant_matrix.h"
#include "input_curves.h"
#include "lookup_table.h"
#include "output_curves.h"
#include "profgen.h"

namespace profgen {

// Lives on the heap for the length of one call; nothing outlives it.
struct ProfileBuilder {
    int32_t count = 0;
    int32_t film = 0;
    int32_t modelId = 0;
    uint16_t modelCode = 0;
    uint16_t modelVariant = 0;
    BuildOptions options{};

    InputCurves inputCurves{};
    ColorantMatrix colorant{};
    LookupTable table;
    OutputCurves outputCurves{};
    ToneTable toneTable{};
};

// The whole computation but the file: curves, matrix, mapping in place, table and
// output curves. Returns 0, with the caller's arrays untouched, when the
// arguments or the options cannot give a profile.
int ComputeProfile(ProfileBuilder& builder, PatchMeasurement* measurements, const PatchReference* references);

// The whole call. Never throws.
int32_t CreateInputProfile(const char* path, PatchMeasurement* measurements, const PatchReference* references,
                           int32_t count, int32_t modelId, int32_t film, const char* description,
                           const BuildOptions& options);

}  // namespace profgen
