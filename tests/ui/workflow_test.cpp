// The desktop program's whole run against the simulated scanner: start-up,
// the main window, Start Profiling with its preview and proposed frame, the
// scan, the three marks clicked, the save dialog, the result, and what is
// on disk afterwards; Goto Step1; a scanner fault during the scan.
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <sys/stat.h>

#include <fstream>
#include <set>
#include <sstream>

#include "accuracy/target_accuracy.h"
#include "engine/creation/profile_creation.h"
#include "cli_run.h"
#include "test_program.h"
#include "c_result.h"
#include "c_save_profile.h"
#include "patch_error_map.h"
#include "qt_text.h"
#include "menu_button.h"

namespace tqx::testing {
namespace {

// The first visible top-level window of type T, or null; qobject_cast only matches classes with
// Q_OBJECT.
template <typename T>
T* ShownWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
}

// The whole file as text; a file that cannot be opened gives an empty string.
std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Create Profile..., the save dialog answered, and the result window as it
// is shown (still open).
ui::CResult* CreateProfile(ui::CMain& main, const QString& name, const QString& description) {
    // Create needs the three marks placed; the save dialog is waited for with qWaitFor's default
    // timeout, and null is returned if it never shows.
    TestProgram::Click(*main.Profiling(), ctl::kPreviewOrCreate);
    ui::CSaveProfile* save = nullptr;
    if (!QTest::qWaitFor([&] { return (save = ShownWindow<ui::CSaveProfile>()) != nullptr; })) return nullptr;
    ui::Control<QComboBox>(*save, ctl::kFileName)->setEditText(name);
    ui::Control<QComboBox>(*save, ctl::kDescription)->setEditText(description);
    // OK on the save dialog starts profile creation, so the result window gets up to 30 s before
    // null is returned.
    TestProgram::Click(*save, ctl::kOk);
    ui::CResult* result = nullptr;
    return QTest::qWaitFor([&] { return (result = ShownWindow<ui::CResult>()) != nullptr; }, 30000) ? result
                                                                                                      : nullptr;
}

// Used to read the caption the two shared buttons have in each phase, such as "Scan" or
// "<<Previous Mark".
QString ButtonText(const QWidget& window, int id) { return ui::Control<QAbstractButton>(window, id)->text(); }

// Start Profiling and its first preview; then the scan of the proposed frame.
void OpenAndScan(ui::CMain& main) {
    // The first wait covers the preview that Start Profiling runs; the second, the scan of the
    // proposed frame.
    TestProgram::Click(main, ctl::kStartProfiling);
    QTRY_VERIFY_WITH_TIMEOUT(Idle(main) && Profiling(main)->InstructionWindowOpen(), 20000);
    TestProgram::Click(*main.Profiling(), ctl::kScanOrPrevious);
    QTRY_VERIFY_WITH_TIMEOUT(Idle(main), 20000);
}

// A synthetic scan of the bundled target, as another scanner program would
// leave it, and where its marks are.
engine::RegistrationMarks MakeScanFile(TestProgram& program, const std::filesystem::path& scan) {
    // Runs the synthetic scan program on the bundled target at 1500 x 1000 pixels; its standard
    // output names the marks as six comma-separated numbers.
    const CliRun made = RunProgram(TQX_SYNTHSCAN_PATH, "--target " + Quoted(program.Copy().Program() / "Q60" /
                                                                            "R080311.Q60") +
                                                          " --out " + Quoted(scan) + " --width 1500 --height 1000");
    engine::RegistrationMarks marks;
    const int read = std::sscanf(made.out.c_str(), "%d,%d,%d,%d,%d,%d", &marks.UL.x, &marks.UL.y, &marks.UR.x,
                                 &marks.UR.y, &marks.BR.x, &marks.BR.y);
    // On a failed run or an output of fewer than six numbers the marks are all default, which
    // callers catch with marks.BR.x > 0.
    return made.status == 0 && read == 6 ? marks : engine::RegistrationMarks{};
}

// The scan file opened through "Open scanned target...", its marks clicked
// and the profile created and confirmed.
void ProfileAScanFile(ui::CMain& main, TestProgram& program, const std::filesystem::path& scan,
                      const engine::RegistrationMarks& marks, const QString& name) {
    ui::CCalibrate& profiling = *main.Profiling();
    // The file dialog's answer is set before the click, and reading it empties nextFile again.
    program.nextFile = ui::FromPath(scan);
    TestProgram::Click(profiling, ctl::kOpenScan);
    QTRY_VERIFY_WITH_TIMEOUT(Idle(main) && Profiling(main)->Alignment().HasScan(), 20000);
    // The width the synthetic scan was made with, so the session holds the opened file and not a
    // scan.
    QCOMPARE(program.GetSession().Image().width, uint16_t{1500});
    // Once a scan is loaded, "Open scanned target..." is hidden.
    QVERIFY(!ui::Control<QWidget>(profiling, ctl::kOpenScan)->isVisible());
    // Clicked in the order UL, UR, BR, as the profiling window asks for them.
    for (const base::PixelPoint& mark : {marks.UL, marks.UR, marks.BR}) ClickImage(main, mark);
    ui::CResult* result = CreateProfile(main, name, "Scanned elsewhere");
    QVERIFY(result);
    TestProgram::Click(*result, ctl::kOk);
    // Confirming the result closes the profiling window, which is waited for.
    QTRY_VERIFY(!main.Model().Profiling());
}

void ClickTheMarks(ui::CMain& main, TestProgram& program) {
    const workflow::ProfilingWindowModel& model = *Profiling(main);
    // The marks are computed from the frame the scan covers, the preview picture and the scanned
    // image's width.
    const engine::RegistrationMarks marks =
        ExpectedMarks(model.Frame().Frame(), model.Frame().Picture(), program.GetSession().Image());
    for (const base::PixelPoint& mark : {marks.UL, marks.UR, marks.BR}) ClickImage(main, mark);
    // Three clicks place all three marks; any miss leaves the count lower.
    QCOMPARE(model.Alignment().MarksPlaced(), 3);
}

}  // namespace

