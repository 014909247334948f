#include "desktop_front_end.h"

#include <QApplication>
#include <QEventLoop>
#include <QIcon>

#include "c_about.h"
#include "c_main.h"
#include "calibration_worker.h"
#include "qt_operator.h"
#include "qt_text.h"
#include "session_end.h"

namespace tqx::ui {
namespace {

// The icon the desktop entry names: from the icon theme of an installed
// program, else the file in the data folder of a tree that runs in place.
constexpr const char* kIconName = "tqx";
constexpr const char* kIconFile = "tqx.png";

}  // namespace

DesktopFrontEnd::DesktopFrontEnd(core::Application& app, QtOperator& op, const DesktopServices& services,
                                 base::Clock* clock, QSize imageView)
    : app_(app),
      op_(op),
      context_{app, op, worker_, services, clock, imageView},
      calibration_(std::make_unique<CalibrationWorker>(op)) {}

DesktopFrontEnd::~DesktopFrontEnd() = default;

void DesktopFrontEnd::CreateMainWindow() {
    // Every window's icon, the one the desktop entry names.
    QApplication::setWindowIcon(
        QIcon::fromTheme(kIconName, QIcon(FromPath(app_.Paths().DataDirectory() / kIconFile))));
    main_ = std::make_unique<CMain>(context_, *calibration_, [this] { DestroySplash(); });
    op_.SetOwner(main_.get());
}

void DesktopFrontEnd::ShowSplash() {
    splash_ = std::make_unique<CAbout>();
    splash_->show();
    // Painted now: binding and the scanner search run before any event loop.
    QCoreApplication::processEvents();
}

void DesktopFrontEnd::DestroySplash() { splash_.reset(); }

void DesktopFrontEnd::StartCalibrationWorker() { calibration_->Start(); }

void DesktopFrontEnd::RunMainWindow() {
    QEventLoop loop;
    QObject::connect(main_.get(), &CMain::ended, &loop, &QEventLoop::quit);
    QObject::connect(main_.get(), &CMain::opened, main_.get(), [this] {
        if (onOpened) onOpened(*main_);
    }, Qt::QueuedConnection);
    // A logout ends the program as Close does.
    const SessionEnd sessionEnd([this] { main_->close(); });
    main_->Open();
    loop.exec();
    worker_.WaitIdle();
    main_->hide();
    // Windows that were being destroyed go now, before the libraries do.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace tqx::ui
