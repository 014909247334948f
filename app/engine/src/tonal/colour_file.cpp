/*
 * Builds the colour file. ColourFilePositions gives the grid positions in file order.
 * FitColourFile turns 264 device values and reference X, Y, Z into per-channel tone polynomials
 * plus a 3 × 3 matrix and its inverse. EncodeColourFile then lays the fit and a header into the
 * record. The tones are fitted first, over the gray steps alone, because the matrix is fitted to
 * device values passed through them.
 */
#include "tonal/colour_file.h"

#include <cstdio>

namespace tqx::engine {

using namespace colour_file;

std::vector<GridPosition> ColourFilePositions() {
    std::vector<GridPosition> positions;
    // Rows and columns start at 1. Positions that OutsideMeasurementRows excludes are skipped, and
    // row-major order is kept.
    for (int row = 1; row <= kGridRows; ++row)
        for (int column = 1; column <= kGridColumns; ++column)
            if (!OutsideMeasurementRows(row, column)) positions.push_back({row, column});
    return positions;
}

std::optional<ColourFit> FitColourFile(const ColourSamples& samples) {
    // Both lists must hold exactly kRecords entries, since the gray steps are found by their
    // index; any other count gives nothing.
    if (samples.rgb.size() != static_cast<size_t>(kRecords) || samples.xyz.size() != samples.rgb.size())
        return std::nullopt;
    std::array<std::vector<double>, 3> device, target;
    // Only the gray steps, from index kGridRecords on, feed the tone fits: X from R, Y from G and
    // Z from B.
    for (size_t i = kGridRecords; i < samples.rgb.size(); ++i)
        for (size_t c = 0; c < 3; ++c) {
            device[c].push_back(samples.rgb[i][c]);
            target[c].push_back(samples.xyz[i][c]);
        }
    ColourFit fit;
    TonePolynomial* tones[3] = {&fit.tones.r, &fit.tones.g, &fit.tones.b};
    for (size_t c = 0; c < 3; ++c)
        if (!FitTonePolynomial(device[c], target[c], tones[c])) return std::nullopt;

    std::vector<Vector3> linear;
    // Every record, grid and gray alike, is linearised through the three tone polynomials before
    // the matrix fit.
    for (const Vector3& rgb : samples.rgb)
        linear.push_back({Evaluate(fit.tones.r, rgb[0]), Evaluate(fit.tones.g, rgb[1]), Evaluate(fit.tones.b, rgb[2])});
    if (!FitColourMatrix(linear, samples.xyz, &fit.matrix) || !Invert(fit.matrix, &fit.inverse))
        return std::nullopt;
    return fit;
}

CalibrationRecord EncodeColourFile(const ColourFileHeader& header, const ColourFit& fit) {
    const bool longRecord = header.scanner.newDriverGeneration;
    const uint32_t size = longRecord ? kRecordBytes : kShortRecordBytes;
    // The short record's model field is 2 bytes narrower, so every later field sits 2 bytes
    // earlier.
    const size_t shift = longRecord ? 0 : 2;
    CalibrationRecord record(size);
    record.PutU32(kOffsetSize, size);
    record.PutText(kOffsetMaker, kTextField, kMaker);
    record.PutText(kOffsetModelName, kTextField, header.modelName);
    char date[kDateField];
    // The year is written as two digits kept non-negative: 105 gives 05 and −3 gives 97.
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", header.date.month, header.date.day,
                  ((header.date.year % 100) + 100) % 100);
    record.PutText(kOffsetDate, kDateField, date);
    if (longRecord)
        record.PutU32(kOffsetModelId, static_cast<uint32_t>(header.scanner.ModelId()));
    else
        record.PutU16(kOffsetModelId, header.scanner.modelCode);
    record.PutU16(kOffsetBitsPerChannel - shift, static_cast<uint16_t>(header.scanner.bitsPerChannel));
    record.PutU16(kOffsetLevels - shift, kLevels);
    record.PutU16(kOffsetFilm - shift, header.film ? 1 : 0);
    for (size_t i = 0; i < 3; ++i) record.PutDouble(kOffsetWhitePoint - shift + 8 * i, kWhitePoint[i]);
    const TonePolynomial* tones[3] = {&fit.tones.r, &fit.tones.g, &fit.tones.b};
    for (size_t c = 0; c < 3; ++c)
        for (size_t k = 0; k < 6; ++k) record.PutDouble(kOffsetTones - shift + 48 * c + 8 * k, (*tones[c])[k]);
    for (size_t r = 0; r < 3; ++r)
        for (size_t c = 0; c < 3; ++c) {
            // The matrices are stored row-major, and each row of 3 doubles takes 24 bytes.
            record.PutDouble(kOffsetMatrix - shift + 24 * r + 8 * c, fit.matrix[r][c]);
            record.PutDouble(kOffsetInverse - shift + 24 * r + 8 * c, fit.inverse[r][c]);
        }
    return record;
}

}  // namespace tqx::engine