// Each slot runs the whole program on its own staged copy, from start-up to the main window's
// Close.
class WorkflowTest : public QObject {
    Q_OBJECT
private slots:
    void ProfilesTheScannedTargetFromStartUpToTheResult();
    void GotoStep1LeavesNoTraceOfTheScan();
    void AScannerFaultDuringTheScanShowsItsMessageAndLeavesStepOne();
    void CloseDuringTheScanClosesWhenTheScanHasEnded();
    void AScanFileIsProfiledAndTheGenericScannerGetsNoCalibrationFiles();
    void WithoutAScannerTheProgramProfilesAScanFileAsTheGenericScanner();
};

void WorkflowTest::ProfilesTheScannedTargetFromStartUpToTheResult() {
    TestProgram program("ui_workflow");
    bool finished = false;
    const int status = program.Run([&](ui::CMain& main) {
        QVERIFY(main.isVisible());
        // Saved to check later that the main window comes back where it was.
        const QRect home = main.frameGeometry();
        TestProgram::Click(main, ctl::kStartProfiling);
        QTRY_VERIFY_WITH_TIMEOUT(Idle(main) && Profiling(main)->InstructionWindowOpen(), 20000);
        ui::CCalibrate& profiling = *main.Profiling();
        // Taken in phase one, while "Open scanned target..." is still shown.
        const int phaseOneWidth = profiling.width();
        TestProgram::Click(profiling, ctl::kScanOrPrevious);
        QTRY_VERIFY_WITH_TIMEOUT(Idle(main), 20000);
        // The button column keeps its width when "Open scanned target..." hides.
        QCOMPARE(profiling.width(), phaseOneWidth);
        // The proposed frame holds the whole target, and its scan is what is shown.
        const base::ViewRect frame = Profiling(main)->Frame().Frame();
        // The frame's left edge, converted to thousandths of an inch on the bed, lies left of the
        // target's at 1200.
        QVERIFY(frame.left * kBedWidth / Profiling(main)->Frame().Picture().Width() < kTargetLeft);
        QVERIFY(Profiling(main)->Alignment().HasScan());
        // No patch centres are computed before the marks are confirmed.
        QCOMPARE(Profiling(main)->Alignment().ComputedCentres(), size_t{0});
        // The marks found in the scan are proposed where the target's are.
        const engine::RegistrationMarks expected =
            ExpectedMarks(frame, Profiling(main)->Frame().Picture(), program.GetSession().Image());
        const engine::RegistrationMarks& proposed = Profiling(main)->Alignment().Marks();
        QCOMPARE(Profiling(main)->Alignment().MarksPlaced(), 3);
        // Each proposed mark must lie within 3 pixels of the expected one on both axes; the
        // message gives both points.
        for (auto [a, b] : {std::pair{proposed.UL, expected.UL}, {proposed.UR, expected.UR}, {proposed.BR, expected.BR}})
            QVERIFY2(std::abs(a.x - b.x) <= 3 && std::abs(a.y - b.y) <= 3, qPrintable(QString("%1,%2 %3,%4")
                                                                                  .arg(a.x).arg(a.y).arg(b.x).arg(b.y)));
        QCOMPARE(profiling.Instruction()->findChild<QLabel*>(ui::ControlName(ctl::kInstructionText))->text(),
                 QString::fromUtf8(base::StringText(tqx::base::ui::kMarksProposedText)));
        QVERIFY(profiling.ImageView()->PicturesDrawn() > 0);
        QCOMPARE(ButtonText(profiling, ctl::kPreviewOrCreate), QString("Create Profile..."));
        QCOMPARE(ButtonText(profiling, ctl::kScanOrPrevious), QString("<<Previous Mark"));

        // Clicking all three marks enables Create Profile and changes the instruction text.
        ClickTheMarks(main, program);
        QVERIFY(ui::Control<QAbstractButton>(profiling, ctl::kPreviewOrCreate)->isEnabled());
        QCOMPARE(profiling.Instruction()->findChild<QLabel*>(ui::ControlName(ctl::kInstructionText))->text(),
                 QString::fromUtf8(base::StringText(4055)));
        // Show Patches fills the overlay with the patch centres found from the marks.
        TestProgram::Click(profiling, ctl::kShowPatches);
        QVERIFY(!Profiling(main)->Alignment().OverlayCentres().empty());

        ui::CResult* result = CreateProfile(main, "TQX test", "Workflow test");
        QVERIFY(result);
        const QString message = result->findChild<QLabel*>(ui::ControlName(ctl::kResultMessage))->text();
        QVERIFY2(message.endsWith(" was created."), qPrintable(message));
        QVERIFY(result->findChild<ui::PatchErrorMap*>() != nullptr);
        // No colord on the tests' bus: the pair is made all the same, and
        // colord's warning is on the status line, never in a box.
        const QString statusLine = ui::Control<QLabel>(profiling, ctl::kStatusText)->text();
        QVERIFY2(statusLine.contains("not the scanner's default profile in colord"), qPrintable(statusLine));
        // Both exports are offered and written where the operator says; the
        // report without an extension gets its own.
        const std::filesystem::path exports = program.Copy().Root() / "exports";
        std::filesystem::create_directories(exports);
        program.nextFile = ui::FromPath(exports / "target.ti3");
        TestProgram::Click(*result, ctl::kSaveMeasurements);
        program.nextFile = ui::FromPath(exports / "report");
        TestProgram::Click(*result, ctl::kSaveReport);
        // rfind at position 0 checks that the file begins with the CGATS header line.
        QVERIFY(Slurp(exports / "target.ti3").rfind("CTI3\n", 0) == 0);
        QVERIFY(Slurp(exports / "report.html").find("<svg") != std::string::npos);
        TestProgram::Click(*result, ctl::kOk);
        QTRY_VERIFY(!main.Model().Profiling());
        QCOMPARE(main.frameGeometry().topLeft(), home.topLeft());
        // The next save dialog offers both profiles as this scanner's.
        ui::CSaveProfile next(&main, program.App(), program.op, program.services);
        QComboBox* names = ui::Control<QComboBox>(next, ctl::kFileName);
        QVERIFY(names->findText("TQX test") >= 0);
        QVERIFY(names->findText("sm003C_0001rk_present") >= 0);
        finished = true;
    });
    QCOMPARE(status, 0);
    QVERIFY(finished);
    QVERIFY2(program.op.RecordedBoxes().isEmpty(), qPrintable(program.op.RecordedBoxes().value(0).text));

    // The colour directory of the staged copy.
    const std::filesystem::path colours = program.Copy().Root() / "icc";
    // Both files are larger than the 128-byte ICC header, so they hold more than a header.
    QVERIFY(std::filesystem::file_size(colours / "TQX test.icm") > 128);
    QVERIFY(std::filesystem::file_size(colours / "sm003C_0001rk_present.icm") > 128);
    const engine::CreatedProfiles& created = program.GetSession().LastResult();
    QCOMPARE(created.profile, colours / "TQX test.icm");
    QVERIFY(std::filesystem::exists(program.GetSession().ToneFile()));
    QVERIFY(std::filesystem::exists(program.GetSession().ColourFile()));
    // The tone file lies under the Alpha edition's folder.
    QVERIFY(program.GetSession().ToneFile().string().find(program.Copy().Edition("Alpha").string()) == 0);
    // The marks were the target's: the profile reproduces its patches.
    const base::Result<accuracy::TargetAccuracy> measured = accuracy::MeasureTargetAccuracy(
        created.profile, program.GetSession().Image(), program.GetSession().TargetFile().string(), false,
        engine::SamplePlane::Sampling);
    QVERIFY2(measured.Ok(), measured.Failure().Text().c_str());
    const accuracy::TargetAccuracy& accuracy = *measured;
    QVERIFY2(accuracy.overall.mean < 3.0, qPrintable(QString::number(accuracy.overall.mean)));
    // Each difference has its patch's place: the grid's, then the gray scale's.
    QCOMPARE(accuracy.places.size(), accuracy.overall.differences.size());
    QCOMPARE(accuracy.places.size(), size_t(created.patchCount));
    // The first place is grid row 1, column 1, and the last is the final neutral patch.
    QVERIFY(accuracy.places.front().row == 1 && accuracy.places.front().column == 1);
    QVERIFY(accuracy.places.back().Neutral() && accuracy.places.back().column == engine::kNeutralCount);
    const std::string settings = Slurp(program.Copy().Program() / base::kSettingsFileName);
    // The calibration time for this scanner and media is written to the settings file under
    // today's date.
    const std::string date = "003C_0001_R=" + engine::CalibrationTimeValue(engine::LocalToday());
    QVERIFY2(settings.find("[Calibration Time]") != std::string::npos && settings.find(date) != std::string::npos,
             settings.c_str());
}

