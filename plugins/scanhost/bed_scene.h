// What lies on the simulated scanner's bed: the light a sensor element sees
// at a bed position, before the scanner's own response.
#pragma once

#include <memory>
#include <string>

#include "device_config.h"

namespace scanhost {

class BedScene {
public:
    virtual ~BedScene() = default;
    // Linear device R, G, B in 0..1 at a bed position in thousandths of an
    // inch, without noise. Must be cheap: it runs for every pixel.
    virtual void DeviceRgb(double x, double y, double rgb[3]) const = 0;
};

// The bed with the device's configured target on it, or the bare lid when
// the device has none. transparency selects the film response. Nothing, with
// error saying why, when the target's reference file cannot be read or drawn:
// a scan of a bed without the target the device describes would pass for a
// scan of an empty bed.
std::unique_ptr<BedScene> MakeBedScene(const SimDevice& device, const std::filesystem::path& q60Folder,
                                       bool transparency, std::string& error);

}  // namespace scanhost
