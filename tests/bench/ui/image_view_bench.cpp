// Repainting the image view (1000 x 800) while it shows a corner of a
// 6000 x 4000 scan with the three marks placed and the patch overlay on:
// once with the corner drawn again through the display library (a mark
// placed, the corner switched), once from the view's canvas (a tooltip, a
// window above it moved away).
#include <benchmark/benchmark.h>

#include <QTest>

#include "offscreen_application.h"
#include "picshow.h"
#include "base/dynamic_library.h"
#include "c_image_wnd.h"

namespace {

using namespace tqx;

constexpr base::ViewRect kView{0, 0, 1000, 800};

// Holds one set-up shared by both benchmarks: the display library's three entries, a 6000 x 4000
// 16-bit scan, a model walked to the state with three marks and patches shown, and a view attached
// to that model.
struct ShownScan {
    base::DynamicLibrary picshow;
    core::DisplayEntries display;
    engine::TargetImage scan;
    workflow::ProfilingWindowModel model{workflow::ProfilingSetup{kView}};
    std::unique_ptr<ui::CImageWnd> view;
    bool exposed = false;

    ShownScan() {
        bench::OffscreenApplication();
        (void)picshow.Open(TQX_STAGE_DIR "/TQX/libPicshow32.so");
        display = core::DisplayEntries{picshow.Entry<StartShowImageFn>(picshow::kExportStartShowImage),
                                       picshow.Entry<ShowImageFn>(picshow::kExportShowImage),
                                       picshow.Entry<EndShowImageFn>(picshow::kExportEndShowImage)};
        scan.width = 6000;
        scan.height = 4000;
        scan.bitsPerChannel = 16;
        scan.sampling.resize(scan.SampleCount());
        // Each sample is i * 7 / 3 truncated to a byte, so the picture is not uniform: the first
        // four are 0, 2, 4, 7.
        for (size_t i = 0; i < scan.sampling.size(); ++i) scan.sampling[i] = static_cast<uint8_t>(i * 7 / 3);
        // The order runs preview started, preview finished with a frame, Scan pressed, warm-up
        // ended, scan finished. This brings the model to a shown scan, where image presses place
        // marks.
        model.StartFirstPreview();
        model.PreviewFinished(workflow::PreviewOutcome{true, 1000, 800, base::ViewRect{100, 100, 900, 700}});
        model.Press(workflow::control::kScanOrPrevious);
        model.WarmUpEnded(true);
        model.ScanFinished(true, scan.width, scan.height);
        // 5400 * 13 / 23 = 3052 in integer arithmetic. The marks are at (300,300), (5700,300) and
        // (5700,3352), 5400 apart across and 3052 down. Each one is turned into view coordinates
        // before the press.
        const int down = 5400 * 13 / 23;
        for (base::PixelPoint mark :
             {base::PixelPoint{300, 300}, base::PixelPoint{5700, 300}, base::PixelPoint{5700, 300 + down}})
            model.ImagePress(model.Alignment().ImageToView(mark));
        model.Press(workflow::control::kShowPatches);
        view = std::make_unique<ui::CImageWnd>(display);
        view->SetScan(std::make_shared<const engine::TargetImage>(scan));
        view->resize(kView.Width(), kView.Height());
        view->Attach(&model);
        view->show();
        exposed = QTest::qWaitForWindowExposed(view.get());
    }
};

ShownScan& Shown() {
    // Made on first use and kept for the whole process, so both benchmarks draw the same view.
    static ShownScan* shown = new ShownScan;
    return *shown;
}

void BM_RepaintScanCornerWithMarksAndOverlay(benchmark::State& state) {
    ShownScan& s = Shown();
    if (!s.exposed || !s.display.Complete() || s.model.Alignment().OverlayCentres().empty()) {
        state.SkipWithError("no display library or no overlay");
        return;
    }
    // PictureChanged before each repaint makes the view draw the corner again through the display
    // library. The pictures counter reports how many such draws the loop made.
    const int drawnBefore = s.view->PicturesDrawn();
    for (auto _ : state) {
        s.view->PictureChanged();
        s.view->repaint();
    }
    state.counters["pictures"] = s.view->PicturesDrawn() - drawnBefore;
    state.counters["markers"] = static_cast<double>(s.model.Alignment().OverlayCentres().size());
}
BENCHMARK(BM_RepaintScanCornerWithMarksAndOverlay)->Unit(benchmark::kMillisecond);

void BM_RepaintFromCanvasWithMarksAndOverlay(benchmark::State& state) {
    ShownScan& s = Shown();
    // Without PictureChanged, each repaint is served from the view's canvas.
    for (auto _ : state) s.view->repaint();
}
BENCHMARK(BM_RepaintFromCanvasWithMarksAndOverlay)->Unit(benchmark::kMillisecond);

}  // namespace
