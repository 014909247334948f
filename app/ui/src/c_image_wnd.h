// The target image view of the profiling window. In step 1 it shows the
// preview of the bed with the selection frame, whose outline marches on a
// 300 ms timer (repainting only the outline's band) and whose corners, edges
// and inside the operator drags; in steps 2 and 3 it shows one corner of the
// scanned target at one pixel for one, with the current mark's bracket and,
// while "Show Patches" is ticked, the patch centres.
//
// The pictures go through the display library into a canvas of the view's
// size, redrawn only when what it shows changes; the frame, the bracket and
// the overlay are painted over it. The view only renders the profiling
// window's model and forwards the mouse to it; what a click asks for comes
// back as effects for the profiling window to carry out.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "engine/planes/image_file.h"
#include "engine/planes/target_image.h"
#include "core/sibling_libraries.h"
#include "image_cursors.h"
#include "workflow/profiling_window_model.h"

namespace tqx::ui {

class CImageWnd : public QWidget {
    Q_OBJECT
public:
    explicit CImageWnd(const core::DisplayEntries& display, QWidget* parent = nullptr);

    // The model whose state is shown; nullptr once the window is going.
    void Attach(workflow::ProfilingWindowModel* model);
    // The preview the last preview scan made (8-bit R, G, B); empty: none.
    void SetPreview(engine::RasterImage preview);
    // The scanned image to show in steps 2 and 3, shared with the session
    // (which replaces, never changes, an image a view may hold).
    void SetScan(std::shared_ptr<const engine::TargetImage> scan);
    // What is shown has changed: the next paint draws the picture again.
    void PictureChanged();

    // The pixels just around the selection frame's outline, which the
    // marching outline repaints.
    QRegion OutlineBand() const;
    // Pictures drawn through the display library so far (the canvas is
    // drawn only when what it shows changes).
    int PicturesDrawn() const { return picturesDrawn_; }

signals:
    void effectsRaised(const tqx::workflow::ProfilingEffects& effects);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Tick();
    void EnsureCanvas();
    bool DrawThroughDisplay(int32_t x, int32_t y, const uint8_t* first, int32_t width, int32_t height,
                            int32_t rowBytes);
    void PaintFrame(QPainter& p) const;
    void PaintMarks(QPainter& p) const;

    const core::DisplayEntries& display_;
    std::shared_ptr<const engine::TargetImage> scan_ = std::make_shared<engine::TargetImage>();
    workflow::ProfilingWindowModel* model_ = nullptr;
    engine::RasterImage preview_;
    QImage canvas_;
    bool canvasStale_ = true;
    int picturesDrawn_ = 0;
    QTimer animation_;
    ImageCursors cursors_;
};

}  // namespace tqx::ui
