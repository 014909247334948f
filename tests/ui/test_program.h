// The desktop program on a private copy of the staged install, for QTest:
// start-up through the application core with a clock that never keeps the
// splash, messages recorded instead of shown, file dialogs answered by the
// test, and the main window handed to the test once it is open. The Alpha
// edition's simulated scanner has a target lying straight on its bed at a
// known place, so the test knows where its registration marks are.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/planes/target_image.h"
#include "scanhost_protocol.h"
#include "core/application.h"
#include "base/clock.h"
#include "staged_paths.h"
#include "c_calibrate.h"
#include "c_image_wnd.h"
#include "c_main.h"
#include "control_view.h"
#include "desktop_front_end.h"
#include "desktop_services.h"
#include "qt_operator.h"
#include "qt_points.h"
#include "qt_text.h"
#include "workflow/control_ids.h"

namespace tqx::testing {

namespace ctl = workflow::control;

// Every reading is 5 s after the one before: the splash never waits.
class JumpingClock : public base::Clock {
public:
    int64_t NowMilliseconds() override { return now_ += 5000; }
    void SleepMilliseconds(int64_t) override {}

private:
    int64_t now_ = 0;
};

// The target on the Alpha scanner's bed, in thousandths of an inch.
inline constexpr int kTargetLeft = 1200, kTargetTop = 2200, kTargetWidth = 6100;
inline constexpr int kBedWidth = 8500, kBedHeight = 11700;

inline constexpr const char* kOpticap4800 = "ModelCode=0x003C\nModelVariant=0x0001\nName=Opticap 4800 Pro\n";

inline std::string AlphaDevices(const std::string& extra = {}, const std::string& model = kOpticap4800) {
    return "[Device 0]\n" + model + "BedWidth=" +
           std::to_string(kBedWidth) + "\nBedHeight=" + std::to_string(kBedHeight) +
           "\nResolutions=50,75,100,150,200,300,400,600,1200,2400,4800\nDepthWord=0x8AA0\nReflective=1\n"
           "Transparency=1\nAdapterPresent=1\nLampOnSeconds=900\nNoise=0.0015\nTarget=R080311.Q60\nTargetLeft=" +
           std::to_string(kTargetLeft) + "\nTargetTop=" + std::to_string(kTargetTop) +
           "\nTargetWidth=" + std::to_string(kTargetWidth) + "\nTargetAngle=0\n" + extra;
}

class TestProgram {
public:
    explicit TestProgram(const std::string& tag, const std::string& alphaDevices = AlphaDevices(),
                         QSize imageView = ui::kDefaultImageView)
        : copy_(tag), app_(PathsOf(copy_), op, clock_), frontEnd_(app_, op, services, nullptr, imageView) {
        std::ofstream(copy_.Edition("Alpha") / "Scanners" / "devices.ini")
            << alphaDevices << "\n[Paths]\nQ60=" << (copy_.Program() / "Q60").string() << "\n";
        op.Record(true);
    }

    // Start-up, then steps with the open main window, then its Close.
    int Run(const std::function<void(ui::CMain&)>& steps) {
        frontEnd_.onOpened = [&](ui::CMain& main) {
            steps(main);
            // Only the main window ends the program, and not while a
            // profiling window holds the run: that closes first (after its
            // step, if one runs), as an operator closes it.
            if (main.Profiling()) {
                main.Profiling()->close();
                QTRY_VERIFY_WITH_TIMEOUT(!main.Model().Profiling(), 30000);
            }
            Click(main, ctl::kCancel);
        };
        return app_.Run(frontEnd_);
    }

    // Start-up's binding and scanner search and the menus, without windows.
    bool StartWithoutWindows() {
        app_.LoadResources();
        if (!app_.TestColourDirectory() || !app_.BindLibraries() || !app_.InitialiseScanner()) return false;
        op.Show(app_.GetSession().FillMenus(true));
        return true;
    }

