#include "reference/it8_lab_agreement.h"

#include <charconv>
#include <cmath>

#include "reference/reference_white.h"

namespace tqx::engine::it8 {
namespace {

// The D50 white is written with its Z as 82.51 by the targets' makers and the
// drivers and as 82.49 by ICC; X as 96.42 or 96.422. An L*a*b* computed under
// either is a right one: the white is taken as known to this much.
constexpr std::array<double, 3> kWhiteUncertainty = {0.005, 0.0, 0.02};
// Numbers are read in single precision.
constexpr double kReadSlack = 1e-4;

constexpr double kDelta = 6.0 / 29.0;

double F(double t) { return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3 * kDelta * kDelta) + 4.0 / 29.0; }
double FSlope(double t) {
    return t > kDelta * kDelta * kDelta ? 1.0 / (3.0 * std::cbrt(t * t)) : 1.0 / (3 * kDelta * kDelta);
}

double Value(std::string_view word) {
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    double value = 0;
    std::from_chars(word.data(), word.data() + word.size(), value);
    return value;
}

// Half a unit of the last decimal the word prints ("30.43": 0.005).
double HalfUnit(std::string_view word) {
    const size_t exponentAt = word.find_first_of("eE");
    int exponent = 0;
    if (exponentAt != std::string_view::npos) {
        std::string_view digits = word.substr(exponentAt + 1);
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
        word = word.substr(0, exponentAt);
    }
    const size_t point = word.find('.');
    const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(word.size() - point - 1);
    return 0.5 * std::pow(10.0, exponent - decimals);
}

}  // namespace

LabAgreement CheckLabAgreement(const EntryWords& words) {
    std::array<double, 3> f{};       // f(X/Xn), f(Y/Yn), f(Z/Zn)
    std::array<double, 3> spread{};  // how far each f can be off
    for (size_t k = 0; k < 3; ++k) {
        const double t = Value(words[k]) / kReferenceWhite[k];
        f[k] = F(t);
        const double tSpread = (HalfUnit(words[k]) + std::abs(t) * kWhiteUncertainty[k]) / kReferenceWhite[k];
        spread[k] = FSlope(std::abs(t)) * tSpread;
    }
    LabAgreement result;
    result.fromXyz = {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
    const std::array<double, 3> allowed = {116 * spread[1], 500 * (spread[0] + spread[1]),
                                           200 * (spread[1] + spread[2])};
    for (size_t k = 0; k < 3; ++k) {
        const double given = Value(words[3 + k]);
        const double tolerance = allowed[k] + HalfUnit(words[3 + k]) + kReadSlack;
        if (!(std::abs(given - result.fromXyz[k]) <= tolerance)) result.agrees = false;
    }
    return result;
}

}  // namespace tqx::engine::it8
