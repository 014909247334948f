/*
 * Shows the profiling window's target image: a cached canvas holds either the preview or one
 * corner of the scan, drawn through the display library, and each paint copies the dirty part of
 * it and then draws the selection frame or the marks on top. The canvas is redrawn only after
 * PictureChanged marks it stale or the view is resized. The animation timer asks the model for
 * ticks and repaints only the outline band. Mouse presses, drags and releases go to the model, and
 * any effects it returns are emitted for the profiling window.
 */
#include "c_image_wnd.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "picshow.h"
#include "qt_points.h"
#include "workflow/selection_frame.h"

namespace tqx::ui {
namespace {

// Fills the canvas wherever no picture covers it, and all of it when there is no model.
const QColor kBackground(96, 96, 96);
const QColor kPatchMarker(255, 220, 0);
constexpr int kMinimumMarker = 3;

base::ViewPoint At(const QMouseEvent* event) { return ViewPointOf(event->position().toPoint()); }

// The outline's pixels: the frame's edges, drawn on the last covered
// pixels, and one pixel either side of them.
QRect OutlineRect(const base::ViewRect& f) { return QRect(f.left, f.top, f.Width(), f.Height()); }

}  // namespace

// The paint can be opaque because each paint copies the canvas over the whole dirty rectangle. The
// timer runs from construction, but Tick does nothing until a model is attached.
CImageWnd::CImageWnd(const core::DisplayEntries& display, QWidget* parent) : QWidget(parent), display_(display) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    connect(&animation_, &QTimer::timeout, this, &CImageWnd::Tick);
    animation_.start(workflow::SelectionFrame::kAnimationMs);
}

void CImageWnd::Attach(workflow::ProfilingWindowModel* model) {
    model_ = model;
    // Detaching stops the marching outline; the stale canvas makes the next paint show only the
    // background.
    if (!model_) animation_.stop();
    PictureChanged();
}

void CImageWnd::SetPreview(engine::RasterImage preview) {
    preview_ = std::move(preview);
    PictureChanged();
}

void CImageWnd::SetScan(std::shared_ptr<const engine::TargetImage> scan) {
    // A null scan becomes an empty image, so scan_ is never null when EnsureCanvas dereferences
    // it.
    scan_ = scan ? std::move(scan) : std::make_shared<engine::TargetImage>();
    PictureChanged();
}

void CImageWnd::PictureChanged() {
    canvasStale_ = true;
    update();
}

void CImageWnd::Tick() {
    if (model_ && model_->AnimationTick()) update(OutlineBand());
}

QRegion CImageWnd::OutlineBand() const {
    if (!model_ || !model_->Frame().HasFrame()) return {};
    const QRect r = OutlineRect(model_->Frame().Frame());
    // For a frame at left 10 with width 100, the outline sits at x 10 and 109, so the band spans x
    // 9 to 11 and 108 to 110.
    return QRegion(r.adjusted(-1, -1, 1, 1)) - QRegion(r.adjusted(2, 2, -2, -2));
}

bool CImageWnd::DrawThroughDisplay(int32_t x, int32_t y, const uint8_t* first, int32_t width, int32_t height,
                                   int32_t rowBytes) {
    // Leaves the canvas untouched and returns false. picturesDrawn_ counts only draws that went
    // through.
    if (!display_.Complete() || !first || width <= 0 || height <= 0) return false;
    PicshowTarget target{canvas_.bits(), canvas_.width(), canvas_.height(),
                         static_cast<int32_t>(canvas_.bytesPerLine()), nullptr, nullptr};
    // end is called only after a start that returned non-zero.
    if (display_.start(&target, picshow::kBitsPerPixel, 0, 1) == 0) return false;
    display_.show(&target, x, y, first, width, height, rowBytes);
    display_.end(&target);
    ++picturesDrawn_;
    return true;
}

