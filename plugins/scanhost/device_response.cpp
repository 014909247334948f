#include "device_response.h"

namespace scanhost {

const tqx::synth::DeviceResponse& ReflectiveResponse() {
    static const tqx::synth::DeviceResponse response = tqx::synth::DefaultResponse();
    return response;
}

// The adapter's lamp gives more flare and a flatter, bluer curve.
const tqx::synth::DeviceResponse& FilmResponse() {
    static const tqx::synth::DeviceResponse response = [] {
        tqx::synth::DeviceResponse r = tqx::synth::DefaultResponse();
        r.exponent[0] *= 0.96;
        r.exponent[1] *= 0.97;
        r.exponent[2] *= 0.95;
        r.black = 0.02;
        r.gain = 0.96;
        return r;
    }();
    return response;
}

}  // namespace scanhost
