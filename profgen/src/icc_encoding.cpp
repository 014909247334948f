// Saturating encodings: a singular fit can leave NaN or huge values in the
// tables, and converting those to integers directly is undefined.
#include "icc_encoding.h"

#include <cmath>

namespace profgen {
namespace {

// Truncates toward zero and limits to [low, high]; NaN gives 0.
double TruncatedWithin(double value, double low, double high) {
    if (std::isnan(value)) return 0.0;
    double t = std::trunc(value);
    if (t < low) return low;
    if (t > high) return high;
    return t;
}

}  // namespace

void PutSignature(uint8_t* at, const char* signature) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(signature[i]);
}

uint32_t EncodeS15Fixed16(double value) {
    double fixed = TruncatedWithin(value * 65536.0, -2147483648.0, 2147483647.0);
    return static_cast<uint32_t>(static_cast<int32_t>(fixed));
}

uint32_t EncodeU16Fixed16(double value) {
    double fixed = TruncatedWithin(value * 65536.0, 0.0, 4294967295.0);
    return static_cast<uint32_t>(fixed);
}

}  // namespace profgen
