// The simulated scanner's own colour response: how a patch of known
// reference XYZ reads on its sensor, before noise, quantisation and the
// downloaded gamma table. Profiling has to undo exactly this.
#pragma once

namespace scanhost {

struct DeviceColour {
    double v[3];  // linear device R, G, B, 0..1
};

struct DeviceResponse {
    double matrix[3][3];  // XYZ (0..1) to sensor R, G, B, with channel crosstalk
    double gamma[3];      // per-channel nonlinearity of the sensor and converter
    double black;         // flare and dark level
    double gain;

    DeviceColour Respond(const double xyz100[3]) const;
};

const DeviceResponse& ReflectiveResponse();
const DeviceResponse& FilmResponse();

}  // namespace scanhost
