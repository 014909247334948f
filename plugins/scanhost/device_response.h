// The simulated scanner's own colour response: how a patch of known
// reference XYZ reads on its sensor, before noise, quantisation and the
// downloaded gamma table. It is the synthetic renderer's response, so scans
// of the simulated scanner and synthetic scans agree; film reads through a
// slightly different light path.
#pragma once

#include "synthetic/synth_scan.h"

namespace scanhost {

const tqx::synth::DeviceResponse& ReflectiveResponse();
const tqx::synth::DeviceResponse& FilmResponse();

}  // namespace scanhost
