// The image view after the scan: one corner of the scanned target at one
// image pixel per view pixel, the operator's clicks on the three
// registration marks turned into image pixels, the green bracket of the
// current mark, and the patch centres drawn when "Show Patches" is ticked.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/planes/target_image.h"
#include "workflow/cursor_kind.h"
#include "base/geometry.h"

namespace tqx::workflow {

inline constexpr int kUpperLeftMark = 1;
inline constexpr int kUpperRightMark = 2;
inline constexpr int kBottomRightMark = 3;

// The corner bracket at the current mark's click: a polyline of three
// points, green, pen width 2, arms of 15 pixels.
struct MarkBracket {
    static constexpr int32_t kArm = 15;
    static constexpr int kPenWidth = 2;
    static constexpr uint8_t kRed = 0, kGreen = 255, kBlue = 0;
    std::array<base::ViewPoint, 3> points{};
};

// How the current corner of the sampling plane (8-bit R, G, B, top row
// first) goes to the display library: the first pixel's byte offset in the
// plane, the rows' length in bytes, and the size and place in the view.
struct CornerDraw {
    size_t firstByte = 0;
    size_t rowBytes = 0;
    int32_t width = 0;
    int32_t height = 0;
    base::ViewPoint destination;
};

class AlignmentModel {
public:
    // A new scan of width x height shown in the view; the marks start over.
    void ShowScan(int32_t width, int32_t height, const base::ViewRect& view, bool kodakTarget);
    // Back to step 1: no scan, no marks, no overlay.
    void Discard();
    bool HasScan() const { return imageWidth_ > 0 && imageHeight_ > 0; }

    int CurrentMark() const { return currentMark_; }
    int MarksPlaced() const { return marksPlaced_; }
    const engine::RegistrationMarks& Marks() const { return marks_; }

    // The current corner: the upper-left part of the image for mark 1, the
    // upper-right for mark 2, the bottom-right for mark 3, each in the
    // matching corner of the view at one image pixel per view pixel.
    // Picture() is where it lies in the view, ShownOrigin() the image pixel
    // at the picture's top-left. ImageToView and ViewToImage move a position
    // between the image and the view through that corner; ViewToImage is
    // meaningful inside the picture only.
    base::ViewRect Picture() const;
    base::PixelPoint ShownOrigin() const;
    base::ViewPoint ImageToView(base::PixelPoint image) const;
    base::PixelPoint ViewToImage(base::ViewPoint view) const;
    CornerDraw Draw() const;

    // A click inside the picture places the current mark (and replaces an
    // earlier one); marks 1 and 2 then make the next mark current. The
    // answer is the mark placed, nothing for a click outside the picture.
    std::optional<int> PlaceMark(base::ViewPoint click);
    // Marks found in the scan, placed as if clicked, while none has been
    // placed yet; the first mark's corner is then shown. False otherwise.
    bool ProposeMarks(const engine::RegistrationMarks& marks);
    // Mark navigation within the marks placed and the one after them.
    bool NextMark();
    bool PreviousMark();

    std::optional<MarkBracket> Bracket() const;
    CursorKind Cursor(base::ViewPoint p) const;

    // The patch overlay. Centres are computed only while it is on.
    void SetShowPatches(bool on);
    bool ShowPatches() const { return showPatches_; }
    // The grid centres (without columns 20-22 of rows 1-8 on a Kodak target)
    // and the gray-scale centres that lie in the picture, in view pixels.
    std::vector<base::ViewPoint> OverlayCentres() const;
    int32_t MarkerSize() const { return markerSize_; }
    // Centres computed (image pixels), for tests of when they are computed.
    size_t ComputedCentres() const { return centres_.size(); }

private:
    void ResetMarks();
    void RecomputeOverlay();

    int32_t imageWidth_ = 0;
    int32_t imageHeight_ = 0;
    base::ViewRect view_;
    bool kodakTarget_ = false;

    int currentMark_ = kUpperLeftMark;
    int marksPlaced_ = 0;
    engine::RegistrationMarks marks_;
    std::array<std::optional<base::ViewPoint>, 3> clicks_{};

    bool showPatches_ = false;
    std::vector<base::PixelPoint> centres_;
    int32_t markerSize_ = 0;
};

}  // namespace tqx::workflow