void WorkflowTest::GotoStep1LeavesNoTraceOfTheScan() {
    TestProgram program("ui_step1");
    const int status = program.Run([&](ui::CMain& main) {
        OpenAndScan(main);
        ui::CCalibrate& profiling = *main.Profiling();
        ClickTheMarks(main, program);
        TestProgram::Click(profiling, ctl::kShowPatches);
        TestProgram::Click(profiling, ctl::kGotoStep1);
        // Goto Step1 returns to phase one with no marks and an empty image: width 0 and no
        // sampling data.
        QCOMPARE(Profiling(main)->Phase(), 1);
        QCOMPARE(Profiling(main)->Alignment().MarksPlaced(), 0);
        QCOMPARE(program.GetSession().Image().width, uint16_t{0});
        QVERIFY(program.GetSession().Image().sampling.empty());
        QCOMPARE(ButtonText(profiling, ctl::kPreviewOrCreate), QString("Preview"));
        QCOMPARE(ButtonText(profiling, ctl::kScanOrPrevious), QString("Scan"));
        auto* patches = ui::Control<QAbstractButton>(profiling, ctl::kShowPatches);
        // Show Patches is hidden and unchecked, and Goto Step1 itself hides.
        QVERIFY(!patches->isVisible() && !patches->isChecked());
        QVERIFY(!ui::Control<QWidget>(profiling, ctl::kGotoStep1)->isVisible());
        QCOMPARE(profiling.Instruction()->windowTitle(), QString::fromUtf8(base::StringText(4001)));

        // The frame stays until a new preview replaces it: Scan takes it
        // again at once, and the scan starts over at mark 1 with only the
        // marks found in it.
        QVERIFY(Profiling(main)->Frame().HasFrame());
        // The kept frame lets Scan run at once, without a new preview.
        TestProgram::Click(profiling, ctl::kScanOrPrevious);
        QTRY_VERIFY_WITH_TIMEOUT(Idle(main), 20000);
        QCOMPARE(Profiling(main)->Alignment().CurrentMark(), 1);
        QCOMPARE(Profiling(main)->Alignment().ComputedCentres(), size_t{0});
        QVERIFY(!patches->isChecked());
        QVERIFY(Profiling(main)->Alignment().HasScan());
    });
    QCOMPARE(status, 0);
    QVERIFY2(program.op.RecordedBoxes().isEmpty(), qPrintable(program.op.RecordedBoxes().value(0).text));
}

