// The colour-matching library libVtxCMS1.so: its 17 exports, the types the
// program binds them with, and the 448-byte record of an installed profile.
// Shared by our stand-in (plugins/vtxcms) and the program's binding.
//
// The program calls three entries, whose signatures are fixed:
//   CM_Initialize(colourDirectory, 0)   once at start-up; non-zero = success.
//   CM_EnumInputProfile(&list, 0, modelCode, modelVariant, 0, mediaIndex)
//                                       by the save dialog; returns the number
//                                       of records and points *list at them.
//   CM_Terminate()                      once at shutdown.
// The other fourteen only have to exist. In the stand-in they do no colour
// matching: they change nothing and report that nothing was done, except
// CM_GetProfileInfo, which describes any profile file in a record.
//
// Installed input profiles. CM_EnumInputProfile lists the files directly in
// the colour directory (no subfolders) whose name ends in ".icc" or ".icm" (in
// any letter case), that are regular files LittleCMS opens, and whose header
// and tag table mark them as a profile this program's builder wrote for that
// scanner and media:
//   - device class "scnr", data colour space "RGB ";
//   - device manufacturer and profile creator "VLTO";
//   - device model = model code x 65536 + model variant;
//   - low 32 bits of the device attributes = the media (0 reflective, 1 film);
//   - all ten tags the builder writes present in the tag table within the
//     file (desc, cprt, wtpt, rXYZ, gXYZ, bXYZ, rTRC, gTRC, bTRC, A2B0), so a
//     truncated copy is not offered.
// Media index: the position of the media in the program's Media menu. The
// stand-in cannot ask the scanner what it offers, so it takes the menu of a
// scanner that offers both: 0 is reflective, 1 is film; any other index lists
// nothing. A file whose full path does not fit the record's path field is left
// out, never cut. Files that cannot be read, are not profiles or are not
// regular files are left out; they never fail the call. Records come sorted by
// path.
//
// The list belongs to the library. It stays valid until the next
// CM_EnumInputProfile call (from any thread) or CM_Terminate, which release it.
// Calls from several threads are safe for the library's own state; a caller
// that shares the list between threads must order its calls itself.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Remembers the colour directory (made absolute). flags is reserved (the
// program passes 0). 0 when colourDirectory is null or empty.
int32_t CM_Initialize(const char* colourDirectory, int32_t flags);
// Forgets the directory and releases the last list.
void CM_Terminate(void);
// Nothing is kept per thread: returns 1, and CM_TermThread does nothing.
int32_t CM_InitThread(void);
void CM_TermThread(void);

// See above. reserved and reserved2 are 0 in the program's call. list may be
// null (only the count is wanted); *list is null when the count is 0.
int32_t CM_EnumInputProfile(const uint8_t** list, int32_t reserved, uint16_t modelCode, uint16_t modelVariant,
                            int32_t reserved2, int32_t mediaIndex);
// No display or output profiles are offered: *list (when list is not null)
// is set to null and 0 returned. The input-profile list is not touched.
int32_t CM_EnumDisplayProfile(const uint8_t** list, int32_t reserved);
int32_t CM_EnumRGBOutputProfile(const uint8_t** list, int32_t reserved);
int32_t CM_EnumCMYKOutputProfile(const uint8_t** list, int32_t reserved);

// No transform is ever built, so choosing a profile is refused: 0.
int32_t CM_SetInputProfile(const char* path);
int32_t CM_SetDisplayProfile(const char* path);
int32_t CM_SetRGBOutputProfile(const char* path);
int32_t CM_SetCMYKOutputProfile(const char* path);
int32_t CM_SetProofProfile(const char* path);

// Fills one record (kRecordSize bytes, caller's buffer) for any profile file
// LittleCMS opens, whatever its class: 1. Otherwise 0 and record untouched.
int32_t CM_GetProfileInfo(const char* path, uint8_t* record);

// A transform in three steps: start with a rendering intent, convert pixel
// runs, finish. Without profiles there is none: CM_Start and CM_Continue
// return 0 and touch no pixel; CM_Finish does nothing.
int32_t CM_Start(int32_t intent);
int32_t CM_Continue(const uint8_t* source, uint8_t* destination, int32_t pixels);
void CM_Finish(void);

typedef int32_t (*CM_InitializeFn)(const char*, int32_t);
typedef void (*CM_TerminateFn)(void);
typedef int32_t (*CM_InitThreadFn)(void);
typedef void (*CM_TermThreadFn)(void);
typedef int32_t (*CM_EnumInputProfileFn)(const uint8_t**, int32_t, uint16_t, uint16_t, int32_t, int32_t);
typedef int32_t (*CM_EnumProfileFn)(const uint8_t**, int32_t);  // display, RGB and CMYK output
typedef int32_t (*CM_SetProfileFn)(const char*);                // all five CM_Set*Profile
typedef int32_t (*CM_GetProfileInfoFn)(const char*, uint8_t*);
typedef int32_t (*CM_StartFn)(int32_t);
typedef int32_t (*CM_ContinueFn)(const uint8_t*, uint8_t*, int32_t);
typedef void (*CM_FinishFn)(void);
}

namespace vtxcms {

// The exports, in the order the program binds them.
inline constexpr int kEntryPointCount = 17;
inline constexpr const char* kEntryPoints[kEntryPointCount] = {
    "CM_Initialize",           "CM_Terminate",          "CM_InitThread",          "CM_TermThread",
    "CM_EnumInputProfile",     "CM_EnumDisplayProfile", "CM_EnumRGBOutputProfile", "CM_EnumCMYKOutputProfile",
    "CM_SetInputProfile",      "CM_SetDisplayProfile",  "CM_SetRGBOutputProfile",  "CM_SetCMYKOutputProfile",
    "CM_SetProofProfile",      "CM_GetProfileInfo",     "CM_Start",                "CM_Continue",
    "CM_Finish",
};

// Media as the profile's device attributes carry it.
inline constexpr uint32_t kMediaReflective = 0;
inline constexpr uint32_t kMediaFilm = 1;

// ------------------------------------------------------- profile record
// One installed profile. Texts are NUL-terminated and NUL-padded; signatures
// are the header's four bytes in reading order; numbers are in the host's
// byte order. The program itself reads only the path.
inline constexpr size_t kRecordSize = 448;
inline constexpr size_t kRecDescription = 0;         // desc tag in ASCII, cut to fit
inline constexpr size_t kRecDescriptionSize = 128;
inline constexpr size_t kRecDeviceClass = 128;       // 4 bytes, e.g. "scnr"
inline constexpr size_t kRecColourSpace = 132;       // 4 bytes, e.g. "RGB "
inline constexpr size_t kRecConnectionSpace = 136;   // 4 bytes, e.g. "Lab "
inline constexpr size_t kRecManufacturer = 140;      // 4 bytes
inline constexpr size_t kRecCreator = 144;           // 4 bytes
inline constexpr size_t kRecDeviceModel = 148;       // uint32: model code x 65536 + variant
inline constexpr size_t kRecMedia = 152;             // uint32: low half of the device attributes
inline constexpr size_t kRecCreated = 156;           // 6 x uint16: year, month, day, hours, minutes, seconds
inline constexpr size_t kRecReserved = 168;          // 24 zero bytes
inline constexpr size_t kRecPath = 192;              // the full path
inline constexpr size_t kRecPathSize = 256;          // including the terminating NUL

static_assert(kRecCreated + 6 * sizeof(uint16_t) == kRecReserved);
static_assert(kRecReserved + 24 == kRecPath);
static_assert(kRecPath + kRecPathSize == kRecordSize);

}  // namespace vtxcms
