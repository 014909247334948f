// The numeric ids of the windows' controls. The desktop program keeps them as
// the widgets' object names, so tests and the models address the same ids.
#pragma once

namespace tqx::workflow::control {

// Common to the dialogs.
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;  // "Close" in the main and profiling windows

// Main window.
inline constexpr int kStartProfiling = 1000;
inline constexpr int kModelButton = 1003;
inline constexpr int kMediaButton = 1005;
inline constexpr int kTypeButton = 1008;
inline constexpr int kMainHelp = 1019;
inline constexpr int kTargetNote = 2035;

// Profiling window.
inline constexpr int kImageFrame = 1012;
inline constexpr int kPreviewOrCreate = 1013;  // "Preview", in phase 2 "Create Profile..."
inline constexpr int kGotoStep1 = 1014;
inline constexpr int kCreateCaption = 1015;    // never shown: the phase-2 caption of 1013
inline constexpr int kStatusFrame = 1016;
inline constexpr int kPreviousCaption = 1017;  // never shown: the phase-2 caption of 1023
inline constexpr int kProfilingHelp = 1018;
inline constexpr int kNextMark = 1021;
inline constexpr int kScanOrPrevious = 1023;   // "Scan", in phase 2 "<<Previous Mark"
inline constexpr int kStatusText = 2010;
inline constexpr int kProgressBar = 2012;
inline constexpr int kShowPatches = 2016;
// Our own: a scan made with another scanner program, opened from a file.
inline constexpr int kOpenScan = 1030;

// Instruction window.
inline constexpr int kInstructionText = 1020;

// Result dialog.
inline constexpr int kResultMessage = 2013;
// Our own: the exports of the run.
inline constexpr int kSaveMeasurements = 2030;
inline constexpr int kSaveReport = 2031;

// Save dialog.
inline constexpr int kFileName = 2019;
inline constexpr int kDescription = 2020;
inline constexpr int kBrowse = 2021;
inline constexpr int kCurrentDirectory = 2022;
// Our own: why the description takes no more characters.
inline constexpr int kDescriptionLimit = 2032;

}  // namespace tqx::workflow::control
