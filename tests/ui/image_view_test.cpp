// The image view under the mouse: the selection frame's corners and edges
// grabbed within 3 pixels, a new frame 4 pixels away, the cursors over the
// handles, and the marching outline repainting only its band.
#include <QPaintEvent>
#include <QTest>

#include "picshow.h"
#include "base/dynamic_library.h"
#include "c_image_wnd.h"

namespace tqx::testing {
namespace {

using workflow::ProfilingEffect;
using workflow::ProfilingEffects;

// ViewRect holds left, top, right and bottom, so the proposal runs from x 100 to 300 and from y
// 100 to 250.
constexpr base::ViewRect kView{0, 0, 576, 768};
constexpr base::ViewRect kProposal{100, 100, 300, 250};

// Collects the regions the view is asked to paint.
class PaintLog : public QObject {
public:
    QList<QRegion> regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) regions.append(static_cast<QPaintEvent*>(event)->region());
        // Returning false lets the view still handle each paint it is sent.
        return false;
    }
};

}  // namespace

class ImageViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ACornerIsGrabbedUpToThreePixelsOutsideIt();
    void FourPixelsAwayAPressStartsANewFrame();
    void AnEdgeMovesAloneAndTheWholeFrameMovesFromInside();
    void TheCursorNamesTheHandleUnderIt();
    void TheMarchingOutlineRepaintsOnlyItsBand();

private:
    // The move through the midpoint lets the view see motion before the release.
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(view_.get(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view_.get(), (from + to) / 2);
        QTest::mouseMove(view_.get(), to);
        QTest::mouseRelease(view_.get(), Qt::LeftButton, {}, to);
    }
    base::ViewRect Frame() const { return model_->Frame().Frame(); }

    base::DynamicLibrary picshow_;
    core::DisplayEntries display_;
    std::unique_ptr<workflow::ProfilingWindowModel> model_;
    std::unique_ptr<ui::CImageWnd> view_;
};

void ImageViewTest::init() {
    // The model reports a finished 425 x 585 preview with its proposed frame before the view is
    // attached to it.
    model_ = std::make_unique<workflow::ProfilingWindowModel>(workflow::ProfilingSetup{kView});
    model_->StartFirstPreview();
    model_->PreviewFinished(workflow::PreviewOutcome{true, 425, 585, kProposal});
    // The display library is loaded from the staged install, and its three entries are handed to
    // the view.
    QVERIFY(picshow_.Open(TQX_STAGE_DIR "/TQX/libPicshow32.so").Ok());
    display_ = core::DisplayEntries{picshow_.Entry<StartShowImageFn>(picshow::kExportStartShowImage),
                                    picshow_.Entry<ShowImageFn>(picshow::kExportShowImage),
                                    picshow_.Entry<EndShowImageFn>(picshow::kExportEndShowImage)};
    view_ = std::make_unique<ui::CImageWnd>(display_);
    view_->resize(kView.Width(), kView.Height());
    view_->Attach(model_.get());
    engine::RasterImage preview;
    preview.width = 425;
    preview.height = 585;
    preview.pixels.assign(preview.RowBytes() * 585, 0x80);
    view_->SetPreview(std::move(preview));
    view_->show();
    // Waiting until the window is exposed makes the mouse events and paints reach a shown window.
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
}

void ImageViewTest::cleanup() {
    // The view goes before the model it is attached to.
    view_.reset();
    model_.reset();
}

void ImageViewTest::ACornerIsGrabbedUpToThreePixelsOutsideIt() {
    // The point (97, 97) lies 3 pixels outside the top-left corner both ways, so that corner alone
    // follows the drag.
    Drag(QPoint(97, 97), QPoint(50, 60));
    QCOMPARE(Frame(), (base::ViewRect{50, 60, 300, 250}));
    Drag(QPoint(303, 253), QPoint(320, 270));  // the bottom-right corner, 3 pixels out both ways
    QCOMPARE(Frame(), (base::ViewRect{50, 60, 320, 270}));
}

