// The screenshot tour: the desktop program's windows start on a private copy
// of an install, as tqx starts them, then walk through the workflow by
// themselves, offscreen, and every window and dialog in each state is
// written to a folder as PNG files: the
// splash, the main window and its Type menu, the preview with the proposed
// frame, the scan, the marks placed, the patch overlay, the save dialog, the
// result, the warm-up dialog, the complete calibration's prompts and
// progress window, a message box and the about box. Messages are
// recorded rather than shown; the profile it makes goes to a temporary
// folder. Returns 0 when every picture was written.
#pragma once

#include <filesystem>

namespace tqx::ui {

// programDirectory is the install's, as the running tqx would have it.
int RunScreenshotTour(const std::filesystem::path& programDirectory, const std::filesystem::path& folder);

// Before the application starts: the offscreen platform with one screen of
// 1920 x 1200 pixels.
void UseOffscreenDesktop();

}  // namespace tqx::ui
