// The one string table: every user-visible message, caption and word of the
// program, by its numeric id. Front ends show these texts exactly as they are.
//
// Ranges: messages 2000-2045, user-interface words 3001-3017, procedure texts
// 4001-4059, calibration texts 5001-5006. Ids 2100 and up are this program's
// own additions (messages for faults the original texts do not cover), and
// 3100-3299 hold the texts of the windows themselves: window captions, button
// and label texts, grouped by window, and of the quality report (3220 on).
#pragma once

#include <cstdint>
#include <string>

namespace tqx::base {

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
// Why a target data file is refused: the failing entry, as the reason below
// kInvalidTargetFile, kReferenceNotReadInFull or kReferenceValuesDisagree.
// Their "%s" are filled in order: the sample name and line first.
inline constexpr int kReferenceValuesDisagree = 2170;
inline constexpr int kEntryFieldCount = 2171;       // name, line
inline constexpr int kEntryNotANumber = 2172;       // name, line, the word
inline constexpr int kEntryOutOfPlace = 2173;       // name, line, the patch the layout has there
inline constexpr int kEntryBeyondLayout = 2174;     // name, line
inline constexpr int kEntryLabDisagrees = 2175;     // name, line, L*a*b* given, L*a*b* from XYZ
inline constexpr int kEntryQuotedName = 2176;       // name, line
inline constexpr int kCommentInData = 2177;         // line
inline constexpr int kEntryReadOtherwise = 2178;    // name, line
inline constexpr int kKodakCountOtherMaker = 2179;  // the count
inline constexpr int kEntriesEndEarly = 2180;       // the patch the layout has next
inline constexpr int kImageTooLarge = 2116;
// After the profile: applying it to scans, the measurement file, the report.
inline constexpr int kFileNotWritten = 2130;      // "%s": the file and the reason
inline constexpr int kNotRgbInputProfile = 2131;  // "%s": the profile
inline constexpr int kImageNotRgb = 2132;         // "%s": the image
inline constexpr int kOutputIsInput = 2133;       // "%s": the output named
inline constexpr int kImageUnreadable = 2134;     // "%s": the reason
inline constexpr int kProfileUnreadable = 2135;   // "%s": the profile
inline constexpr int kNoConversion = 2136;        // "%s": the output space
inline constexpr int kOutputNeedsTiff = 2137;     // "%s": the output space
inline constexpr int kAccuracyNotMeasured = 2138;
// The profile written but not made the scanner's default in colord: a
// warning; "%s" is one of the reasons after it.
inline constexpr int kColordNotRegistered = 2150;
inline constexpr int kColordUnreachable = 2151;  // "%s": the bus's words
inline constexpr int kColordRefused = 2152;      // "%s": colord's words
inline constexpr int kColordTimedOut = 2153;     // "%s": the seconds waited
// A profile name that names no profile file of its own.
inline constexpr int kProfileNameBlank = 2160;
inline constexpr int kProfileNameControl = 2161;
inline constexpr int kProfileNameFolder = 2162;      // "%s": the name
inline constexpr int kProfileNameLeavesFolder = 2163;  // "%s": the name
inline constexpr int kProfileNameIsPresent = 2164;   // "%s": the name
// The desktop program's own refusals and failures.
inline constexpr int kNameNotUsable = 2190;       // "%s": the path; the system's reason below
inline constexpr int kNotAProfile = 2191;         // "%s": the path
inline constexpr int kHelpNotOpened = 2192;       // "%s": the help page
inline constexpr int kEditionNotLoaded = 2193;    // "%s": the edition's folder name; the reason below
inline constexpr int kNoEditionInRegistry = 2194; // "%s": the registry file
inline constexpr int kNotARegularFile = 2195;     // a reason: a FIFO, a device, a folder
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
inline constexpr int kOpenScanStepText = 3271;   // step 1 without a scanner

// Without a scanner: the Model menu's one entry and caption.
inline constexpr int kNoScannerConnected = 3270;

// The program's own scanner information window, for a scanner manager
// without one: labels, then the words of the values.
inline constexpr int kInfoCaption = 3273;
inline constexpr int kInfoVendor = 3274;
inline constexpr int kInfoSystemName = 3275;
inline constexpr int kInfoModel = 3276;
inline constexpr int kInfoBed = 3277;
inline constexpr int kInfoResolutions = 3278;
inline constexpr int kInfoDepth = 3279;
inline constexpr int kInfoFilmUnit = 3280;
inline constexpr int kInfoLamp = 3281;
inline constexpr int kInfoInches = 3282;           // "%s": width x height
inline constexpr int kInfoBits = 3283;             // "%s": the bits
inline constexpr int kInfoYes = 3284;
inline constexpr int kInfoNo = 3285;
inline constexpr int kInfoLampControlled = 3286;
inline constexpr int kInfoNoLampControl = 3287;
inline constexpr int kInfoAnyResolution = 3289;    // "%s": the listed resolutions

// Save dialog.
inline constexpr int kSaveProfileCaption = 3130;
inline constexpr int kCurrentDirectory = 3131;
inline constexpr int kProfileFilename = 3132;
inline constexpr int kProfileDescription = 3133;
inline constexpr int kCancel = 3134;
inline constexpr int kDescriptionLimit = 3272;  // "%s": the characters a description keeps

// Result dialog.
inline constexpr int kResultCaption = 3140;
inline constexpr int kResultCompleted = 3141;
inline constexpr int kResultTakesEffect = 3142;
inline constexpr int kResultMeanDifference = 3143;  // "%s": the mean CIEDE2000
inline constexpr int kResultAccuracyLegend = 3144;
inline constexpr int kResultNoAccuracy = 3145;
inline constexpr int kResultLargestDifference = 3146;
inline constexpr int kSaveMeasurements = 3147;
inline constexpr int kSaveReport = 3148;
inline constexpr int kMeasurementFilter = 3170;
inline constexpr int kReportFilter = 3171;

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

// tqx-cli apply's progress.
inline constexpr int kConverting = 3210;
// The maker's name: the vendor of the maker's scanners in the desktop's
// colour management.
inline constexpr int kMakerName = 3211;
}  // namespace ui

