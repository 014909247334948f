/*
 * Builds and writes the tone file. PresentNeutrals reduces the neutral table to the steps that are
 * present, FitToneFileCurves fits one curve per channel to the last seven of them, and
 * EncodeToneFile lays the header, the curves and one record per step into a CalibrationRecord.
 * WriteRecordFile stores encoded bytes through base::WriteReplacing.
 */
#include "tonal/tone_file.h"

#include <fstream>

#include "base/temporary_file.h"

namespace tqx::engine {

using namespace tone_file;

base::Status WriteRecordFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    return base::WriteReplacing(path, [&](const std::filesystem::path& file) {
        // Writes into the file the callback is handed; a stream still failed after close yields an
        // error naming the destination path.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        return out ? base::Status()
                   : base::Status(base::Message::Verbatim(path.string() + ": the file could not be written"));
    });
}

std::vector<NeutralPatch> PresentNeutrals(const NeutralTable& neutrals) {
    std::vector<NeutralPatch> present;
    for (NeutralPatch patch : neutrals) {
        if (!IsPresentNeutral(patch)) continue;
        // The patch is a copy, so clearing word 0 leaves the caller's table unchanged.
        patch.reserved0 = 0;
        present.push_back(patch);
    }
    return present;
}

std::optional<ChannelTones> FitToneFileCurves(const std::vector<NeutralPatch>& present) {
    if (present.size() < static_cast<size_t>(kFittedNeutrals)) return std::nullopt;
    std::vector<double> r, g, b, x, y, z;
    // Only the last kFittedNeutrals entries are fitted; with ten steps, indices 3 to 9.
    for (size_t i = present.size() - kFittedNeutrals; i < present.size(); ++i) {
        const NeutralPatch& p = present[i];
        r.push_back(p.R), g.push_back(p.G), b.push_back(p.B);
        x.push_back(p.X), y.push_back(p.Y), z.push_back(p.Z);
    }
    ChannelTones tones;
    // Short-circuits: once a channel fails, later channels are not fitted and nothing is returned.
    if (!FitTonePolynomial(r, x, &tones.r) || !FitTonePolynomial(g, y, &tones.g) ||
        !FitTonePolynomial(b, z, &tones.b))
        return std::nullopt;
    return tones;
}

CalibrationRecord EncodeToneFile(int bitsPerChannel, const std::vector<NeutralPatch>& present,
                                 const ChannelTones& tones) {
    const auto count = static_cast<uint16_t>(present.size());
    CalibrationRecord header(kHeaderBytes);
    header.PutU16(kOffsetByteOrder, kByteOrder);
    header.PutU16(kOffsetVersion, kVersion);
    header.PutU16(kOffsetBitsPerChannel, static_cast<uint16_t>(bitsPerChannel));
    header.PutU16(kOffsetCount, count);
    header.PutU16(kOffsetDegree, kToneDegree);
    // These indices match the range FitToneFileCurves used; ten steps give 3 and 9.
    header.PutU16(kOffsetFirstFitted, static_cast<uint16_t>(count - kFittedNeutrals));
    header.PutU16(kOffsetLastFitted, static_cast<uint16_t>(count - 1));
    size_t offset = kOffsetCoefficients;
    // Eighteen doubles, R then G then B, each c0 to c5, fill bytes 16 to 159.
    for (const TonePolynomial* p : {&tones.r, &tones.g, &tones.b})
        for (double c : *p) {
            header.PutDouble(offset, c);
            offset += 8;
        }
    for (const NeutralPatch& patch : present) {
        CalibrationRecord record(kRecordBytes);
        const uint16_t words[10] = {0, patch.R, patch.G, patch.B, patch.X, patch.Y, patch.Z,
                                    patch.reserved7, patch.reserved8, patch.reserved9};
        // Ten 16-bit words at byte offsets 0 to 18 fill the 20-byte record, word 0 always zero.
        for (size_t w = 0; w < 10; ++w) record.PutU16(2 * w, words[w]);
        header.Append(record);
    }
    return header;
}

}  // namespace tqx::engine
