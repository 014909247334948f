#include "core/profiling_steps.h"

#include "engine/planes/present_render.h"
#include "engine/planes/scan_file.h"
#include "scanner/cscan.h"
#include "scanner/scanner_models.h"
#include "scanner/view_scans.h"

namespace tqx {
namespace {

// The hourglass for as long as a scan step runs.
class BusyCursor {
public:
    explicit BusyCursor(StepProgress& progress) : progress_(progress) { progress_.SetWaitCursor(true); }
    ~BusyCursor() { progress_.SetWaitCursor(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    StepProgress& progress_;
};

}  // namespace

Result<RasterImage> PreviewStep::Run(StepProgress& progress) const {
    if (!scanner) return Message();
    BusyCursor busy(progress);
    return PreviewBed(*scanner, picture, film, progress);
}

Result<TargetImage> ScanStep::Run(StepProgress& progress) const {
    if (!scanner) return Message();
    BusyCursor busy(progress);
    Result<RasterImage> raw = ScanFrame(*scanner, frame, picture, film, progress);
    if (!raw) return raw.GetStatus();
    // Esc is honoured between the parts that take time on a large scan.
    if (progress.CancelRequested()) return Status::Cancelled();
    const bool turnedBack = TurnsTallScansBack(scanner->ModelCode(), mediaIndex, kodakTarget);
    const int16_t turn = LandscapeTurn(raw->width, raw->height, turnedBack);
    Result<TargetImage> image =
        MakeTargetImage(std::move(raw).Value(), scanner->bitsPerChannel(), turn, film, RenderPresent);
    if (image && progress.CancelRequested()) return Status::Cancelled();
    return image;
}

Result<TargetImage> ScanFileStep::Run(StepProgress& /*progress*/) const {
    return LoadTargetScan(file, film, RenderPresent);
}

Result<CreatedProfiles> CreationStep::Run(StepProgress& progress) const {
    Result<CreatedProfiles> created = BuildProfiles(job, *image, prepared, answer, progress);
    if (!created || !colord) return created;
    Message warning = RegisterWithColord(*colord, created->profile);
    if (warning.Empty()) return created;
    Status notices = created.GetStatus();
    notices.AddNotice(std::move(warning));
    return {std::move(created).Value(), std::move(notices)};
}

}  // namespace tqx
