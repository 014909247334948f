/*
 * Turns rectangles drawn in the on-screen view into scan areas on the scanner bed, and runs the
 * preview and the final scan through a CScan. BedInPicture covers the whole bed at a resolution
 * that fits it into the view, while FrameOnBed maps a frame to bed units and takes its resolution
 * from the frame's longer side. PreviewBed and ScanFrame call SelectForScan first. When either of
 * them then stops early on its own check, it calls EndScan before returning.
 */
#include "scanner/view_scans.h"

#include <algorithm>

#include "base/string_table.h"

namespace tqx::scanner {
namespace {

// Multiplier that turns view pixels per bed unit into the resolution figure handed to
// SnapResolution.
constexpr int kMilliInch = 1000;
// The final scan's longer side is to be about 1.25 view widths.
constexpr int32_t kLongerSideShare = 80;  // percent

// Limits a bed coordinate to 0..extent-1, so -5 on an extent of 8500 gives 0 and 9000 gives 8499;
// a zero extent always gives 0.
int32_t ClampToBed(int64_t v, uint16_t extent) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, extent > 0 ? extent - 1 : 0));
}

}  // namespace

ScanArea BedInPicture(const base::ViewRect& picture, uint16_t bedWidth, uint16_t bedHeight, const CScan& scanner) {
    ScanArea area;
    area.rect = base::BedRect{0, 0, bedWidth, bedHeight};
    // Takes the smaller of the two snapped resolutions so the whole bed fits the picture on both
    // axes; for a 600x800 picture on an 8500x11700 bed the raw figures are 70 and 68. Both bed
    // sides must be non-zero, because they are divisors here.
    area.dpi = std::min(scanner.SnapResolution(static_cast<int>(picture.Width() * int64_t{kMilliInch} / bedWidth)),
                        scanner.SnapResolution(static_cast<int>(picture.Height() * int64_t{kMilliInch} / bedHeight)));
    return area;
}

ScanArea FrameOnBed(const base::ViewRect& frame, const base::ViewRect& picture, uint16_t bedWidth, uint16_t bedHeight,
                    const CScan& scanner) {
    const int64_t viewWidth = picture.Width(), viewHeight = picture.Height();
    // Offsets of the frame inside the picture, scaled from view pixels to bed units; the 64-bit
    // products cannot overflow, and the picture must not be empty because its size is the divisor.
    const int64_t left = (frame.left - picture.left) * int64_t{bedWidth} / viewWidth;
    const int64_t top = (frame.top - picture.top) * int64_t{bedHeight} / viewHeight;
    ScanArea area;
    // Clamping keeps a frame that was drawn partly outside the picture on the bed.
    area.rect.left = ClampToBed(left, bedWidth);
    area.rect.top = ClampToBed(top, bedHeight);
    // The frame's far edge, scaled to the bed, is the last unit scanned.
    area.rect.right = ClampToBed(left + frame.Width() * int64_t{bedWidth} / viewWidth, bedWidth) + 1;
    area.rect.bottom = ClampToBed(top + frame.Height() * int64_t{bedHeight} / viewHeight, bedHeight) + 1;
    // The longer side, from its first unit to its last.
    const int32_t longer = std::max(area.rect.Width(), area.rect.Height()) - 1;
    // Example: a frame whose longer side runs over 3000 bed units gives scaled = 2400, and a
    // 600-pixel view then asks for 600*1000/2400 = 250 before snapping. The max with 1 keeps the
    // division below from dividing by zero for a one-unit frame.
    const int32_t scaled = std::max<int32_t>(1, longer * kLongerSideShare / 100);
    area.dpi = scanner.SnapResolution(static_cast<int>(viewWidth * kMilliInch / scaled));
    return area;
}

base::Result<engine::RasterImage> PreviewBed(CScan& scanner, const base::ViewRect& picture, bool film,
                                             base::StepProgress& progress) {
    // A failed selection is returned as it is, without EndScan.
    if (base::Status selected = scanner.SelectForScan(film); !selected) return selected;
    // A bed of zero width or height would make BedInPicture divide by zero.
    if (!scanner.BedWidth() || !scanner.BedHeight()) {
        // The scanner is still told that the scan is off.
        scanner.EndScan();
        return base::Message(base::msg::kNoScanArea);
    }
    return scanner.Preview(BedInPicture(picture, scanner.BedWidth(), scanner.BedHeight(), scanner), film, progress);
}

base::Result<engine::RasterImage> ScanFrame(CScan& scanner, const base::ViewRect& frame, const base::ViewRect& picture,
                                            bool film, base::StepProgress& progress) {
    // An empty frame is refused before the scanner is selected, so no EndScan is needed for it.
    if (frame.IsEmpty()) return base::Message(base::msg::kEmptyScanRect);
    if (base::Status selected = scanner.SelectForScan(film); !selected) return selected;
    // An empty picture would give FrameOnBed a zero divisor.
    if (picture.IsEmpty()) {
        scanner.EndScan();
        return base::Message(base::msg::kEmptyScanRect);
    }
    return scanner.Scan(FrameOnBed(frame, picture, scanner.BedWidth(), scanner.BedHeight(), scanner), film,
                        progress);
}

}  // namespace tqx::scanner
