#include "device_response.h"

#include <algorithm>
#include <cmath>

namespace scanhost {

DeviceColour DeviceResponse::Respond(const double xyz100[3]) const {
    DeviceColour out{};
    for (int c = 0; c < 3; ++c) {
        double s = 0;
        for (int k = 0; k < 3; ++k) s += matrix[c][k] * xyz100[k] / 100.0;
        s = std::max(0.0, s);
        out.v[c] = std::clamp(black + gain * std::pow(s, gamma[c]), 0.0, 1.0);
    }
    return out;
}

// Broad, overlapping channel sensitivities (a real sensor's crosstalk), a
// slightly different curve per channel, and a little flare.
const DeviceResponse& ReflectiveResponse() {
    static const DeviceResponse response{
        {{2.60, -1.05, -0.45}, {-0.85, 1.80, 0.05}, {0.08, -0.22, 1.25}},
        {0.92, 1.0, 1.08},
        0.012,
        0.93,
    };
    return response;
}

const DeviceResponse& FilmResponse() {
    static const DeviceResponse response{
        {{2.45, -0.95, -0.40}, {-0.80, 1.75, 0.06}, {0.10, -0.25, 1.20}},
        {0.88, 0.95, 1.02},
        0.02,
        0.96,
    };
    return response;
}

}  // namespace scanhost
