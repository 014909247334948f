/*
 * Checks what ExportsFor offers after a run: the measurements file when the first flag is set and
 * the report only when both flags are. Both files are named after the profile path with its last
 * extension replaced. WithExtension appends only to a name without an extension.
 */
#include "workflow/result_exports.h"

#include <gtest/gtest.h>

namespace tqx::workflow {
namespace {

TEST(ResultExports, OfferedAsFarAsTheRunWasReadAndNamedAfterTheProfile) {
    const ResultExports all = ExportsFor("/icc/My scanner.v2.icm", true, true);
    EXPECT_TRUE(all.measurementsOffered);
    EXPECT_TRUE(all.reportOffered);
    // Only the last dot counts, so ".v2" stays in the name.
    EXPECT_EQ(all.measurementsFile, "/icc/My scanner.v2.ti3");
    EXPECT_EQ(all.reportFile, "/icc/My scanner.v2.html");
    const ResultExports unmeasured = ExportsFor("/icc/p.icm", true, false);
    EXPECT_TRUE(unmeasured.measurementsOffered);
    EXPECT_FALSE(unmeasured.reportOffered);
    EXPECT_FALSE(ExportsFor("/icc/p.icm", false, true).reportOffered);
}

TEST(ResultExports, ChosenNameGetsTheExtensionOnlyWhenItHasNone) {
    EXPECT_EQ(WithExtension("/tmp/report", ".html"), "/tmp/report.html");
    EXPECT_EQ(WithExtension("/tmp/report.htm", ".html"), "/tmp/report.htm");
    EXPECT_EQ(WithExtension("", ".html"), "");
}

}  // namespace
}  // namespace tqx::workflow
