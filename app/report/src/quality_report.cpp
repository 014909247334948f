// The report page: facts, the summary of the differences, the pictures and
// the table of every patch. Styles are in the page itself; it has no script
// and loads nothing, so it reads the same wherever it is opened.
#include "report/quality_report.h"

#include <algorithm>

#include "base/string_table.h"
#include "base/decimal_text.h"
#include "pictures.h"
#include "report/difference_summary.h"
#include "svg.h"
#include "text_file.h"

namespace tqx::report {
namespace {

// All styles live in one string inside the page. Class n right-aligns number cells with tabular
// digits, and class pair lays figures side by side, wrapping on narrow pages.
constexpr const char* kStyle =
    "body{font-family:'DejaVu Sans',Arial,sans-serif;color:#222;margin:24px auto;max-width:1000px;"
    "padding:0 16px;line-height:1.4}"
    "h1{font-size:26px;margin:0 0 12px}h2{font-size:18px;margin:28px 0 8px;border-bottom:1px solid #ccc;"
    "padding-bottom:4px}"
    "table{border-collapse:collapse;font-size:13px}td,th{padding:3px 10px;text-align:left}"
    "th{background:#f0f0f0}tbody tr:nth-child(even){background:#f8f8f8}"
    "td.n,th.n{text-align:right;font-variant-numeric:tabular-nums}"
    ".facts th{background:none;font-weight:600;padding-left:0}"
    ".swatch{display:inline-block;width:14px;height:14px;border:1px solid #999;vertical-align:middle}"
    ".note{color:#555;font-size:13px}figure{margin:8px 0}figcaption{font-size:13px;color:#444}"
    ".pair{display:flex;flex-wrap:wrap;gap:24px;align-items:flex-start}";

// Every label of the page goes through here, so string-table text is escaped before it reaches the
// HTML.
std::string Text(int id) { return Escaped(base::StringOrEmpty(id)); }

// text is inserted as given, so callers escape it first. number adds class n for right alignment.
std::string Cell(const std::string& tag, const std::string& text, bool number = false) {
    return "<" + tag + (number ? " class=\"n\">" : ">") + text + "</" + tag + ">";
}

// An empty value shows the string table's unknown text instead of an empty cell.
std::string Fact(int id, const std::string& value) {
    return "<tr>" + Cell("th", Text(id)) +
           Cell("td", Escaped(value.empty() ? base::StringOrEmpty(base::quality::kUnknown) : value)) + "</tr>";
}

// The target row names the reference file together with its patch count, formatted through the
// kEntries message.
std::string Facts(const ReportFacts& facts, const engine::TargetPatches& patches) {
    const std::string target = facts.targetFile.filename().string() + " (" +
                               base::FormatMessage(base::quality::kEntries, std::to_string(patches.count)) + ")";
    return "<table class=\"facts\">" + Fact(base::quality::kScanner, facts.scanner) +
           Fact(base::quality::kTarget, target) +
           Fact(base::quality::kMedia,
                base::StringOrEmpty(facts.film ? base::text::kPositiveFilm : base::text::kReflective)) +
           Fact(base::quality::kDate, facts.date) + Fact(base::quality::kProfile, facts.profile.string()) +
           Fact(base::quality::kScan, facts.scan.string()) +
           Fact(base::quality::kReferenceFile, facts.targetFile.string()) + "</table>\n";
}

// Writes one summary row: the count, then mean, median, 95th percentile and largest, each with two
// decimals.
std::string SummaryRow(int id, const DifferenceSummary& s) {
    return "<tr>" + Cell("td", Text(id)) + Cell("td", std::to_string(s.patches), true) +
           Cell("td", base::Fixed(s.mean, 2), true) + Cell("td", base::Fixed(s.median, 2), true) +
           Cell("td", base::Fixed(s.percentile95, 2), true) + Cell("td", base::Fixed(s.largest, 2), true) + "</tr>";
}

// Neutral patches go to the gray-scale row and all others to the colour row. Every patch also goes
// to the all-patches row, so the third count is the sum of the first two.
std::string Summary(const std::vector<PatchView>& views, bool film) {
    std::vector<double> colour, gray, all;
    for (const PatchView& v : views) {
        (v.place.Neutral() ? gray : colour).push_back(v.difference);
        all.push_back(v.difference);
    }
    std::string html = "<table><thead><tr>" + Cell("th", "") + Cell("th", Text(base::quality::kPatches), true) +
                       Cell("th", Text(base::quality::kMean), true) + Cell("th", Text(base::quality::kMedian), true) +
                       Cell("th", Text(base::quality::kPercentile95), true) +
                       Cell("th", Text(base::quality::kLargest), true) + "</tr></thead><tbody>" +
                       SummaryRow(base::quality::kColourPatches, Summarise(colour)) +
                       SummaryRow(base::quality::kGrayScale, Summarise(gray)) +
                       SummaryRow(base::quality::kAllPatches, Summarise(all)) + "</tbody></table>\n";
    if (film) html += "<p class=\"note\">" + Text(base::quality::kFilmNote) + "</p>\n";
    return html;
}

// Each colour takes four cells: a swatch filled with its sRGB hex, then L*, a* and b* with two
// decimals.
std::string LabCells(const Lab& lab, const std::string& colour) {
    return Cell("td", "<span class=\"swatch\" style=\"background:" + colour + "\"></span>") +
           Cell("td", base::Fixed(lab[0], 2), true) + Cell("td", base::Fixed(lab[1], 2), true) +
           Cell("td", base::Fixed(lab[2], 2), true);
}

// Takes the views by value, so sorting leaves the caller's record order untouched. stable_sort
// puts the largest difference first and keeps record order among equal ones.
std::string PatchTable(std::vector<PatchView> views) {
    std::stable_sort(views.begin(), views.end(),
                     [](const PatchView& a, const PatchView& b) { return a.difference > b.difference; });
    // Each Lab header spans four columns, matching the swatch and three values that LabCells
    // writes.
    std::string html = "<table><thead><tr>" + Cell("th", Text(base::quality::kPatch)) + "<th colspan=\"4\">" +
                       Text(base::quality::kReferenceLab) + "</th><th colspan=\"4\">" +
                       Text(base::quality::kProfileLab) + "</th>" + Cell("th", Text(base::quality::kDifference), true) +
                       "</tr></thead><tbody>\n";
    for (const PatchView& v : views)
        html += "<tr>" + Cell("td", Escaped(v.name)) + LabCells(v.reference, v.referenceColour) +
                LabCells(v.profile, v.profileColour) + Cell("td", base::Fixed(v.difference, 2), true) + "</tr>\n";
    return html + "</tbody></table>\n";
}

std::string Figure(const std::string& picture, int caption) {
    return "<figure>" + picture + "<figcaption>" + Text(caption) + "</figcaption></figure>\n";
}

// Tone curves are read from the profile file itself. When any of the three channels is empty, a
// note takes the picture's place.
std::string Curves(const ReportFacts& facts) {
    const ToneCurves curves = ReadToneCurves(facts.profile);
    if (!curves.Present()) return "<p class=\"note\">" + Text(base::quality::kNoToneCurves) + "</p>\n";
    return Figure(ToneCurvePicture(curves), base::quality::kToneCurves);
}

}  // namespace

std::string QualityReportPage(const ReportFacts& facts, const engine::TargetPatches& patches,
                              const accuracy::TargetAccuracy& accuracy) {
    // The views are built once and shared by the summary, every picture and the table, so all
    // parts list the same patches.
    const std::vector<PatchView> views = ViewPatches(patches, accuracy);
    const std::string title = Text(base::quality::kTitle) + " &mdash; " + Escaped(facts.profile.filename().string());
    // The title is escaped once and used in both the head and the heading. The page is one
    // concatenation in this order: facts, summary, target picture, a*b* plane, gray scale beside
    // the tone curves, then the patch table.
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
           title + "</title><style>" + kStyle + "</style></head>\n<body>\n<h1>" + title + "</h1>\n" +
           Facts(facts, patches) + "<h2>" + Text(base::quality::kDifferences) + "</h2>\n" + Summary(views, facts.film) +
           "<h2>" + Text(base::quality::kTarget) + "</h2>\n" +
           Figure(TargetPicture(views), base::quality::kTargetPicture) + "<div class=\"pair\">" +
           Figure(AbPlanePicture(views), base::quality::kAbPlane) + "</div>\n" + "<div class=\"pair\">" +
           Figure(GrayScalePicture(views), base::quality::kGrayScalePicture) + Curves(facts) + "</div>\n<h2>" +
           Text(base::quality::kPatchTable) + "</h2>\n" + PatchTable(views) + "</body></html>\n";
}

base::Status WriteQualityReport(const std::filesystem::path& path, const ReportFacts& facts,
                                const engine::TargetPatches& patches, const accuracy::TargetAccuracy& accuracy) {
    // The whole page is built in memory before WriteTextFile is called.
    return WriteTextFile(path, QualityReportPage(facts, patches, accuracy));
}

}  // namespace tqx::report
