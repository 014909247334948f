/*
 * Provides the system versions of the two desktop services as plain function objects in a
 * DesktopServices value, and opens the help page through whichever services the caller passes in.
 * OpenHelpPage finds the page and the registry's browser command, leaves the starting to the
 * service, and reports a failure as a message.
 */
#include "desktop_services.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QProcess>
#include <QUrl>

#include "base/operator.h"
#include "base/registry.h"
#include "base/string_table.h"
#include "qt_text.h"
#include "workflow/help_command.h"

namespace tqx::ui {
namespace {

QString AskSystemDialog(QWidget* owner, const FileQuestion& q) {
    // A folder question wins over save; the open-file dialog is read-only.
    if (q.folder) return QFileDialog::getExistingDirectory(owner, q.caption, q.start);
    if (q.save) return QFileDialog::getSaveFileName(owner, q.caption, q.start, q.filter);
    return QFileDialog::getOpenFileName(owner, q.caption, q.start, q.filter, nullptr,
                                        QFileDialog::ReadOnly);
}

bool StartBrowser(const std::optional<std::string>& commandLine, const std::filesystem::path& page) {
    if (commandLine) {
        // The registered command is split into words as a shell would split it; the first word is
        // the program and the rest are its arguments.
        QStringList words = QProcess::splitCommand(FromUtf8(*commandLine));
        // An empty or blank command starts nothing and counts as no browser.
        if (words.isEmpty()) return false;
        const QString program = words.takeFirst();
        // With a command line the page argument goes unused, and the browser runs detached so the
        // program never waits on it.
        return QProcess::startDetached(program, words);
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(FromPath(page)));
}

}  // namespace

DesktopServices SystemDesktopServices() { return DesktopServices{AskSystemDialog, StartBrowser}; }

void OpenHelpPage(const DesktopServices& services, const std::filesystem::path& dataDirectory,
                  const std::filesystem::path& registryFile, base::Operator& op) {
    const std::filesystem::path page = workflow::HelpPagePath(dataDirectory);
    const base::Registry registry = base::Registry::Load(registryFile);
    if (!services.openHelp(workflow::RegisteredHelpCommand(registry, page.string()), page))
        op.ShowMessage(base::msg::kHelpNotOpened, page.string());
}

}  // namespace tqx::ui