void WorkflowTest::AScannerFaultDuringTheScanShowsItsMessageAndLeavesStepOne() {
    // The preview reads about 600 lines; the scan fails 100 lines in.
    TestProgram program("ui_fault", AlphaDevices("[Faults]\nFailCommand=4\nFailAfterCalls=700\nFailStatus=-5\n"));
    const int status = program.Run([&](ui::CMain& main) {
        OpenAndScan(main);
        ui::CCalibrate& profiling = *main.Profiling();
        // The single box carries the scanner's status as "error -5".
        QCOMPARE(program.op.RecordedBoxes().size(), 1);
        QVERIFY2(program.op.RecordedBoxes()[0].text.contains("error -5"),
                 qPrintable(program.op.RecordedBoxes()[0].text));
        // The failed scan leaves phase one without a scan, the frame still animating and every
        // button enabled again.
        QCOMPARE(Profiling(main)->Phase(), 1);
        QVERIFY(!Profiling(main)->Alignment().HasScan());
        QVERIFY(Profiling(main)->Frame().Animating());
        QCOMPARE(ButtonText(profiling, ctl::kScanOrPrevious), QString("Scan"));
        for (int id : {ctl::kPreviewOrCreate, ctl::kScanOrPrevious, ctl::kOpenScan, ctl::kCancel})
            QVERIFY(ui::Control<QWidget>(profiling, id)->isEnabled());
        // The progress bar hides, and the status line is set back to the preview's.
        QVERIFY(!ui::Control<QWidget>(profiling, ctl::kProgressBar)->isVisible());
        // No "Scanning... NN%" stays behind: the line is the preview's again.
        QCOMPARE(ui::Control<QLabel>(profiling, ctl::kStatusText)->text(), QString("Preview completed"));
        // Close on the profiling window ends profiling and returns to the main window.
        TestProgram::Click(profiling, ctl::kCancel);
        QVERIFY(!main.Model().Profiling());
    });
    QCOMPARE(status, 0);
    QCOMPARE(program.op.RecordedBoxes().size(), 1);
}