void ImageViewTest::FourPixelsAwayAPressStartsANewFrame() {
    // At 4 pixels out the press grabs nothing, so the frame is rebuilt from the press point to the
    // release point.
    Drag(QPoint(96, 96), QPoint(150, 160));
    QCOMPARE(Frame(), (base::ViewRect{96, 96, 150, 160}));
    // Dragged up and left of its start, it is still ordered.
    Drag(QPoint(400, 500), QPoint(350, 420));
    QCOMPARE(Frame(), (base::ViewRect{350, 420, 400, 500}));
}

void ImageViewTest::AnEdgeMovesAloneAndTheWholeFrameMovesFromInside() {
    // Only the left edge follows the drag, so the 15-pixel vertical move is ignored.
    Drag(QPoint(103, 175), QPoint(120, 190));  // 3 pixels inside the left edge
    QCOMPARE(Frame(), (base::ViewRect{120, 100, 300, 250}));
    Drag(QPoint(200, 247), QPoint(210, 300));  // the bottom edge
    QCOMPARE(Frame(), (base::ViewRect{120, 100, 300, 300}));
    Drag(QPoint(200, 200), QPoint(230, 180));  // inside: moves, keeps its size
    // The move of (30, -20) shifts x from 120..300 to 150..330 and y from 100..300 to 80..280.
    QCOMPARE(Frame(), (base::ViewRect{150, 80, 330, 280}));
    Drag(QPoint(200, 200), QPoint(-500, 200));  // kept inside the picture
    // Dragged far left, the frame stops at 0 and keeps its width of 180.
    QCOMPARE(Frame().left, 0);
    QCOMPARE(Frame().Width(), 180);
}

void ImageViewTest::TheCursorNamesTheHandleUnderIt() {
    auto shapeAt = [&](QPoint p) {
        QTest::mouseMove(view_.get(), p);
        return view_->cursor().shape();
    };
    QCOMPARE(shapeAt(QPoint(100, 100)), Qt::SizeFDiagCursor);
    // (298, 252) lies within 3 pixels of the bottom-right corner (300, 250).
    QCOMPARE(shapeAt(QPoint(298, 252)), Qt::SizeFDiagCursor);
    QCOMPARE(shapeAt(QPoint(300, 100)), Qt::SizeBDiagCursor);
    QCOMPARE(shapeAt(QPoint(98, 250)), Qt::SizeBDiagCursor);
    QCOMPARE(shapeAt(QPoint(102, 180)), Qt::SizeHorCursor);
    QCOMPARE(shapeAt(QPoint(200, 97)), Qt::SizeVerCursor);
    QCOMPARE(shapeAt(QPoint(200, 180)), Qt::SizeAllCursor);
    QCOMPARE(shapeAt(QPoint(20, 20)), Qt::BitmapCursor);  // the drawing cross, elsewhere on the preview
    // (500, 700) lies outside the 425 x 585 preview.
    QCOMPARE(shapeAt(QPoint(500, 700)), Qt::ArrowCursor);  // beyond the preview
}

void ImageViewTest::TheMarchingOutlineRepaintsOnlyItsBand() {
    PaintLog log;
    // The filter is installed after the first picture is drawn, so that the initial full paint is
    // not logged.
    QTRY_COMPARE(view_->PicturesDrawn(), 1);
    view_->installEventFilter(&log);
    // At least two paints must come from the outline's animation within 2 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(log.regions.size() >= 2, 2000);
    const QRegion band = view_->OutlineBand();
    // Every painted region must lie inside the band.
    for (const QRegion& painted : log.regions) QVERIFY((painted - band).isEmpty());
    QVERIFY(band.contains(QPoint(100, 100)) && band.contains(QPoint(299, 249)));
    QVERIFY(!band.contains(QPoint(200, 180)));
    QCOMPARE(view_->PicturesDrawn(), 1);  // the preview is not drawn again for it
}

}  // namespace tqx::testing

QTEST_MAIN(tqx::testing::ImageViewTest)
#include "image_view_test.moc"
