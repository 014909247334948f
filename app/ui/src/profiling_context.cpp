/*
 * Sizes the image view to the screen and gathers the scanner and media a new profile is tagged
 * with, reading the session and, when one is in use, the scanner.
 */
#include "profiling_context.h"

#include <algorithm>

#include "scanner/cscan.h"
#include "core/application.h"

namespace tqx::ui {
namespace {

constexpr int kAroundTheView = 110;  // status line, margins, the window's frame
constexpr int kLowestView = 400;

}  // namespace

// Example: 700 available gives 590; 900 gives 790, held to 768; 450 gives 340, raised to 400. The
// width is always the default's.
QSize ImageViewFitting(int availableHeight) {
    const int height = std::clamp(availableHeight - kAroundTheView, kLowestView, kDefaultImageView.height());
    return QSize(kDefaultImageView.width(), height);
}

workflow::ProfileOwner CurrentProfileOwner(core::Application& app) {
    core::Session& session = app.GetSession();
    workflow::ProfileOwner owner;
    owner.scanner = session.Identity();
    owner.film = session.film();
    // The mode fields are filled only with a scanner present and in use; otherwise they keep
    // ProfileOwner's defaults.
    if (const scanner::CScan* scanner = app.Scanner(); scanner && session.ScannerInUse()) {
        owner.twoModes = scanner->OpticalModes() > 1 && !scanner->NewDriverGeneration();
        const core::ModelEntry* entry = session.Choices().CurrentModel();
        owner.mode = entry ? entry->mode : 0;
    }
    return owner;
}

}  // namespace tqx::ui
