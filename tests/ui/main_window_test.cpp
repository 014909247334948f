// The main window over the session's menus: media and model changes through
// the drop-down buttons, the custom target file, the refusal to start
// without a target, Help and the about box.
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "test_program.h"
#include "c_about.h"
#include "c_scanner_info.h"
#include "scanner/cscan.h"
#include "menu_button.h"

namespace tqx::testing {
namespace {

QAction* Entry(ui::CMenuButton& button, int command) {
    for (QAction* action : button.Menu()->actions())
        if (!action->isSeparator() && action->data().toInt() == command) return action;
    return nullptr;
}

int Command(const std::vector<core::ModelEntry>& models, uint16_t code) {
    for (const core::ModelEntry& entry : models)
        if (entry.modelCode == code) return entry.command;
    return 0;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void MediaAndModelChangesRebuildTheMenusTheyAffect();
    void ACustomTargetIsCheckedBeforeItIsTaken();
    void StartProfilingWithoutATargetShowsItsMessageOnly();
    void HelpAndAboutComeFromTheWindow();
    void ASessionEndEndsTheProgramAsCloseDoesAndKeepsTheChoices();
    void WhileProfilingTheMainWindowIsHiddenAndNothingEndsTheProgram();
    void AScannerThatDoesNotAnswerShows2018AndKeepsTheMainWindow();
    void ScannerInfoAndProbeShowWhatTheManagerReportsInTheProgramsWindow();
};

void MainWindowTest::MediaAndModelChangesRebuildTheMenusTheyAffect() {
    TestProgram program("ui_menus");
    const int status = program.Run([&](ui::CMain& main) {
        core::Session& session = program.GetSession();
        ui::CMenuButton& media = *main.MenuButton(ctl::kMediaButton);
        ui::CMenuButton& type = *main.MenuButton(ctl::kTypeButton);
        ui::CMenuButton& model = *main.MenuButton(ctl::kModelButton);
        QCOMPARE(media.ShownCaption(), QString("Reflective"));
        // The first entry is widened to the button, so the popup is too.
        const QAction* first = model.Menu()->actions().value(0);
        QVERIFY(QFontMetrics(model.Menu()->font()).horizontalAdvance(first->text()) >= model.width());

        const QString reflectiveType = type.ShownCaption();
        Entry(media, core::kMediaCommandBase + 1)->trigger();
        QVERIFY(session.film());
        QCOMPARE(media.ShownCaption(), QString("Positive Film"));
        QVERIFY(Entry(media, core::kMediaCommandBase + 1)->isChecked());
        QVERIFY(type.ShownCaption() != reflectiveType);
        // Too long for the button: shortened, the whole caption in the tooltip.
        QVERIFY(type.ShownCaption().endsWith("..."));
        QCOMPARE(type.toolTip(), QString::fromStdString(session.Types().ButtonCaption()));

        // The Gamma scanner offers reflective scanning only: the media falls
        // back to it, and the Type menu is the reflective one again.
        const int gamma = Command(session.Choices().Models(), 0x0052);
        QVERIFY(gamma != 0);
        Entry(model, gamma)->trigger();
        QCOMPARE(session.Choices().ModelCode(), uint16_t{0x0052});
        QCOMPARE(model.ShownCaption(), QString("Opticap 3600 Photo"));
        QCOMPARE(media.Menu()->actions().size(), 1);
        QCOMPARE(media.ShownCaption(), QString("Reflective"));
        QVERIFY(!session.film());
        QCOMPARE(type.ShownCaption(), reflectiveType);
        QVERIFY(ui::Control<QWidget>(main, ctl::kStartProfiling)->isEnabled());
    });
    QCOMPARE(status, 0);
    QVERIFY(program.op.RecordedBoxes().isEmpty());
}

void MainWindowTest::ACustomTargetIsCheckedBeforeItIsTaken() {
    TestProgram program("ui_custom");
    const std::filesystem::path notATarget = program.Copy().Root() / "notes.txt";
    std::ofstream(notATarget) << "shopping list\n";
    const std::filesystem::path custom = program.Copy().Root() / "lot 42.txt";
    std::filesystem::copy_file(program.Copy().Program() / "Q60" / "R080311.Q60", custom);
    const int status = program.Run([&](ui::CMain& main) {
        core::Session& session = program.GetSession();
        ui::CMenuButton& type = *main.MenuButton(ctl::kTypeButton);
        const int before = session.Types().CheckedCommand();
        program.nextFile = ui::FromPath(notATarget);
        Entry(type, core::kSelectTargetFileCommand)->trigger();
        QCOMPARE(program.op.RecordedBoxes().size(), 1);
        QCOMPARE(program.op.RecordedBoxes()[0].text,
                 QString::fromUtf8(base::StringText(base::msg::kInvalidTargetFile)));
        QCOMPARE(session.Types().CheckedCommand(), before);

        Entry(type, core::kSelectTargetFileCommand)->trigger();  // cancelled: nothing changes
        QCOMPARE(session.Types().CheckedCommand(), before);

        // A FIFO is refused before anything opens it (which would wait for a writer).
        const std::filesystem::path fifo = program.Copy().Root() / "pipe.Q60";
        QCOMPARE(mkfifo(fifo.c_str(), 0600), 0);
        program.nextFile = ui::FromPath(fifo);
        Entry(type, core::kSelectTargetFileCommand)->trigger();
        QCOMPARE(program.op.RecordedBoxes().size(), 2);
        QVERIFY2(program.op.RecordedBoxes()[1].text.startsWith(
                     QString::fromUtf8(base::StringText(base::msg::kCannotOpenFile))),
                 qPrintable(program.op.RecordedBoxes()[1].text));
        QCOMPARE(session.Types().CheckedCommand(), before);

        program.nextFile = ui::FromPath(custom);
        Entry(type, core::kSelectTargetFileCommand)->trigger();
        QCOMPARE(session.Types().CheckedCommand(), core::kSelectTargetFileCommand);
        // The accepted file's entry goes to the end of the menu; the button
        // shows the menu's first "Select Target Data File..." entry.
        QCOMPARE(type.Menu()->actions().last()->text(), QString("Select Target Data File... (lot 42.txt)"));
        QVERIFY(type.Menu()->actions().last()->isChecked());
        QCOMPARE(type.ShownCaption(), QString::fromStdString(session.Types().ButtonCaption()));
        QCOMPARE(session.TargetFile(), custom);
    });
    QCOMPARE(status, 0);
    QCOMPARE(program.op.RecordedBoxes().size(), 2);
}

void MainWindowTest::StartProfilingWithoutATargetShowsItsMessageOnly() {
    TestProgram program("ui_notarget");
    for (const auto& file : std::filesystem::directory_iterator(program.Copy().Program() / "Q60"))
        std::filesystem::remove(file.path());
    const int status = program.Run([&](ui::CMain& main) {
        TestProgram::Click(main, ctl::kStartProfiling);
        QCOMPARE(program.op.RecordedBoxes().size(), 1);
        // It names the folder where this program's reference files may be added.
        QCOMPARE(program.op.RecordedBoxes()[0].text,
                 QString::fromUtf8(
                     base::FormatMessage(base::msg::kNoTargetType, program.App().Paths().ReferenceFolder().string())));
        QVERIFY(!main.Model().Profiling());
        QVERIFY(main.Profiling() == nullptr);
    });
    QCOMPARE(status, 0);
}

void MainWindowTest::HelpAndAboutComeFromTheWindow() {
    TestProgram program("ui_help");
    const int status = program.Run([&](ui::CMain& main) {
        TestProgram::Click(main, ctl::kMainHelp);
        QCOMPARE(program.helpOpened, 1);
        QVERIFY(program.op.RecordedBoxes().isEmpty());
        // No browser to open it: the program says so, naming the page.
        program.browserAnswers = false;
        TestProgram::Click(main, ctl::kMainHelp);
        QCOMPARE(program.op.RecordedBoxes().size(), 1);
        QVERIFY2(program.op.RecordedBoxes()[0].text.contains("tqx.htm"), qPrintable(program.op.RecordedBoxes()[0].text));
        QAction* about = main.WindowMenu()->findChild<QAction*>(ui::ControlName(base::text::kAbout));
        QVERIFY(about && about->isEnabled());
        about->trigger();
        CAbout* box = main.findChild<CAbout*>();
        QVERIFY(box && box->isVisible());
        QTest::mouseClick(box, Qt::LeftButton);
        QTRY_VERIFY(main.findChild<CAbout*>() == nullptr);
    });
    QCOMPARE(status, 0);
}

// A logout's SIGTERM while the main window runs: the program ends as Close
// ends it, with its settings written, and the signal's own action is back
// once the window has gone.
void MainWindowTest::ASessionEndEndsTheProgramAsCloseDoesAndKeepsTheChoices() {
    TestProgram program("ui_session_end");
    program.FrontEnd().onOpened = [](ui::CMain&) { std::raise(SIGTERM); };
    QCOMPARE(program.App().Run(program.FrontEnd()), 0);
    QVERIFY(program.op.RecordedBoxes().isEmpty());
    std::stringstream settings;
    settings << std::ifstream(program.Copy().Program() / "TQX.ini").rdbuf();
    QVERIFY2(settings.str().find("[Last Scanner]") != std::string::npos, settings.str().c_str());
    struct sigaction action {};
    sigaction(SIGTERM, nullptr, &action);
    QVERIFY(action.sa_handler == SIG_DFL);
}

// The main window is hidden while the profiling window holds the run, and
// neither Esc nor a close reaching it ends the program; it comes back where
// it was when the profiling window closes.
void MainWindowTest::WhileProfilingTheMainWindowIsHiddenAndNothingEndsTheProgram() {
    TestProgram program("ui_parked");
    bool ended = false;
    const int status = program.Run([&](ui::CMain& main) {
        QObject::connect(&main, &ui::CMain::ended, [&] { ended = true; });
        const QPoint home = main.frameGeometry().topLeft();
        TestProgram::Click(main, ctl::kStartProfiling);
        QTRY_VERIFY_WITH_TIMEOUT(Idle(main) && Profiling(main)->InstructionWindowOpen(), 20000);
        QVERIFY(!main.isVisible());
        QTest::keyClick(&main, Qt::Key_Escape);
        static_cast<QDialog&>(main).reject();
        main.close();
        QCoreApplication::processEvents();
        QVERIFY(!ended);
        QVERIFY(main.Model().Profiling());
        QVERIFY(main.Profiling() && main.Profiling()->isVisible());
        TestProgram::Click(*main.Profiling(), ctl::kCancel);
        QVERIFY(!main.Model().Profiling());
        QVERIFY(main.isVisible());
        QCOMPARE(main.frameGeometry().topLeft(), home);
        QVERIFY(!ended);
    });
    QCOMPARE(status, 0);
    QVERIFY(ended);
    QVERIFY(program.op.RecordedBoxes().isEmpty());
}

// A scanner that is found but fails its information command leaves the
// Model menu empty: message 2018, and the main window stays, without a
// scanner, instead of a silent end.
void MainWindowTest::AScannerThatDoesNotAnswerShows2018AndKeepsTheMainWindow() {
    TestProgram program("ui_silent_scanner", AlphaDevices("[Faults]\nFailCommand=1\n"));
    std::ofstream(program.Copy().Edition("Gamma") / "Scanners" / "devices.ini") << "";
    bool opened = false;
    const int status = program.Run([&](ui::CMain& main) {
        opened = main.isVisible();
        QCOMPARE(main.MenuButton(ctl::kModelButton)->ShownCaption(),
                 QString::fromUtf8(base::StringText(base::ui::kNoScannerConnected)));
        QVERIFY(ui::Control<QWidget>(main, ctl::kStartProfiling)->isEnabled());
    });
    QCOMPARE(status, 0);
    QVERIFY(opened);
    QCOMPARE(program.op.RecordedBoxes().size(), 1);
    QCOMPARE(program.op.RecordedBoxes()[0].text, QString::fromUtf8(base::StringText(base::msg::kSlideHolderNotReady)));
}

// Neither bundled scanner manager has windows of its own: the program shows
// what it reports, the current scanner for the information command and
// every scanner found after the probe.
void MainWindowTest::ScannerInfoAndProbeShowWhatTheManagerReportsInTheProgramsWindow() {
    TestProgram program("ui_scanner_info");
    const int status = program.Run([&](ui::CMain& main) {
        auto shown = [&] {
            ui::CScannerInfo* info = main.findChild<ui::CScannerInfo*>();
            return info && info->isVisible() ? info : nullptr;
        };
        auto titles = [](const QWidget& window) {
            QStringList names;
            for (const QGroupBox* group : window.findChildren<QGroupBox*>()) names << group->title();
            return names;
        };
        main.WindowMenu()->findChild<QAction*>(ui::ControlName(base::text::kGetScannerInfo))->trigger();
        ui::CScannerInfo* info = shown();
        QVERIFY(info);
        QCOMPARE(titles(*info), QStringList{"Opticap 4800 Pro"});
        QStringList values;
        for (const QLabel* label : info->findChildren<QLabel*>()) values << label->text();
        QVERIFY2(values.contains("003C_0001"), qPrintable(values.join('|')));
        QVERIFY2(values.contains("8.50 x 11.70 inches"), qPrintable(values.join('|')));
        info->accept();
        QTRY_VERIFY(!shown());

        main.WindowMenu()->findChild<QAction*>(ui::ControlName(base::text::kScannerProbe))->trigger();
        QTRY_VERIFY(shown());
        QCOMPARE(titles(*shown()).size(), int(program.GetSession().Choices().Models().size()));
        QVERIFY(titles(*shown()).size() >= 2);
        // Describing each scanner leaves the Model menu's in use.
        QCOMPARE(program.App().Scanner()->ModelCode(), program.GetSession().Choices().ModelCode());
        shown()->accept();
    });
    QCOMPARE(status, 0);
    QVERIFY(program.op.RecordedBoxes().isEmpty());
}

}  // namespace tqx::testing

QTEST_MAIN(tqx::testing::MainWindowTest)
#include "main_window_test.moc"
