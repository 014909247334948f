// The Model and Media menus over simulated scanners: which entry the saved
// values select, the two-mode entries, and the model and media changes.
#include "core/scanner_choices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "recording_front_end.h"
#include "recording_operator.h"
#include "scanner/cscan.h"
#include "core/application.h"
#include "base/string_table.h"
#include "shell_install.h"

namespace tqx::core {
namespace {

using testing::DrivenClock;
using testing::RecordingOperator;
using testing::ShellInstall;

// The core started as far as the main window's menus.
struct Core {
    explicit Core(const ShellInstall& install) : app(install.Paths(), op, clock) {
        started = app.BindLibraries() && app.InitialiseScanner();
        if (started) op.Show(app.GetSession().FillMenus(true));
    }
    Session& session() { return app.GetSession(); }
    // A Model menu command, its answer shown as the main window shows it.
    bool ChooseModel(int command) {
        const base::Status chosen = session().ChooseModel(command);
        op.Show(chosen);
        return chosen.Ok();
    }
    ScannerChoices& choices() { return app.GetSession().Choices(); }

    RecordingOperator op;
    DrivenClock clock;
    Application app;
    bool started = false;
};

std::vector<std::string> Captions(const ScannerChoices& choices) {
    std::vector<std::string> captions;
    for (const ModelEntry& entry : choices.Models()) captions.push_back(entry.caption);
    return captions;
}

bool Listed(const Session& session, const std::string& text) {
    for (const TypeMenuItem& item : session.Types().Items())
        if (item.text == text) return true;
    return false;
}

std::string Device(int id, const std::string& values) {
    return "[Device " + std::to_string(id) + "]\n" + values + "\n";
}

TEST(ScannerChoices, TheSavedModelSelectsTheLastMatchingEntryElseTheFirst) {
    ShellInstall install("choices_saved_model");
    install.WriteRegistry(install.EditionKey("Alpha", "7.5"));
    install.Devices("Alpha", Device(0, "ModelCode=0x3C\nModelVariant=1\nName=A0") +
                                 Device(1, "ModelCode=0x152\nName=Above") + Device(2, "ModelCode=0x52\nName=B") +
                                 Device(3, "ModelCode=0x3C\nModelVariant=1\nName=A3"));
    install.Supports("Alpha", 0x152);
    install.Supports("Alpha", 0x52);
    struct Case {
        const char* saved;
        int checked;
    } cases[] = {
        {"", 0},            // nothing saved
        {"Model=0", 0},     // 0
        {"Model=153", 0},   // 0x99 matches nothing
        {"Model=xyz", 0},   // no number
        {"Model=60", 3},    // 0x3C twice: the last one added
        {"Model=82", 1},    // 0x52
        {"Model=338", 1},   // 0x152 saved: its low 8 bits are 0x52's; 0x152 itself never matches
    };
    for (const Case& c : cases) {
        install.WriteSettings(std::string("[Last Scanner]\n") + c.saved + "\n");
        Core core(install);
        ASSERT_TRUE(core.started) << c.saved;
        EXPECT_EQ(Captions(core.choices()), (std::vector<std::string>{"A3", "B", "Above", "A0"}));
        ASSERT_EQ(core.choices().CheckedModel(), c.checked) << c.saved;
        const ModelEntry& entry = core.choices().Models()[static_cast<size_t>(c.checked)];
        // The scanner object has that scanner selected again.
        EXPECT_EQ(core.app.Scanner()->CurrentDevice(), entry.device) << c.saved;
        EXPECT_EQ(core.choices().ModelCode(), entry.modelCode);
        EXPECT_EQ(core.choices().ModelCaption(), entry.caption);
    }
    // A code above 255 is saved whole.
    Core core(install);
    ASSERT_TRUE(core.ChooseModel(kModelCommandBase + 2));
    ASSERT_TRUE(core.session().WriteSettings());
    EXPECT_NE(install.Settings().find("Model=338"), std::string::npos) << install.Settings();
}

TEST(ScannerChoices, ATwoModeScannerOfTheOlderGenerationHasAnEntryPerModeAndSavesTheSecondAbove256) {
    ShellInstall install("choices_two_modes");
    install.WriteRegistry(install.EditionKey("Alpha", "6.51"));
    install.Devices("Alpha", Device(0, "ModelCode=0x3C\nName=Dual\nOpticalModes=2\nModeResolutions=1200,2400") +
                                 Device(1, "ModelCode=0x52\nName=Single"));
    install.Supports("Alpha", 0x52);
    struct Case {
        const char* saved;
        int checked;
        int mode;
        const char* written;
    } cases[] = {
        {"Model=60", 1, 0, "Model=60"},
        {"Model=316", 2, 1, "Model=316"},  // 0x3C + 256: the second mode
        {"Model=338", 0, 0, "Model=82"},   // 0x52 + 256, but that scanner has one mode
    };
    for (const Case& c : cases) {
        install.WriteSettings(std::string("[Last Scanner]\n") + c.saved + "\n");
        Core core(install);
        ASSERT_TRUE(core.started);
        EXPECT_EQ(Captions(core.choices()), (std::vector<std::string>{"Single", "Dual, 1200 dpi", "Dual, 2400 dpi"}));
        EXPECT_EQ(core.choices().CheckedModel(), c.checked) << c.saved;
        EXPECT_EQ(core.app.Scanner()->OpticalMode(), c.mode) << c.saved;
        core.app.Shutdown();
        EXPECT_NE(install.Settings().find(c.written), std::string::npos) << install.Settings();
    }

    // The newer generation knows no modes: one entry per scanner.
    install.WriteRegistry(install.EditionKey("Alpha", "7.5"));
    install.Supports("Alpha", 0x3C);
    Core newer(install);
    ASSERT_TRUE(newer.started);
    EXPECT_EQ(Captions(newer.choices()), (std::vector<std::string>{"Single", "Dual"}));
}

TEST(ScannerChoices, ModelAndMediaChangesFollowWhatEachScannerOffers) {
    ShellInstall install("choices_changes");
    install.WriteRegistry(install.EditionKey("Alpha", "7.5"));
    install.Devices("Alpha", Device(0, "ModelCode=0x3C\nModelVariant=1\nName=Both") +
                                 Device(1, "ModelCode=0x52\nName=Paper\nTransparency=0") +
                                 Device(2, "ModelCode=0x53\nName=None\nReflective=0\nTransparency=0") +
                                 Device(3, "ModelCode=0x54\nName=Slides\nReflective=0\nBedWidth=4000\nBedHeight=3000"));
    for (uint16_t code : {0x52, 0x53, 0x54}) install.Supports("Alpha", code);
    const int slides = kModelCommandBase, none = kModelCommandBase + 1, paper = kModelCommandBase + 2,
              both = kModelCommandBase + 3;
    install.WriteSettings("[Last Scanner]\nModel=60\nMedia=1\n");
    // A Kodak lot whose code lies beyond the descriptor's first 36 characters.
    std::ofstream(install.Program() / "Q60" / "LONG.Q60")
        << "MANUFACTURER \"Kodak\"\nSERIAL \"2004:07\"\nDESCRIPTOR \"Professional Ektachrome Transparency q60e3\"\n";
    Core core(install);
    ASSERT_TRUE(core.started);
    ScannerChoices& choices = core.choices();
    auto media = [&] {
        std::vector<std::string> captions;
        for (const MediaEntry& entry : choices.Media()) captions.push_back(entry.caption);
        return captions;
    };
    using Captions = std::vector<std::string>;
    ASSERT_EQ(choices.CheckedModel(), 3);
    EXPECT_TRUE(Listed(core.session(), "2004:07 Professional Ektachrome Transparency"));
    EXPECT_EQ(media(), (Captions{"Reflective", "Positive Film"}));
    EXPECT_TRUE(choices.film());
    EXPECT_EQ(choices.MediaIndex(), 1);
    EXPECT_EQ(choices.MediaCaption(), "Positive Film");
    EXPECT_FALSE(choices.SmallTransparencyArea());

    // Film is not offered: the first entry. The film type index is stored first.
    ASSERT_TRUE(core.ChooseModel(paper));
    EXPECT_EQ(media(), Captions{"Reflective"});
    EXPECT_TRUE(choices.reflective());
    EXPECT_TRUE(choices.StartProfilingEnabled());
    EXPECT_NE(install.Settings().find("Q60E1E3 Type=0"), std::string::npos);
    EXPECT_EQ(core.app.Scanner()->CurrentDevice(), 1);

    // No media at all: 2018, and nothing to start, but the model is chosen.
    ASSERT_TRUE(core.ChooseModel(none));
    EXPECT_TRUE(choices.Media().empty());
    EXPECT_FALSE(choices.StartProfilingEnabled());
    EXPECT_EQ(core.op.MessageIds(), std::vector<int>{base::msg::kSlideHolderNotReady});
    EXPECT_EQ(choices.ModelCaption(), "None");
    EXPECT_FALSE(core.ChooseModel(none));  // already current
    EXPECT_FALSE(core.ChooseModel(kModelCommandBase + 4));
    EXPECT_EQ(core.op.messages.size(), 1u);

    // Film only, on a bed under 5000 x 4000.
    ASSERT_TRUE(core.ChooseModel(slides));
    EXPECT_EQ(media(), Captions{"Positive Film"});
    EXPECT_TRUE(choices.film());
    EXPECT_TRUE(choices.SmallTransparencyArea());
    EXPECT_TRUE(choices.StartProfilingEnabled());

    // Back to the scanner with both: the film in use stays. The catalogue
    // was built again with whole descriptors: the lot is a Q60E3 now.
    ASSERT_TRUE(core.ChooseModel(both));
    EXPECT_TRUE(choices.film());
    EXPECT_FALSE(Listed(core.session(), "2004:07 Professional Ektachrome Transparency"));
    EXPECT_TRUE(Listed(core.session(), "2004:07 Professional Ektachrome Transparency q60e3"));
    EXPECT_EQ(core.session().Types().Items()[2].text, "2004:07 Professional Ektachrome Transparency q60e3");
    EXPECT_FALSE(choices.SmallTransparencyArea());
    ASSERT_TRUE(core.session().ChooseMedia(kMediaCommandBase));
    EXPECT_TRUE(choices.reflective());
    EXPECT_FALSE(core.session().ChooseMedia(kMediaCommandBase));
    EXPECT_FALSE(core.session().ChooseMedia(kMediaCommandBase + 2));
    EXPECT_TRUE(choices.reflective());
}

TEST(ScannerChoices, TheSmallTransparencyAreaNeedsFilmAndABedUnder5000By4000) {
    EXPECT_TRUE(IsSmallTransparencyArea(true, 4999, 3999));
    EXPECT_FALSE(IsSmallTransparencyArea(true, 5000, 3999));
    EXPECT_FALSE(IsSmallTransparencyArea(true, 4999, 4000));
    EXPECT_FALSE(IsSmallTransparencyArea(false, 100, 100));
}

}  // namespace
}  // namespace tqx::core
