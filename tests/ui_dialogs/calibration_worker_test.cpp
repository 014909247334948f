// The complete calibration at the main window's opening, against the
// simulated scanner manager's calibration model. The prompts are answered by
// a timer that presses their button, as an operator would.
#include "calibration_worker.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "recording_operator.h"
#include "scanner_fixture.h"
#include "base/string_table.h"
#include "whole_cali_progress.h"
#include "whole_calib_dlg.h"

namespace {

// due: the film holder reports a calibration due.
std::string CalibrationModel(int millis, bool adapter, bool due = true, const std::string& more = {}) {
    // Builds the simulated device text in INI form: millis sets the simulated calibration time,
    // the two bools become "1" or "0" through std::to_string, and more is appended as it stands,
    // for example a [Faults] section.
    return "[Device 0]\nModelCode=0x47\nModelVariant=2\nCalibrationModel=1\nCalibrationMillis=" +
           std::to_string(millis) + "\nAdapterPresent=" + std::to_string(adapter) +
           "\nFilmHolderFlag=" + std::to_string(due) + "\n" + more;
}

// Presses the button of every calibration prompt that comes up and notes its
// mode; beforePress runs first (it may change the scanner).
class PromptPresser : public QObject {
public:
    // The 5 ms timer belongs to the window thread, and each modal prompt's nested event loop keeps
    // it firing, so prompts are answered while RunStartUpCheck blocks.
    PromptPresser() {
        connect(&timer_, &QTimer::timeout, this, &PromptPresser::Look);
        timer_.start(5);
    }
    std::vector<int> modes;
    std::function<void(WholeCalibDlg&)> beforePress;

private:
    void Look() {
        // Only a visible active modal WholeCalibDlg counts; any other modal window is passed over.
        auto* prompt = qobject_cast<WholeCalibDlg*>(QApplication::activeModalWidget());
        if (!prompt || !prompt->isVisible()) return;
        // The mode is recorded before beforePress runs, so a callback that counts modes already
        // includes the current prompt.
        modes.push_back(prompt->Mode());
        if (beforePress) beforePress(*prompt);
        // Every prompt must have a QPushButton named "button"; clicking it is the operator's
        // answer.
        prompt->findChild<QPushButton*>("button")->click();
    }
    QTimer timer_;
};

// Both helpers look children up by object name and need ProgressWindow() to return a window, which
// the last test shows is not always so.
QProgressBar* Bar(CalibrationWorker& worker) { return worker.ProgressWindow()->findChild<QProgressBar*>("progressBar"); }
QString Percent(CalibrationWorker& worker) { return worker.ProgressWindow()->findChild<QLabel*>("percent")->text(); }

}  // namespace

class CalibrationWorkerTest : public QObject {
    Q_OBJECT

private:
    // Each call installs the given device text, loads it into slot 0 and builds a new CScan over
    // the test folder, replacing any earlier one; opened_ records whether enumeration succeeded,
    // and each test checks it first.
    tqx::scanner::CScan& Scanner(const std::string& devices) {
        alpha_->Devices(devices);
        alpha_->Supports(0x47);
        tqx::scanner::ScannerSlots editions;
        editions[0] = alpha_->Load<0>();
        scan_ = std::make_unique<tqx::scanner::CScan>(editions, true, root_);
        opened_ = scan_->EnumerateScanners().Ok();
        return *scan_;
    }

    std::filesystem::path root_;
    std::unique_ptr<tqx::testing::Edition> alpha_;
    tqx::testing::RecordingOperator op_;
    std::unique_ptr<tqx::scanner::CScan> scan_;
    bool opened_ = false;
    QWidget main_;

private slots:
    void init() {
        // Each test function gets its own folder named after it, a fresh edition, an empty
        // operator log and a shown main window, whose hiding and restoring the tests check.
        root_ = tqx::testing::FreshFolder(QTest::currentTestFunction());
        alpha_ = std::make_unique<tqx::testing::Edition>(root_, "Opticap Alpha");
        op_ = {};
        main_.show();
    }
    void cleanup() {
        // The scanner is released before the edition it was loaded from, and the folder is removed
        // last.
        scan_.reset();
        alpha_.reset();
        std::filesystem::remove_all(root_);
    }

