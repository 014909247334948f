// What an open SANE device can do, in the terms of the command blocks:
// its resolution list, deepest depth, media and the size of its bed, and
// the conversion of scan areas between thousandths of an inch and the
// device's own geometry units.
#pragma once

#include <sane/sane.h>

#include <cstdint>
#include <string>
#include <vector>

#include "device_options.h"

namespace scanhost::sane {

// A continuous range or one with more steps than this is offered as "any
// resolution" rather than as a list.
inline constexpr size_t kMaxListedResolutions = 4096;

struct DeviceCapabilities {
    std::vector<uint16_t> resolutions;  // ascending, without repeats
    bool anyResolution = false;
    uint16_t depthWord = 0;             // kDepth16 when the device offers 16 bits
    std::string colourMode;             // the "mode" entry for colour; empty: none to set
    std::string flatbedSource;          // the "source" entries; empty: none to set
    std::string filmSource;             // empty: no transparency adapter
    uint16_t bedWidth = 0;              // thousandths of an inch; 0: unknown
    uint16_t bedHeight = 0;
    bool millimetres = true;            // geometry in mm, else in pixels
    double pixelsPerInch = 0;           // for geometry in pixels: the resolution they count at
};

// The resolutions an option's word list or range allows.
std::vector<uint16_t> ResolutionList(const SANE_Option_Descriptor& resolution, bool& anyResolution);

// The first entry that names a transparency or film unit, and the flatbed
// (the entry so named, else the first that is neither film nor a feeder).
std::string FilmSource(const std::vector<std::string>& sources);
std::string FlatbedSource(const std::vector<std::string>& sources);
std::string ColourMode(const std::vector<std::string>& modes);

DeviceCapabilities ReadCapabilities(const DeviceOptions& options);

// A position in thousandths of an inch in the device's geometry units.
// Geometry in pixels is whole pixels: the allowance only counts in mm.
double ToDeviceUnits(int32_t thousandths, const DeviceCapabilities& caps, double allowance = 0);

}  // namespace scanhost::sane
