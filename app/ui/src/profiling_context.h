// What the profiling window and the dialogs it opens share with the main
// window: the application core (session, scanner, libraries), the operator,
// the one worker thread, the desktop's dialogs and the view's size.
#pragma once

#include <QSize>
#include <functional>

#include "engine/creation/scanner_identity.h"
#include "workflow/profile_header_check.h"

namespace tqx::core {
class Application;
}  // namespace tqx::core

namespace tqx::base {
class Clock;
}  // namespace tqx::base

namespace tqx::ui {

class QtOperator;
class Worker;
struct DesktopServices;

// The image view's size: one preview pixel per view pixel, tall like the
// scanner bed.
inline constexpr QSize kDefaultImageView{576, 768};

// The default view, made lower when the profiling window would not fit the
// screen's height (the room the window needs around the view aside).
QSize ImageViewFitting(int availableHeight);

struct ProfilingContext {
    core::Application& app;
    QtOperator& op;
    Worker& worker;
    const DesktopServices& services;
    base::Clock* clock = nullptr;  // the warm-up dialog's, nullptr: the system's
    QSize imageView = kDefaultImageView;
};

// The scanner and media a profile is saved for.
workflow::ProfileOwner CurrentProfileOwner(core::Application& app);

}  // namespace tqx::ui
