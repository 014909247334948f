// The one string table: every user-visible message, caption and word of the
// program, by its numeric id. Front ends show these texts exactly as they are.
//
// Ranges: messages 2000-2045, user-interface words 3001-3017, procedure texts
// 4001-4059, calibration texts 5001-5006. Ids 2100 and up are this program's
// own additions (messages for faults the original texts do not cover).
#pragma once

namespace tqx {

// The text of a string id, or nullptr when the table has no such id.
const char* StringText(int id);

// The text of a string id, or "" when the table has no such id.
const char* StringOrEmpty(int id);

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
}  // namespace msg

}  // namespace tqx