void WorkflowTest::CloseDuringTheScanClosesWhenTheScanHasEnded() {
    TestProgram program("ui_close");
    const int status = program.Run([&](ui::CMain& main) {
        TestProgram::Click(main, ctl::kStartProfiling);
        QTRY_VERIFY_WITH_TIMEOUT(Idle(main) && Profiling(main)->InstructionWindowOpen(), 20000);
        TestProgram::Click(*main.Profiling(), ctl::kScanOrPrevious);
        // Busy straight after the click: the scan runs on the worker.
        QVERIFY(Profiling(main)->Busy());
        // Nothing looks usable while the scan runs but Close, which cancels it.
        for (int id : {ctl::kPreviewOrCreate, ctl::kScanOrPrevious, ctl::kOpenScan, ctl::kProfilingHelp})
            QVERIFY2(!ui::Control<QWidget>(*main.Profiling(), id)->isEnabled(), qPrintable(ui::ControlName(id)));
        // Close during the scan cancels it, but the profiling window stays until the scan ends.
        TestProgram::Click(*main.Profiling(), ctl::kCancel);
        QVERIFY(main.Model().Profiling());  // still there while the scan runs
        // Once profiling has ended, the worker is idle as well.
        QTRY_VERIFY_WITH_TIMEOUT(!main.Model().Profiling(), 20000);
        QVERIFY(!program.FrontEnd().GetWorker().Busy());
    });
    QCOMPARE(status, 0);
}

void WorkflowTest::AScanFileIsProfiledAndTheGenericScannerGetsNoCalibrationFiles() {
    // The scanner reports the generic model, and Supports adds a scanner file for it, so the Model
    // menu picks it.
    TestProgram program("ui_file", AlphaDevices({}, "ModelCode=0x0060\nModelVariant=0x0000\nName=Generic scanner\n"));
    program.Supports("Alpha", scanhost::kGenericModelCode);
    const std::filesystem::path scan = program.Copy().Root() / "from another program.tif";
    // Made before Run, so the scan file exists when the file dialog names it.
    const engine::RegistrationMarks marks = MakeScanFile(program, scan);
    QVERIFY(marks.BR.x > 0);
    // The files in both calibration folder spellings, compared before and after the run.
    auto calibrationFiles = [&] {
        std::set<std::filesystem::path> files;
        for (const char* folder : {"DCT", "Dct"})
            for (const auto& entry : std::filesystem::directory_iterator(program.Copy().Edition("Alpha") / folder))
                files.insert(entry.path());
        return files;
    };
    const std::set<std::filesystem::path> before = calibrationFiles();
    const int status = program.Run([&](ui::CMain& main) {
        // The session has chosen the generic model before Start Profiling.
        QCOMPARE(program.GetSession().Choices().ModelCode(), scanhost::kGenericModelCode);
        TestProgram::Click(main, ctl::kStartProfiling);
        QTRY_VERIFY_WITH_TIMEOUT(Idle(main) && Profiling(main)->InstructionWindowOpen(), 20000);
        ProfileAScanFile(main, program, scan, marks, "From a file");
    });
    QCOMPARE(status, 0);
    QVERIFY2(program.op.RecordedBoxes().isEmpty(), qPrintable(program.op.RecordedBoxes().value(0).text));
    QCOMPARE(program.GetSession().LastResult().profile, program.Copy().Root() / "icc" / "From a file.icm");
    QVERIFY(std::filesystem::exists(program.Copy().Root() / "icc" / "From a file.icm"));
    // No tone file is made for the generic scanner, and the calibration folders are the same as
    // before.
    QVERIFY(program.GetSession().ToneFile().empty());
    QVERIFY(calibrationFiles() == before);
}

