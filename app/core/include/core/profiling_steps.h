// The long steps of profiling as values. The session builds each step on
// the front end's thread from what it holds (copied: the choices, the file,
// the frame, the scanned image it shares read-only); the step runs anywhere,
// a worker thread of the desktop program included, without touching the
// session; and what it returns the front end hands back to the session on
// its own thread (Session::TakeScan, Session::TakeCreation). The session is
// thus only ever changed by one thread, while a window paints from it.
//
// The scanner object is the one thing a step uses in place: it is a device,
// and the windows send it nothing while a step runs.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/geometry.h"
#include "base/result.h"
#include "base/step_progress.h"
#include "core/colord_registration.h"
#include "engine/creation/profile_creation.h"
#include "engine/planes/image_file.h"
#include "engine/planes/target_image.h"

namespace tqx::scanner {
class CScan;
}  // namespace tqx::scanner

namespace tqx::core {

// The preview of the whole bed into the image view's picture.
struct PreviewStep {
    scanner::CScan* scanner = nullptr;  // none (a run without a scanner): the step fails without a word
    base::ViewRect picture;
    bool film = false;

    base::Result<engine::RasterImage> Run(base::StepProgress& progress) const;
};

// The final scan of the frame the operator drew on the preview.
struct ScanStep {
    scanner::CScan* scanner = nullptr;  // as for the preview
    base::ViewRect frame;
    base::ViewRect picture;
    bool film = false;
    int mediaIndex = 0;        // the position of the media in the Media menu
    bool kodakTarget = false;  // the maker flag of the chosen target

    base::Result<engine::TargetImage> Run(base::StepProgress& progress) const;
};

// A target scanned with another program, read from its file.
struct ScanFileStep {
    std::filesystem::path file;
    bool film = false;

    base::Result<engine::TargetImage> Run(base::StepProgress& progress) const;
};

// Profile creation once the save dialog has answered; then, for a scanner
// named here, the main profile made its default in colord: what stopped that
// is a warning among the notices (2150), the pair is written all the same.
struct CreationStep {
    engine::ProfileCreationJob job;
    std::shared_ptr<const engine::TargetImage> image;  // never null; with the marks the operator placed
    engine::PreparedCreation prepared;
    engine::SaveProfileAnswer answer;
    std::optional<ProfiledScanner> colord;     // none: colord is left alone

    base::Result<engine::CreatedProfiles> Run(base::StepProgress& progress) const;
};

}  // namespace tqx::core
