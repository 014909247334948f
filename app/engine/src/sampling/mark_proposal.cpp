/*
 * Finds registration marks for a target image. It fills a mark search with the image's packed
 * 8-bit, three-channel samples and, for each grid row, the layout's last column, runs the finder,
 * and returns the upper-left, upper-right and bottom-right marks with the finder's confidence.
 * When the finder fails, it returns a message carrying the reason for the finder's refusal.
 * ProposeMarksForTarget takes the entry count from a pre-parse of the target data file and the
 * maker flag from that file's header. MarksText writes marks as six comma-separated integers.
 */
#include "engine/sampling/mark_proposal.h"

#include <string>

#include "analysis/marks/finder.h"
#include "engine/reference/patch_tables.h"
#include "engine/reference/reference_data.h"
#include "base/string_table.h"

namespace tqx::engine {
namespace {

// Any refusal code not listed here is reported as no patch grid found.
int Reason(int32_t refusal) {
    switch (refusal) {
        case analysis::kUnusableImage:
            return base::msg::kMarksScanUnusable;
        case analysis::kLayoutMismatch:
            return base::msg::kMarksLayoutMismatch;
        case analysis::kIrregularGrid:
            return base::msg::kMarksIrregularGrid;
        case analysis::kNoGrayScale:
            return base::msg::kMarksNoGrayScale;
        case analysis::kOutsideImage:
            return base::msg::kMarksOutsideImage;
        default:
            return base::msg::kMarksNoPatchGrid;
    }
}

base::PixelPoint ToPixel(const analysis::MarkPoint& p) { return {p.x, p.y}; }

}  // namespace

base::Result<MarkProposal> ProposeMarks(const TargetImage& image, int entryCount, bool kodakTarget) {
    analysis::MarkSearch search;
    search.image.width = image.width;
    search.image.height = image.height;
    search.image.bitsPerSample = 8;
    // Rows are taken as packed, at three bytes per pixel with no padding.
    search.image.stride = image.width * 3;
    // If the sampling buffer does not hold exactly SampleCount samples, the finder is given no
    // pixels at all.
    search.image.pixels = image.sampling.size() == image.SampleCount() ? image.sampling.data() : nullptr;
    const PatchLayout layout = PatchLayout::For(entryCount, kodakTarget);
    for (int row = 1; row <= kGridRows; ++row) {
        for (int column = 1; column <= kGridColumns; ++column) {
            // Columns rise within a row, so each row ends up with its highest contained column. In
            // the Standard layout that is kShortRowColumns for every row.
            if (layout.Contains(row, column)) search.columnsInRow[row - 1] = column;
        }
    }
    analysis::FoundMarks found;
    // Any result other than 1 counts as failure.
    if (analysis::FindRegistrationMarks(search, found) != 1)
        return base::Message(base::msg::kMarksNotFound, base::StringOrEmpty(Reason(found.refusal)));
    return MarkProposal{{ToPixel(found.UL), ToPixel(found.UR), ToPixel(found.BR)}, found.confidence};
}

base::Result<MarkProposal> ProposeMarksForTarget(const TargetImage& image, const std::string& targetFile) {
    NeutralTable neutrals{};
    MeasurementTable measurements{};
    const base::Result<int> count = PreparseTargetData(targetFile, image.bitsPerChannel, neutrals, measurements);
    if (!count) return count.GetStatus();
    // With true passed as the previous flag, a file whose header cannot be opened is treated as a
    // Kodak target.
    return ProposeMarks(image, *count, UpdateKodakFlag(targetFile, true));
}

std::string MarksText(const RegistrationMarks& m) {
    // The order is UL x, UL y, UR x, UR y, BR x, BR y.
    return std::to_string(m.UL.x) + "," + std::to_string(m.UL.y) + "," + std::to_string(m.UR.x) + "," +
           std::to_string(m.UR.y) + "," + std::to_string(m.BR.x) + "," + std::to_string(m.BR.y);
}

}  // namespace tqx::engine