// No scanner attached: said once, then the main window all the same, its
// Model menu saying so; the profiling window offers only the scan file, and
// the profile is the generic scanner's, as tqx-cli profile makes it.
void WorkflowTest::WithoutAScannerTheProgramProfilesAScanFileAsTheGenericScanner() {
    // An empty device list for Alpha, and an empty one written for Gamma below, leave no scanner
    // at all.
    TestProgram program("ui_no_scanner", "");
    std::ofstream(program.Copy().Edition("Gamma") / "Scanners" / "devices.ini") << "";
    const std::filesystem::path scan = program.Copy().Root() / "scanned elsewhere.tif";
    const engine::RegistrationMarks marks = MakeScanFile(program, scan);
    QVERIFY(marks.BR.x > 0);
    const int status = program.Run([&](ui::CMain& main) {
        // Start-up shows exactly one box, about no scanners, and still opens the main window.
        QCOMPARE(program.op.RecordedBoxes().size(), 1);
        QCOMPARE(program.op.RecordedBoxes()[0].text, QString::fromUtf8(base::StringText(base::msg::kNoScanners)));
        QVERIFY(main.isVisible());
        QCOMPARE(main.MenuButton(ctl::kModelButton)->ShownCaption(),
                 QString::fromUtf8(base::StringText(base::ui::kNoScannerConnected)));
        // The Media menu still offers two entries without a scanner.
        QCOMPARE(main.MenuButton(ctl::kMediaButton)->Menu()->actions().size(), 2);

        TestProgram::Click(main, ctl::kStartProfiling);
        QTRY_VERIFY_WITH_TIMEOUT(main.Profiling() && Profiling(main)->InstructionWindowOpen(), 20000);
        ui::CCalibrate& profiling = *main.Profiling();
        // Preview and Scan are disabled; only "Open scanned target..." can start the step.
        QVERIFY(!ui::Control<QWidget>(profiling, ctl::kPreviewOrCreate)->isEnabled());
        QVERIFY(!ui::Control<QWidget>(profiling, ctl::kScanOrPrevious)->isEnabled());
        QVERIFY(ui::Control<QWidget>(profiling, ctl::kOpenScan)->isEnabled());
        QCOMPARE(profiling.Instruction()->findChild<QLabel*>(ui::ControlName(ctl::kInstructionText))->text(),
                 QString::fromUtf8(base::StringText(base::ui::kOpenScanStepText)));
        // A FIFO never reaches the worker, which would wait in open() for a writer.
        const std::filesystem::path fifo = program.Copy().Root() / "pipe.tif";
        QCOMPARE(mkfifo(fifo.c_str(), 0600), 0);
        // The FIFO is refused with a second box; the window stays idle in phase one.
        program.nextFile = ui::FromPath(fifo);
        TestProgram::Click(profiling, ctl::kOpenScan);
        QCOMPARE(program.op.RecordedBoxes().size(), 2);
        QVERIFY(Idle(main));
        QCOMPARE(Profiling(main)->Phase(), 1);
        ProfileAScanFile(main, program, scan, marks, "No scanner");
    });
    QCOMPARE(status, 0);
    // No box is added after the FIFO's, and the present profile's name carries the generic model
    // code.
    QCOMPARE(program.op.RecordedBoxes().size(), 2);
    const engine::CreatedProfiles& created = program.GetSession().LastResult();
    QCOMPARE(created.profile, program.Copy().Root() / "icc" / "No scanner.icm");
    QVERIFY2(created.presentProfile.filename().string().find("0060") != std::string::npos,
             created.presentProfile.c_str());
    QVERIFY(program.GetSession().ToneFile().empty());
}

}  // namespace tqx::testing

// QTEST_MAIN creates the QApplication and runs every private slot in turn.
QTEST_MAIN(tqx::testing::WorkflowTest)
#include "workflow_test.moc"
