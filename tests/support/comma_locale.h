// A locale that writes decimals with a comma, as the desktop program runs
// under in a German environment (Qt takes the locale from the environment
// at start-up): for the scope of the object, the whole locale of the process
// is that one. The installed de_DE.UTF-8 when there is one, else one
// compiled with localedef into a folder of the test's own. Active() is false
// when neither can be had (the test then skips, saying so).
#pragma once

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tqx::testing {

class CommaLocale {
public:
    CommaLocale()
        : folder_(std::filesystem::temp_directory_path() / ("tqx_locale_" + std::to_string(getpid()))) {
        const char* kName = "de_DE.UTF-8";
        if (!std::setlocale(LC_ALL, kName)) {
            std::filesystem::create_directories(folder_);
            const std::string compile =
                "localedef -c -i de_DE -f UTF-8 '" + (folder_ / kName).string() + "' >/dev/null 2>&1";
            if (std::system(compile.c_str()) != -1) {
                setenv("LOCPATH", folder_.c_str(), 1);
                std::setlocale(LC_ALL, kName);
            }
        }
        active_ = *std::localeconv()->decimal_point == ',';
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool Active() const { return active_; }

private:
    std::filesystem::path folder_;
    bool active_ = false;
};

inline constexpr const char* kNoCommaLocale = "no locale with a decimal comma can be had here";

}  // namespace tqx::testing
