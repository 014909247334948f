/*
 * Turns floating-point values into decimal text, writing "0" for an infinity, a NaN or any failed
 * conversion.
 */
#include "base/decimal_text.h"

#include <charconv>
#include <cmath>

namespace tqx::base {

std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) return "0";
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (ec != std::errc{}) return "0";
    // Traced: -0.0004 with 3 decimals converts to "-0.000", which holds nothing but '-', '0' and
    // '.', so the sign is dropped, leaving "0.000".
    std::string written(text, end);
    // A negative value that rounds to zero would read as "-0.000".
    if (written.front() == '-' && written.find_first_not_of("-0.") == std::string::npos) written.erase(0, 1);
    return written;
}

std::string ShortestFloat(float value) {
    if (!std::isfinite(value)) return "0";
    char text[64];
    // Fixed format without a precision gives the shortest text that reads back as the same float,
    // so 0.1f gives "0.1".
    auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return ec == std::errc{} ? std::string(text, end) : std::string("0");
}

}  // namespace tqx::base
