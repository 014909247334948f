// The quality report: what the page holds, checked in its text, and how it
// renders, checked in a real browser. The screenshot of the last run is kept
// in the build folder (report/quality-report.png) for a person to look at.
#include "report/quality_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "cli_run.h"
#include "engine/planes/image_file.h"
#include "image_file_calls.h"
#include "report_fixture.h"

namespace tqx::report {
namespace {

namespace fs = std::filesystem;

class QualityReport : public testing::ScannedTarget {
protected:
    static std::string Page(bool film = false) {
        ReportFacts facts{"Test scanner (4B17_0003)", film, "2024-03-09", profile_, "/scans/target.tif",
                          testing::kReflectiveTarget};
        return QualityReportPage(facts, *patches_, *accuracy_);
    }
};

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(QualityReport, PageStandsAloneWithItsPicturesAndFacts) {
    const std::string page = Page();
    for (const char* outside : {"http:", "https:", "src=", "href=", "<script", "url(", "@import", "<link"})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    EXPECT_EQ(Count(page, "<svg"), 4u);  // target, a*b* plane, gray scale, tone curves
    for (const char* fact : {"Test scanner (4B17_0003)", "R080311.Q60", "Reflective", "2024-03-09", "/scans/target.tif",
                             "scanner.icm"})
        EXPECT_NE(page.find(fact), std::string::npos) << fact;
    const std::string filmNote = "the reference L* is stretched the same way";
    EXPECT_EQ(page.find(filmNote), std::string::npos);
    EXPECT_NE(Page(true).find(filmNote), std::string::npos);
}

// The summary's largest difference is the table's first row, and the table
// runs worst first over every patch.
TEST_F(QualityReport, TableListsEveryPatchWorstFirst) {
    const std::string page = Page();
    const std::regex row("<tr><td>([A-Z]+[0-9]+)</td>.*?<td class=\"n\">([0-9.]+)</td></tr>");
    std::vector<double> differences;
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), row); it != std::sregex_iterator(); ++it) {
        names.insert((*it)[1]);
        const std::string text = (*it)[2];
        double difference = 0.0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), difference);
        ASSERT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
        differences.push_back(difference);
    }
    ASSERT_EQ(static_cast<int>(names.size()), patches_->count);
    EXPECT_TRUE(std::is_sorted(differences.rbegin(), differences.rend()));
    EXPECT_NEAR(differences.front(), accuracy_->overall.max, 0.005);
    std::ostringstream largest;
    largest.precision(2);
    largest << std::fixed << accuracy_->overall.max;
    EXPECT_NE(page.find("<td class=\"n\">" + largest.str() + "</td></tr>"), std::string::npos);
}

TEST_F(QualityReport, RendersInHeadlessChromiumWithoutErrors) {
    const fs::path out = fs::path(TQX_BINARY_DIR) / "report";
    fs::create_directories(out);
    const fs::path page = out / "quality-report.html", shot = out / "quality-report.png";
    const base::Status written = WriteQualityReport(
        page,
        {"Test scanner (4B17_0003)", false, "2024-03-09", profile_, "/scans/target.tif", testing::kReflectiveTarget},
        *patches_, *accuracy_);
    ASSERT_TRUE(written.Ok()) << written.Failure().Text();
    fs::remove(shot);
    const fs::path profileDir = dir_ / "chromium-profile";
    // Without the networking switches the browser keeps calling out to
    // services this machine cannot reach.
    const std::string arguments =
        "--headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking "
        "--disable-component-update --disable-sync --hide-scrollbars --enable-logging=stderr --v=0 "
        "--user-data-dir=" + testing::Quoted(profileDir) + " --window-size=1100,3400 --screenshot=" +
        testing::Quoted(shot) + " " + testing::Quoted("file://" + page.string());
    const testing::CliRun run = testing::RunProgram("/usr/bin/chromium", arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* failure : {"Uncaught", "Failed to load", "net::ERR_", "CONSOLE", "Refused"})
        EXPECT_EQ(run.err.find(failure), std::string::npos) << failure << "\n" << run.err;
    engine::RasterImage picture;
    std::string error;
    ASSERT_TRUE(testing::ReadImageInto(shot, picture, error)) << error;
    EXPECT_EQ(picture.width, 1100);
    // The target picture's colours: a page that did not render is one colour.
    std::set<uint32_t> colours;
    const size_t step = picture.BytesPerPixel();
    for (size_t i = 0; i + 2 < picture.pixels.size(); i += step * 7)
        colours.insert(uint32_t{picture.pixels[i]} << 16 | uint32_t{picture.pixels[i + 1]} << 8 | picture.pixels[i + 2]);
    EXPECT_GT(colours.size(), 200u);
}

}  // namespace
}  // namespace tqx::report