    void ProgressReachesOneHundredOnTheWorkerWhileTheWindowThreadRuns() {
        tqx::scanner::CScan& scanner = Scanner(CalibrationModel(300, true));
        QVERIFY(opened_);
        CalibrationWorker worker(op_);
        worker.Start();
        // A 10 ms refresh lets the 5 ms watch see values between 0 and 100 during the 300 ms
        // calibration.
        worker.ProgressWindow()->SetRefreshInterval(10);
        int ticks = 0;
        bool mainHidden = true;
        std::vector<int> shown;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            if (!worker.ProgressWindow()->isVisible()) return;
            ++ticks;
            shown.push_back(Bar(worker)->value());
            mainHidden = mainHidden && !main_.isVisible();
        });
        watch.start(5);
        PromptPresser presser;
        bool fullBehindFinished = false;
        presser.beforePress = [&](WholeCalibDlg& prompt) {
            // Mode 3 follows the calibration; when it appears, the progress window must still be
            // up and already show 100 and "100 %".
            if (prompt.Mode() == 3)
                fullBehindFinished = worker.ProgressWindow()->isVisible() && Bar(worker)->value() == 100 &&
                                     Percent(worker) == "100 %";
        };

        QVERIFY(worker.RunStartUpCheck(scanner, &main_));

        QCOMPARE(presser.modes, (std::vector<int>{1, 3}));  // the adapter is there: no adapter prompt
        QVERIFY(fullBehindFinished);
        // More than 10 samples show the window thread kept running during the calibration; a value
        // strictly between 0 and 100 and a sorted sequence show that progress only ever rose.
        QVERIFY2(ticks > 10, qPrintable(QString::number(ticks)));
        QVERIFY(std::any_of(shown.begin(), shown.end(), [](int v) { return v > 0 && v < 100; }));
        QVERIFY(std::is_sorted(shown.begin(), shown.end()));
        // mainHidden stays true only if every sample found the main window hidden; afterwards the
        // window must be visible again.
        QVERIFY(mainHidden);
        QVERIFY(main_.isVisible());
        QVERIFY(!worker.ProgressWindow()->isVisible());
        QVERIFY(op_.messages.empty());
    }

    void EnterEscapeAndTheCloseBoxDoNotDismissTheProgressWindow() {
        CalibrationWorker worker(op_);
        worker.Start();
        WholeCaliProgress& window = *worker.ProgressWindow();
        // Begin shows the progress window; Escape, Return, Enter and close() must all leave it up,
        // and only End() hides it.
        window.Begin();
        QCOMPARE(window.windowTitle(), QString("Complete Calibration"));
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(&window, key);
            QVERIFY(window.isVisible());
        }
        window.close();
        QVERIFY(window.isVisible());
        window.End();
        QVERIFY(!window.isVisible());
    }

    void MissingAdapterKeepsItsPromptUntilTheAdapterIsThere() {
        tqx::scanner::CScan& scanner = Scanner(CalibrationModel(10, false));
        QVERIFY(opened_);
        CalibrationWorker worker(op_);
        PromptPresser presser;
        // With no adapter the adapter prompt (mode 2) repeats; modes already holds the current
        // prompt, so the count is 1 at the first prompt and 2 at the second, where the device text
        // gains the adapter and showScsiProbe makes the scanner see it.
        presser.beforePress = [&](WholeCalibDlg& prompt) {
            if (prompt.Mode() != 2) return;
            QVERIFY(prompt.findChild<QLabel*>("text")->text().startsWith("Please connect the transparency"));
            if (std::count(presser.modes.begin(), presser.modes.end(), 2) < 2) return;
            // The operator plugs the adapter in before the second OK.
            alpha_->Devices(CalibrationModel(10, true));
            scanner.EntryPoints().showScsiProbe(nullptr);
        };
        QVERIFY(worker.RunStartUpCheck(scanner, &main_));
        // After the two adapter prompts the run goes on as with the adapter present: 1, then 3.
        QCOMPARE(presser.modes, (std::vector<int>{2, 2, 1, 3}));
    }

    void FailedCalibrationShowsItsMessageAndAnswersFalse() {
        // The [Faults] section makes the calibration fail after the first prompt: one
        // kCalibrationFailed message, a false answer, and the main window left hidden.
        tqx::scanner::CScan& scanner = Scanner(CalibrationModel(10, true, true, "[Faults]\nFailCommand=115\n"));
        QVERIFY(opened_);
        CalibrationWorker worker(op_);
        PromptPresser presser;
        QVERIFY(!worker.RunStartUpCheck(scanner, &main_));
        QCOMPARE(op_.MessageIds(), std::vector<int>{tqx::base::text::kCalibrationFailed});
        QCOMPARE(presser.modes, std::vector<int>{1});
        QVERIFY(!main_.isVisible());  // the caller closes it
        QVERIFY(!worker.ProgressWindow()->isVisible());
    }

    void NothingIsShownWhenNoCalibrationIsDue() {
        tqx::scanner::CScan& scanner = Scanner(CalibrationModel(10, true, false));
        QVERIFY(opened_);
        CalibrationWorker worker(op_);
        worker.Start();
        PromptPresser presser;
        // The log is cleared so that only commands from this run are counted.
        tqx::testing::CallLog::Codes().clear();
        QVERIFY(worker.RunStartUpCheck(scanner, &main_));
        QVERIFY(presser.modes.empty());
        QCOMPARE(tqx::testing::CallLog::Count(scanhost::kCmdCompleteCalibration), 0);
        QVERIFY(main_.isVisible());
        QVERIFY(!worker.ProgressWindow()->isVisible());
    }

    // Last: once the application is told to end, no event loop runs again.
    void AnApplicationEndingDuringTheCalibrationStillWaitsForItsAnswer() {
        tqx::scanner::CScan& scanner = Scanner(CalibrationModel(200, true));
        QVERIFY(opened_);
        CalibrationWorker worker(op_);
        PromptPresser presser;
        QTimer ending;
        connect(&ending, &QTimer::timeout, [&] {
            // The timer keeps asking the application to exit while the progress window shows;
            // RunStartUpCheck must still return true with the bar at 100.
            if (worker.ProgressWindow() && worker.ProgressWindow()->isVisible()) QCoreApplication::exit(0);
        });
        ending.start(20);
        QVERIFY(worker.RunStartUpCheck(scanner, &main_));
        QCOMPARE(worker.ProgressWindow()->findChild<QProgressBar*>("progressBar")->value(), 100);
    }
};

QTEST_MAIN(CalibrationWorkerTest)
#include "calibration_worker_test.moc"
