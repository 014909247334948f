// A sibling library that exports every entry point the program binds from
// the builder, the scanner manager, the display and the colour-matching
// library, except the one named by -DTQX_OMIT_<name>. Staged in place of one
// of them, it is the "wrong library" with exactly one entry missing. Binding
// only looks the entries up; start-up calls only the colour-matching
// library's CM_Initialize (answering that it cannot start) and CM_Terminate,
// which therefore have their real types: a call through a pointer of another
// type is undefined (clang's sanitizer stops at it).
#include <cstdint>

#define FAKE_ENTRY(name) \
    extern "C" __attribute__((visibility("default"))) int name() { return 0; }

#ifndef TQX_OMIT_VtxCreatInputProfile
FAKE_ENTRY(VtxCreatInputProfile)
#endif
#ifndef TQX_OMIT_ScannerCall
FAKE_ENTRY(ScannerCall)
#endif
#ifndef TQX_OMIT_ShowScsiProbe
FAKE_ENTRY(ShowScsiProbe)
#endif
#ifndef TQX_OMIT_ShowInterfaceInfo
FAKE_ENTRY(ShowInterfaceInfo)
#endif
#ifndef TQX_OMIT_ShowScannerInfo
FAKE_ENTRY(ShowScannerInfo)
#endif
#ifndef TQX_OMIT_GetScsiChainInfo
FAKE_ENTRY(GetScsiChainInfo)
#endif
#ifndef TQX_OMIT_GetScsiChainInfo2
FAKE_ENTRY(GetScsiChainInfo2)
#endif
#ifndef TQX_OMIT_GetErrorMsg
FAKE_ENTRY(GetErrorMsg)
#endif
#ifndef TQX_OMIT_StartShowImage
FAKE_ENTRY(StartShowImage)
#endif
#ifndef TQX_OMIT_ShowImage
FAKE_ENTRY(ShowImage)
#endif
#ifndef TQX_OMIT_EndShowImage
FAKE_ENTRY(EndShowImage)
#endif
#ifndef TQX_OMIT_CM_Initialize
extern "C" __attribute__((visibility("default"))) int32_t CM_Initialize(const char*, int32_t) { return 0; }
#endif
#ifndef TQX_OMIT_CM_Terminate
extern "C" __attribute__((visibility("default"))) void CM_Terminate() {}
#endif
#ifndef TQX_OMIT_CM_InitThread
FAKE_ENTRY(CM_InitThread)
#endif
#ifndef TQX_OMIT_CM_TermThread
FAKE_ENTRY(CM_TermThread)
#endif
#ifndef TQX_OMIT_CM_EnumInputProfile
FAKE_ENTRY(CM_EnumInputProfile)
#endif
#ifndef TQX_OMIT_CM_EnumDisplayProfile
FAKE_ENTRY(CM_EnumDisplayProfile)
#endif
#ifndef TQX_OMIT_CM_EnumRGBOutputProfile
FAKE_ENTRY(CM_EnumRGBOutputProfile)
#endif
#ifndef TQX_OMIT_CM_EnumCMYKOutputProfile
FAKE_ENTRY(CM_EnumCMYKOutputProfile)
#endif
#ifndef TQX_OMIT_CM_SetInputProfile
FAKE_ENTRY(CM_SetInputProfile)
#endif
#ifndef TQX_OMIT_CM_SetDisplayProfile
FAKE_ENTRY(CM_SetDisplayProfile)
#endif
#ifndef TQX_OMIT_CM_SetRGBOutputProfile
FAKE_ENTRY(CM_SetRGBOutputProfile)
#endif
#ifndef TQX_OMIT_CM_SetCMYKOutputProfile
FAKE_ENTRY(CM_SetCMYKOutputProfile)
#endif
#ifndef TQX_OMIT_CM_SetProofProfile
FAKE_ENTRY(CM_SetProofProfile)
#endif
#ifndef TQX_OMIT_CM_GetProfileInfo
FAKE_ENTRY(CM_GetProfileInfo)
#endif
#ifndef TQX_OMIT_CM_Start
FAKE_ENTRY(CM_Start)
#endif
#ifndef TQX_OMIT_CM_Continue
FAKE_ENTRY(CM_Continue)
#endif
#ifndef TQX_OMIT_CM_Finish
FAKE_ENTRY(CM_Finish)
#endif
