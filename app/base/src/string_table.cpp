#include "base/string_table.h"

#include <algorithm>
#include <atomic>
#include <iterator>

namespace tqx {
namespace {

struct StringEntry {
    int id;
    const char* text;
};

// Sorted by id.
constexpr StringEntry kStrings[] = {
    {2000, "Veltrano Scanner ICC Profiler Error Message"},
    {2002, "Can't find Scanhost32.dll."},
    {2003, "Can't find Picshow32.dll."},
    {2004, "Load wrong DLLs."},
    {2005, "Can't find any scanners. Please make sure scanners are connected to PC."},
    {2006, "Not enough memory."},
    {2007, "Scan rectangle is empty."},
    {2009, "Part of the sampling area lies outside of the image. Check your registration marks."},
    {2011, "The connected scanners are not supported."},
    {2012, "The selected file is not a valid IT8 target data file."},
    {2013, "Can't open the selected file."},
    {2014, "This filename %s already exists.\nWould you like to overwrite it?"},
    {2015, "Please enter profile filename and description."},
    {2016, "The selected folder's path name is longer than 256 characters."},
    {2017, "This filename %s belongs to other scanner models or devices.\nPlease specify a new filename."},
    {2018, "The 'Slide' holder is not ready. Please insert it and re-start ICC Profiler."},
    {2019, "Some connected scanners are not supported."},
    {2020, "No target type is selected. Please select a custom one, or install IT8 target data files by running "
           "Refinstall.exe from the bundled IT8 Calibration Data CD."},
    {2021, "You are not authorized to create a scanner ICC profile in the Windows Operating System.\n Please run "
           "the Veltrano Scanner ICC Profiler (TQX) under an administrator user's account."},
    {2022, "Veltrano Scanner ICC Profiler"},
    {2044, "Can't find Veltrano Color Matching System."},
    {2045, "Can't find Vtxcms1.dll."},
    {2100, "The selected target data file lists no patches."},
    {2101, "The profile %s could not be written."},
    {2102, "The selected target data file lists fewer patches than its target layout needs."},
    {2103, "The gray-scale patches of the scan do not run from light to dark. Check the registration marks, and "
           "that the scan is not turned or mirrored."},
    {2104, "The colours of the scanned patches do not match the selected target data file. Check the "
           "registration marks and the target type."},
    {2105, "The registration marks could not be found: %s Give them with --marks ULx,ULy,URx,URy,BRx,BRy."},
    {2106, "the scan cannot be searched."},
    {2107, "the scan shows no regular grid of patches on plain paper."},
    {2108, "the patch grid does not have the rows and columns of the selected target."},
    {2109, "the patch edges do not line up in one straight grid."},
    {2110, "no gray scale runs from light to dark below the patch grid (is the scan turned or mirrored?)."},
    {2111, "part of the target lies outside the scan."},
    {2112, "Registration marks found with confidence %s:"},
    {2116, "The image is too large to read: %s."},
    {2120, "The calibration date could not be recorded in %s."},
    {2121, "The calibration files of scanner %s could not be written."},
    {2122, "The scanner reports no scanning area."},
    {2123, "The selected target data file holds entries whose values cannot be read."},
    {2124, "The registration marks do not frame the target's patches. Place them on the upper left, upper "
           "right and bottom right marks of the target."},
    {2125, "Profiles keep the first %s characters of a description: the main and the present profile may "
           "show the same name."},
    {2126, "The scanned image cannot be used: %s."},
    {3001, "&Get Current Scanner Info"},
    {3002, "&Scanner Probe"},
    {3003, "&About..."},
    {3004, "Reflective"},
    {3005, "Positive Film"},
    {3006, "Previewing... "},
    {3007, "Preview completed"},
    {3008, "Scanning..."},
    {3009, "Scan completed"},
    {3010, "Profiling..."},
    {3011, "Profiling completed"},
    {3012, "Scanner ICC Profile - "},
    {3013, " in "},
    {3014, " was updated."},
    {3015, "Select Target Data File..."},
    {3016, "Select Directory"},
    {3017, " was created."},
    {3100, "Start Profiling..."},
    {3101, "Close"},
    {3102, "Help"},
    {3103, "Scanner"},
    {3104, "Model:"},
    {3105, "Media:"},
    {3106, "Target"},
    {3107, "Type:"},
    {3108, "If your target data file is not listed in the Type menu, exit this program and run the installer on "
           "the IT8 Calibration Data CD. IT8 calibration data can also be downloaded from the Veltrano Technical "
           "Support website."},
    {3109, "&Window"},
    {3110, "Preview"},
    {3111, "Scan"},
    {3112, "Next Mark>>"},
    {3113, "Goto Step1"},
    {3114, "Show Patches"},
    {3115, "Create Profile..."},
    {3116, "<<Previous Mark"},
    {3117, "Open scanned target..."},
    {3118, "Scanned targets (*.tif *.tiff *.png *.TIF *.TIFF *.PNG);;All files (*)"},
    {3120, "Profiling Procedure"},
    {3121, "Instruction:"},
    {3122, "The registration marks were found and placed. Check them with \"Next Mark>>\"; click a mark to "
           "place it again. Then click \"Create Profile...\"."},
    {3130, "Save Profile As"},
    {3131, "Current Directory:"},
    {3132, "Profile Filename:"},
    {3133, "Profile Description:"},
    {3134, "Cancel"},
    {3140, "Profiling Result"},
    {3141, "Profiling process is completed."},
    {3142, "Profile will take effect the next time you start Opticap."},
    {3143, "Mean difference on the target's own patches (CIEDE2000): %s"},
    {3144, "Each patch of the target, coloured by its difference: green below 1, yellow about 3, red 6 and more."},
    {3145, "The accuracy of the profile could not be measured."},
    {3146, "Largest difference: %s"},
    {3150, "Lamp Warm Up"},
    {3151, "Ignore Warm Up"},
    {3160, "Complete Calibration"},
    {3161, "Calibrate"},
    {3162, "Scanner is calibrating now. It should take a while."},
    {3200, "TQX"},
    {3201, "Version %s"},
    {3202, "%d %%"},
    {4001, "Profiling Procedure Step1: Scan target image"},
    {4002, "Profiling Procedure Step2: Align target image"},
    {4003, "Profiling Procedure Step2: Align target image"},
    {4004, "Profiling Procedure Step2: Align target image"},
    {4005, "Profiling Procedure Step3: Create profile"},
    {4051, "Select the whole IT8 target by dragging a frame over it. Then click on \"Scan\" button to scan the "
           "target image."},
    {4052, "Align cursor with \"upper left\" registration mark."},
    {4053, "Align cursor with \"upper right\" registration mark."},
    {4054, "Align cursor with \"bottom right\" registration mark."},
    {4055, "Click \"Create Profile...\" button to create a scanner ICC profile."},
    {4056, "Align cursor with \"inner upper left\" registration mark."},
    {4057, "Align cursor with \"inner upper right\" registration mark."},
    {4058, "Align cursor with \"inner bottom right\" registration mark."},
    {4059, "Please wait... (%s sec remaining)"},
    {5001, "The Complete Calibration has finished. Please remove the calibration ruler from the scanner bed and "
           "click \"OK\"."},
    {5002, "Please connect the transparency adapter to the scanner and click \"OK\"."},
    {5003, "Veltrano Scanner ICC Profiler will be shut down due to the failure of the Complete Calibration. Please "
           "restart your scanner and Veltrano Scanner ICC Profiler."},
    {5004, "Please place the calibration ruler on the scanner bed under the transparency adapter and click "
           "\"Calibrate\" to start the Complete Calibration."},
    {5006, "OK"},
};

static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; }),
              "the string table must stay sorted by id");

// Set by start-up when the resource library loads, cleared when it is freed.
std::atomic<ResourceStringFn> g_resourceStrings{nullptr};

}  // namespace

const char* BuiltInStringText(int id) {
    auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                               [](const StringEntry& e, int key) { return e.id < key; });
    return (it != std::end(kStrings) && it->id == id) ? it->text : nullptr;
}

void UseResourceStrings(ResourceStringFn lookup) { g_resourceStrings.store(lookup); }

const char* StringText(int id) {
    if (ResourceStringFn lookup = g_resourceStrings.load()) {
        // A resource library that lacks an entry leaves the program's own.
        if (const char* text = lookup(id)) return text;
    }
    return BuiltInStringText(id);
}

const char* StringOrEmpty(int id) {
    const char* text = StringText(id);
    return text ? text : "";
}

std::string FormatMessage(int stringId, const std::string& argument) {
    std::string text = StringOrEmpty(stringId);
    auto at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, argument);
    return text;
}

}  // namespace tqx