// The quality report of a profile: its headings, labels and notes.
namespace quality {
inline constexpr int kTitle = 3220;
inline constexpr int kScanner = 3221;
inline constexpr int kTarget = 3222;
inline constexpr int kMedia = 3223;
inline constexpr int kDate = 3224;
inline constexpr int kProfile = 3225;
inline constexpr int kScan = 3226;
inline constexpr int kReferenceFile = 3227;
inline constexpr int kDifferences = 3228;
inline constexpr int kPatches = 3229;
inline constexpr int kMean = 3230;
inline constexpr int kMedian = 3231;
inline constexpr int kPercentile95 = 3232;
inline constexpr int kLargest = 3233;
inline constexpr int kColourPatches = 3234;
inline constexpr int kGrayScale = 3235;
inline constexpr int kAllPatches = 3236;
inline constexpr int kTargetPicture = 3237;
inline constexpr int kAbPlane = 3238;
inline constexpr int kGrayScalePicture = 3239;
inline constexpr int kToneCurves = 3240;
inline constexpr int kPatchTable = 3241;
inline constexpr int kPatch = 3242;
inline constexpr int kReferenceLab = 3243;
inline constexpr int kProfileLab = 3244;
inline constexpr int kDifference = 3245;
inline constexpr int kReference = 3246;
inline constexpr int kProfileColour = 3247;
inline constexpr int kFilmNote = 3248;
inline constexpr int kStep = 3249;
inline constexpr int kInput = 3250;
inline constexpr int kOutput = 3251;
inline constexpr int kUnknown = 3252;
inline constexpr int kEntries = 3253;        // "%s": the count
inline constexpr int kNoToneCurves = 3254;
}  // namespace quality

}  // namespace tqx::base
