/*
 * Runs the profiling steps: a preview and a scan through the scanner, loading a scan file, and
 * building profiles, each of which returns a Result. The two scanner steps fail with an empty
 * message when they were made without a scanner, and they keep the wait cursor up for as long as
 * they run. The creation step can register the new profile with colord, and a registration problem
 * becomes a notice on a successful result.
 */
#include "core/profiling_steps.h"

#include "engine/planes/present_render.h"
#include "engine/planes/scan_file.h"
#include "scanner/cscan.h"
#include "scanner/scanner_models.h"
#include "scanner/view_scans.h"

namespace tqx::core {
namespace {

// The hourglass for as long as a scan step runs.
class BusyCursor {
public:
    // The cursor is cleared in the destructor, so every return path, cancellation included, puts
    // it back.
    explicit BusyCursor(base::StepProgress& progress) : progress_(progress) { progress_.SetWaitCursor(true); }
    ~BusyCursor() { progress_.SetWaitCursor(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    base::StepProgress& progress_;
};

}  // namespace

base::Result<engine::RasterImage> PreviewStep::Run(base::StepProgress& progress) const {
    if (!scanner) return base::Message();
    BusyCursor busy(progress);
    return scanner::PreviewBed(*scanner, picture, film, progress);
}

base::Result<engine::TargetImage> ScanStep::Run(base::StepProgress& progress) const {
    if (!scanner) return base::Message();
    BusyCursor busy(progress);
    base::Result<engine::RasterImage> raw = scanner::ScanFrame(*scanner, frame, picture, film, progress);
    if (!raw) return raw.GetStatus();
    // Esc is honoured between the parts that take time on a large scan.
    if (progress.CancelRequested()) return base::Status::Cancelled();
    // The turn depends on the raw image's shape and on whether this model and media turn tall
    // scans back.
    const bool turnedBack = scanner::TurnsTallScansBack(scanner->ModelCode(), mediaIndex, kodakTarget);
    const int16_t turn = engine::LandscapeTurn(raw->width, raw->height, turnedBack);
    base::Result<engine::TargetImage> image =
        engine::MakeTargetImage(std::move(raw).Value(), scanner->bitsPerChannel(), turn, film, engine::RenderPresent);
    // Cancellation is checked again after the conversion, and an image that was already built is
    // then dropped.
    if (image && progress.CancelRequested()) return base::Status::Cancelled();
    return image;
}

base::Result<engine::TargetImage> ScanFileStep::Run(base::StepProgress& /*progress*/) const {
    return engine::LoadTargetScan(file, film, engine::RenderPresent);
}

base::Result<engine::CreatedProfiles> CreationStep::Run(base::StepProgress& progress) const {
    base::Result<engine::CreatedProfiles> created = engine::BuildProfiles(job, *image, prepared, answer, progress);
    // A failed build, or a step without colord, returns unchanged.
    if (!created || !colord) return created;
    base::Message warning = RegisterWithColord(*colord, created->profile);
    if (warning.Empty()) return created;
    base::Status notices = created.GetStatus();
    notices.AddNotice(std::move(warning));
    // A failed registration does not fail creation: the profiles are kept and the warning is added
    // as a notice.
    return {std::move(created).Value(), std::move(notices)};
}

}  // namespace tqx::core
