#include "cli/scan_input.h"

#include <cstdio>
#include <string>
#include <utility>

#include "analysis/rotate_engine.h"
#include "engine/image_file.h"
#include "engine/mark_proposal.h"
#include "engine/reference_data.h"
#include "shell/operator.h"
#include "shell/string_table.h"

namespace tqx::cli {
namespace {

constexpr int16_t kLandscapeTurn = 90;

bool TurnToLandscape(RasterImage& scan) {
    if (scan.width >= scan.height) return true;
    std::vector<uint8_t> turned(scan.pixels.size());
    if (!RotateInterleaved(scan.pixels.data(), scan.width, scan.height, scan.channels, scan.bitsPerSample,
                           kLandscapeTurn, turned.data()))
        return false;
    scan.pixels.swap(turned);
    std::swap(scan.width, scan.height);
    return true;
}

}  // namespace

bool LoadScanFile(const std::filesystem::path& file, bool film, const std::vector<int>& marks,
                  const PresentRenderer& renderPresent, TargetImage& image, Operator& op) {
    RasterImage scan;
    std::string error;
    if (!ReadImageFile(file, scan, error)) {
        op.ShowText(file.string() + ": " + error);
        return false;
    }
    if (!TurnToLandscape(scan)) {
        op.ShowMessage(msg::kNotEnoughMemory);
        return false;
    }
    if (!LoadRawPlane(scan, scan.bitsPerSample, image, error)) {
        op.ShowText(file.string() + ": " + error);
        return false;
    }
    scan = RasterImage{};  // the raw plane holds the samples now
    BuildPlanes(image, film, renderPresent);
    if (marks.size() == 6) image.marks = {{marks[0], marks[1]}, {marks[2], marks[3]}, {marks[4], marks[5]}};
    return true;
}

bool FindMarksUnlessGiven(const std::vector<int>& marks, const std::filesystem::path& targetFile,
                          TargetImage& image, Operator& op) {
    if (!marks.empty()) return true;
    NeutralTable neutrals{};
    MeasurementTable measurements{};
    const int count = PreparseTargetData(targetFile.string(), image.bitsPerChannel, neutrals, measurements);
    if (count == 0) {
        op.ShowMessage(msg::kNoPatchesInTarget);
        return false;
    }
    const MarkProposal proposal = ProposeMarks(image, count, UpdateKodakFlag(targetFile.string(), true));
    if (!proposal.found) {
        op.ShowMessage(msg::kMarksNotFound, StringOrEmpty(proposal.reason));
        return false;
    }
    image.marks = proposal.marks;
    char confidence[16];
    std::snprintf(confidence, sizeof confidence, "%.2f", proposal.confidence);
    std::printf("%s %s\n", FormatMessage(msg::kMarksFound, confidence).c_str(), MarksText(proposal.marks).c_str());
    return true;
}

}  // namespace tqx::cli
