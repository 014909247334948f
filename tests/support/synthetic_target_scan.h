// A bundled target as the synthetic scanner scans it, turned into the image
// planes a scan gets, with the marks where the scanner drew them and the
// target's reference data as profile creation reads it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/reference/patch_tables.h"
#include "engine/reference/reference_data.h"
#include "engine/planes/target_image.h"
#include "reference_test_files.h"
#include "synthetic/reference_colours.h"
#include "synthetic/synth_scan.h"

namespace tqx::testing {

// The planes of a 16-bit synthetic scan, marks included.
inline engine::TargetImage ImageOfScan(const synth::SynthScan& scan, bool film,
                                       const engine::PresentRenderer& renderPresent = {}) {
    engine::RasterImage raster;
    raster.width = scan.width;
    raster.height = scan.height;
    raster.bitsPerSample = 16;
    raster.channels = 3;
    raster.pixels.resize(scan.pixels.size() * 2);
    std::memcpy(raster.pixels.data(), scan.pixels.data(), raster.pixels.size());
    base::Result<engine::TargetImage> loaded = engine::LoadRawPlane(raster, 0);
    EXPECT_TRUE(loaded) << loaded.Failure().Text();
    engine::TargetImage image = loaded ? std::move(loaded).Value() : engine::TargetImage{};
    engine::BuildPlanes(image, film, renderPresent);
    image.marks = {{scan.UL.x, scan.UL.y}, {scan.UR.x, scan.UR.y}, {scan.BR.x, scan.BR.y}};
    return image;
}

// A print's white paper on a flatbed, or a film's dark base in a black holder.
inline synth::ScanOptions ScanOptionsFor(bool film) {
    synth::ScanOptions options;
    options.width = 1500;
    options.height = 1000;
    options.angleDegrees = 1.0;
    if (film) {
        options.paper = {2.2, 2.3, 2.0, true};
        options.bed = {0.4, 0.4, 0.35, true};
    }
    return options;
}

inline synth::SynthScan ScanOfTarget(const std::string& file, const synth::ScanOptions& options) {
    synth::TargetColours colours;
    EXPECT_TRUE(synth::ReadReferenceColours(file, colours)) << file;
    synth::SynthScan scan;
    EXPECT_EQ(synth::RenderScan(colours, options, scan), 1);
    return scan;
}

struct TargetReference {
    int count = 0;
    bool kodak = false;
    engine::PatchReferenceArray values;
};

inline TargetReference ReferenceOf(const std::string& file) {
    TargetReference reference;
    engine::NeutralTable neutrals{};
    engine::MeasurementTable measurements{};
    reference.count = engine::PreparseTargetData(file, 16, neutrals, measurements).ValueOr(0);
    reference.kodak = engine::UpdateKodakFlag(file, true);
    reference.values = engine::PatchReferenceArray(reference.count);
    (void)engine::ReadReferenceData(file, reference.count, reference.kodak, reference.values);
    return reference;
}

}  // namespace tqx::testing
