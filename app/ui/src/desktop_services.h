// What the windows ask of the desktop beyond themselves: the open-file
// dialog (also as folder picker) and starting the help page in a browser.
// The program uses the system's; tests and the screenshot tour answer them
// themselves, so that nothing waits for a person or opens a browser.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace tqx::base {
class Operator;
}  // namespace tqx::base

namespace tqx::ui {

struct FileQuestion {
    QString caption;
    QString start;   // the folder or file the dialog starts from
    QString filter;  // empty: every file
    bool folder = false;
    bool save = false;  // a file to write: it need not exist, and an existing one is confirmed
};

struct DesktopServices {
    // The chosen file or folder; empty when the operator cancelled.
    std::function<QString(QWidget* owner, const FileQuestion& question)> chooseFile;
    // The registered browser command line when there is one, else nothing
    // (the page then opens in the desktop's default browser). False when no
    // browser could be started.
    std::function<bool(const std::optional<std::string>& commandLine, const std::filesystem::path& page)> openHelp;
};

DesktopServices SystemDesktopServices();

// Help/tqx.htm of the program's data folder, with the browser command of the
// registry file when it registers one; message 2192, naming the page, when
// no browser answers (none installed).
void OpenHelpPage(const DesktopServices& services, const std::filesystem::path& dataDirectory,
                  const std::filesystem::path& registryFile, base::Operator& op);

}  // namespace tqx::ui