    core::Application& App() { return app_; }
    core::Session& GetSession() { return app_.GetSession(); }
    const StagedCopy& Copy() const { return copy_; }

    // An edition's scanner manager supports the model (a scanner file).
    void Supports(const std::string& edition, uint16_t code) const {
        std::string data(scanhost::kScannerFileMagic, sizeof scanhost::kScannerFileMagic);
        const uint16_t variant = scanhost::kAnyVariant;
        data.append(reinterpret_cast<const char*>(&code), 2);
        data.append(reinterpret_cast<const char*>(&variant), 2);
        data.append("Model", 6);
        std::ofstream(copy_.Edition(edition) / "Scanners" / (std::to_string(code) + "_any.bin"), std::ios::binary)
            << data;
    }
    ui::DesktopFrontEnd& FrontEnd() { return frontEnd_; }

    static void Click(const QWidget& window, int id) {
        auto* button = ui::Control<QAbstractButton>(window, id);
        QVERIFY2(button && button->isVisible() && button->isEnabled(), qPrintable(ui::ControlName(id)));
        button->click();
    }

    ui::QtOperator op;
    QString nextFile;  // the file dialog's next answer (empty: cancelled)
    int helpOpened = 0;
    bool browserAnswers = true;  // false: no browser installed
    ui::DesktopServices services{[this](QWidget*, const ui::FileQuestion&) { return std::exchange(nextFile, {}); },
                                 [this](const std::optional<std::string>&, const std::filesystem::path&) {
                                     ++helpOpened;
                                     return browserAnswers;
                                 }};

private:
    StagedCopy copy_;
    JumpingClock clock_;
    core::Application app_;
    ui::DesktopFrontEnd frontEnd_;
};

// The profiling window's model while it is open.
inline workflow::ProfilingWindowModel* Profiling(ui::CMain& main) { return main.Model().ProfilingWindow(); }
inline bool Idle(ui::CMain& main) { return Profiling(main) && !Profiling(main)->Busy(); }

// Where the target's marks lie in the scan of a frame: the bed position of
// each mark, through the scanner object's mapping of a view frame onto the
// bed (the preview's picture is the whole bed) and the scan's resolution.
inline engine::RegistrationMarks ExpectedMarks(const base::ViewRect& frame, const base::ViewRect& picture,
                                               const engine::TargetImage& scan) {
    const double left = std::clamp(double(frame.left - picture.left) * kBedWidth / picture.Width(), 0.0,
                                   double(kBedWidth - 1));
    const double top = std::clamp(double(frame.top - picture.top) * kBedHeight / picture.Height(), 0.0,
                                  double(kBedHeight - 1));
    const double right = std::min(left + double(frame.Width()) * kBedWidth / picture.Width(), double(kBedWidth - 1));
    const double perThousandth = scan.width / (std::floor(right) - std::floor(left));
    auto at = [&](double x, double y) {
        return base::PixelPoint{static_cast<int32_t>(std::lround((x - std::floor(left)) * perThousandth - 0.5)),
                                static_cast<int32_t>(std::lround((y - std::floor(top)) * perThousandth - 0.5))};
    };
    const double down = kTargetWidth * 13.0 / 23.0;  // the marks span 23 pitches across, 13 down
    return engine::RegistrationMarks{at(kTargetLeft, kTargetTop), at(kTargetLeft + kTargetWidth, kTargetTop),
                                     at(kTargetLeft + kTargetWidth, kTargetTop + down)};
}

// A left click on the image view at the view position of an image pixel of
// the current corner.
inline void ClickImage(ui::CMain& main, const base::PixelPoint& image) {
    const base::ViewPoint at = Profiling(main)->Alignment().ImageToView(image);
    QTest::mouseClick(main.Profiling()->ImageView(), Qt::LeftButton, {}, ui::ToQPoint(at));
}

}  // namespace tqx::testing
