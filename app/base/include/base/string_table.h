// The one string table: every user-visible message, caption and word of the
// program, by its numeric id. Front ends show these texts exactly as they are.
//
// Ranges: messages 2000-2045, user-interface words 3001-3017, procedure texts
// 4001-4059, calibration texts 5001-5006. Ids 2100 and up are this program's
// own additions (messages for faults the original texts do not cover), and
// 3100-3299 hold the texts of the windows themselves: window captions, button
// and label texts, grouped by window.
#pragma once

#include <cstdint>
#include <string>

namespace tqx {

// The text of a string id, or nullptr when the table has no such id. The
// texts come from the resource library while start-up has it loaded, else
// from the program's own table.
const char* StringText(int id);

// The program's own text of a string id, or nullptr.
const char* BuiltInStringText(int id);

// The resource library's lookup (nullptr: the program's own texts). Only the
// application core sets it: at start-up, and back to nullptr at the end.
using ResourceStringFn = const char* (*)(int32_t id);
void UseResourceStrings(ResourceStringFn lookup);

// The text of a string id, or "" when the table has no such id.
const char* StringOrEmpty(int id);

// Fills the "%s" of a string-table text with argument (at most one).
std::string FormatMessage(int stringId, const std::string& argument);

namespace msg {
inline constexpr int kErrorCaption = 2000;
inline constexpr int kNoScanhost = 2002;
inline constexpr int kNoPicshow = 2003;
inline constexpr int kWrongLibraries = 2004;
inline constexpr int kNoScanners = 2005;
inline constexpr int kNotEnoughMemory = 2006;
inline constexpr int kEmptyScanRect = 2007;
inline constexpr int kSamplingOutside = 2009;
inline constexpr int kScannersUnsupported = 2011;
inline constexpr int kInvalidTargetFile = 2012;
inline constexpr int kCannotOpenFile = 2013;
inline constexpr int kFileExistsOverwrite = 2014;
inline constexpr int kEnterNameAndDescription = 2015;
inline constexpr int kFolderPathTooLong = 2016;
inline constexpr int kFileOfOtherScanner = 2017;
inline constexpr int kSlideHolderNotReady = 2018;
inline constexpr int kSomeScannersUnsupported = 2019;
inline constexpr int kNoTargetType = 2020;
inline constexpr int kNotAuthorised = 2021;
inline constexpr int kWarningCaption = 2022;
inline constexpr int kNoColorMatching = 2044;
inline constexpr int kNoVtxCms = 2045;

// Our own messages.
inline constexpr int kNoPatchesInTarget = 2100;
inline constexpr int kProfileNotWritten = 2101;
inline constexpr int kTooFewPatches = 2102;
inline constexpr int kGrayScaleOutOfOrder = 2103;
inline constexpr int kPatchesDisagree = 2104;
inline constexpr int kMarksNotFound = 2105;       // "%s": one of the reasons below
inline constexpr int kMarksScanUnusable = 2106;
inline constexpr int kMarksNoPatchGrid = 2107;
inline constexpr int kMarksLayoutMismatch = 2108;
inline constexpr int kMarksIrregularGrid = 2109;
inline constexpr int kMarksNoGrayScale = 2110;
inline constexpr int kMarksOutsideImage = 2111;
inline constexpr int kMarksFound = 2112;          // "%s": the confidence; the marks follow
inline constexpr int kCalibrationDateNotRecorded = 2120;
inline constexpr int kTonalFilesNotWritten = 2121;
inline constexpr int kNoScanArea = 2122;
inline constexpr int kReferenceNotReadInFull = 2123;
inline constexpr int kMarksDoNotSpanGrid = 2124;
inline constexpr int kDescriptionCut = 2125;
inline constexpr int kScanNotUsable = 2126;  // "%s": why
inline constexpr int kImageTooLarge = 2116;
}  // namespace msg

// Words and texts of the windows: menu entries, status lines, captions.
namespace text {
inline constexpr int kGetScannerInfo = 3001;
inline constexpr int kScannerProbe = 3002;
inline constexpr int kAbout = 3003;
inline constexpr int kReflective = 3004;
inline constexpr int kPositiveFilm = 3005;
inline constexpr int kPreviewing = 3006;
inline constexpr int kPreviewCompleted = 3007;
inline constexpr int kScanning = 3008;
inline constexpr int kScanCompleted = 3009;
inline constexpr int kProfiling = 3010;
inline constexpr int kProfilingCompleted = 3011;
inline constexpr int kResultProfile = 3012;   // "Scanner ICC Profile - "
inline constexpr int kResultIn = 3013;        // " in "
inline constexpr int kResultUpdated = 3014;   // " was updated."
inline constexpr int kSelectTargetFile = 3015;
inline constexpr int kSelectDirectory = 3016;
inline constexpr int kResultCreated = 3017;   // " was created."

// Instruction window: caption of step s is kStepCaption + s - 1, its text
// kStepText + s - 1, or kInnerMarkText + s - 2 for steps 2-4 with inner marks.
inline constexpr int kStepCaption = 4001;
inline constexpr int kStepText = 4051;
inline constexpr int kInnerMarkText = 4056;
inline constexpr int kWarmUpWait = 4059;      // "%s" = remaining seconds

inline constexpr int kCalibrationFinished = 5001;
inline constexpr int kConnectAdapter = 5002;
inline constexpr int kCalibrationFailed = 5003;
inline constexpr int kPrepareCalibration = 5004;
inline constexpr int kCalibrationOk = 5006;
}  // namespace text

// The windows' own texts.
namespace ui {
inline constexpr int kProgramCaption = msg::kWarningCaption;  // main and profiling windows
inline constexpr int kOk = text::kCalibrationOk;

// Main window.
inline constexpr int kStartProfiling = 3100;
inline constexpr int kClose = 3101;
inline constexpr int kHelp = 3102;
inline constexpr int kScannerGroup = 3103;
inline constexpr int kModelLabel = 3104;
inline constexpr int kMediaLabel = 3105;
inline constexpr int kTargetGroup = 3106;
inline constexpr int kTypeLabel = 3107;
inline constexpr int kTargetNote = 3108;
inline constexpr int kWindowMenu = 3109;

// Profiling window.
inline constexpr int kPreview = 3110;
inline constexpr int kScan = 3111;
inline constexpr int kNextMark = 3112;
inline constexpr int kGotoStep1 = 3113;
inline constexpr int kShowPatches = 3114;
inline constexpr int kCreateProfile = 3115;
inline constexpr int kPreviousMark = 3116;
inline constexpr int kOpenScannedTarget = 3117;
inline constexpr int kScanFileFilter = 3118;

// Instruction window.
inline constexpr int kInstructionCaption = 3120;
inline constexpr int kInstructionLabel = 3121;
inline constexpr int kMarksProposedText = 3122;  // the marks found in the scan

// Save dialog.
inline constexpr int kSaveProfileCaption = 3130;
inline constexpr int kCurrentDirectory = 3131;
inline constexpr int kProfileFilename = 3132;
inline constexpr int kProfileDescription = 3133;
inline constexpr int kCancel = 3134;

// Result dialog.
inline constexpr int kResultCaption = 3140;
inline constexpr int kResultCompleted = 3141;
inline constexpr int kResultTakesEffect = 3142;
inline constexpr int kResultMeanDifference = 3143;  // "%s": the mean CIEDE2000
inline constexpr int kResultAccuracyLegend = 3144;
inline constexpr int kResultNoAccuracy = 3145;
inline constexpr int kResultLargestDifference = 3146;

// Lamp warm-up and complete calibration.
inline constexpr int kWarmUpCaption = 3150;
inline constexpr int kIgnoreWarmUp = 3151;
inline constexpr int kCalibrationCaption = 3160;
inline constexpr int kCalibrate = 3161;
inline constexpr int kCalibrating = 3162;

// The splash and about box, and the calibration's progress label.
inline constexpr int kShortName = 3200;
inline constexpr int kVersionLine = 3201;     // "%s" = the version
inline constexpr int kPercentLabel = 3202;    // "%d" = the percentage, "%%" a percent sign
}  // namespace ui

}  // namespace tqx