void CImageWnd::EnsureCanvas() {
    if (!canvasStale_ && canvas_.size() == size()) return;
    canvasStale_ = false;
    if (canvas_.size() != size()) canvas_ = QImage(size(), QImage::Format_RGB888);
    canvas_.fill(kBackground);
    if (!model_) return;
    const workflow::AlignmentModel& alignment = model_->Alignment();
    if (alignment.HasScan()) {
        // A sampling buffer shorter than the sample count, or a zero width, leaves the background
        // rather than reading past the buffer.
        if (scan_->sampling.size() < scan_->SampleCount() || scan_->width == 0) return;
        const workflow::CornerDraw draw = alignment.Draw();
        // firstByte offsets into sampling to the shown corner's first pixel.
        DrawThroughDisplay(draw.destination.x, draw.destination.y, scan_->sampling.data() + draw.firstByte,
                           draw.width, draw.height, static_cast<int32_t>(draw.rowBytes));
    } else if (!model_->Frame().Picture().IsEmpty() && !preview_.pixels.empty()) {
        // The whole preview at the view's origin; rows follow each other.
        DrawThroughDisplay(0, 0, preview_.pixels.data(), preview_.width, preview_.height, 0);
    }
}

void CImageWnd::paintEvent(QPaintEvent* event) {
    EnsureCanvas();
    QPainter p(this);
    const QRect dirty = event->rect();
    // Only the dirty rectangle is copied, which keeps the outline's band repaints cheap.
    p.drawImage(dirty, canvas_, dirty);
    if (!model_) return;
    if (model_->Alignment().HasScan()) {
        PaintMarks(p);
    } else if (model_->Frame().HasFrame()) {
        PaintFrame(p);
    }
}

// The outline inverts what lies under it, in dashes whose pattern the
// animation shifts.
void CImageWnd::PaintFrame(QPainter& p) const {
    const workflow::SelectionFrame& frame = model_->Frame();
    QPen pen(Qt::white, 1);
    pen.setDashPattern({4, 4});
    // Shifting by 4, half the 8-pixel pattern, swaps dashes and gaps on each phase.
    pen.setDashOffset(frame.OutlinePhase() ? 4 : 0);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    const base::ViewRect& f = frame.Frame();
    // Width minus one puts the edges on the last covered pixels. For example, left 10 and width
    // 100 gives lines at 10 and 109. The clamp keeps an empty frame from getting a negative size.
    p.drawRect(QRect(f.left, f.top, std::max(f.Width() - 1, 0), std::max(f.Height() - 1, 0)));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void CImageWnd::PaintMarks(QPainter& p) const {
    const workflow::AlignmentModel& alignment = model_->Alignment();
    if (alignment.ShowPatches()) {
        // Markers are centred on each patch centre. A size of 5 at x 20 covers x 18 to 22.
        const int size = std::max(alignment.MarkerSize(), kMinimumMarker);
        QList<QRect> markers;
        for (const base::ViewPoint& c : alignment.OverlayCentres())
            markers.append(QRect(c.x - size / 2, c.y - size / 2, size, size));
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(kPatchMarker);
        p.drawRects(markers);
    }
    if (const std::optional<workflow::MarkBracket> bracket = alignment.Bracket()) {
        using B = workflow::MarkBracket;
        p.setPen(QPen(QColor(B::kRed, B::kGreen, B::kBlue), B::kPenWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        QPolygon line;
        for (const base::ViewPoint& q : bracket->points) line << ToQPoint(q);
        p.drawPolyline(line);
    }
}

void CImageWnd::mousePressEvent(QMouseEvent* event) {
    if (!model_ || event->button() != Qt::LeftButton) return;
    const workflow::ProfilingEffects effects = model_->ImagePress(At(event));
    if (!effects.empty()) emit effectsRaised(effects);
}

void CImageWnd::mouseMoveEvent(QMouseEvent* event) {
    if (!model_) return;
    const base::ViewPoint p = At(event);
    if (event->buttons() & Qt::LeftButton) {
        const QRegion before = OutlineBand();
        model_->ImageDrag(p);
        // The union repaints the old outline's band, now erased, as well as the new one.
        update(before + OutlineBand());
    }
    // The cursor follows the model's hit test on every move, with or without a button held.
    setCursor(cursors_.For(model_->ImageCursor(p)));
}

void CImageWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (!model_ || event->button() != Qt::LeftButton) return;
    const workflow::ProfilingEffects effects = model_->ImageRelease(At(event));
    if (!effects.empty()) emit effectsRaised(effects);
}

}  // namespace tqx::ui
