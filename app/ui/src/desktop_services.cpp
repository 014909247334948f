#include "desktop_services.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QProcess>
#include <QUrl>

#include "base/registry.h"
#include "qt_text.h"
#include "workflow/help_command.h"

namespace tqx::ui {
namespace {

QString AskSystemDialog(QWidget* owner, const FileQuestion& q) {
    if (q.folder) return QFileDialog::getExistingDirectory(owner, q.caption, q.start);
    if (q.save) return QFileDialog::getSaveFileName(owner, q.caption, q.start, q.filter);
    return QFileDialog::getOpenFileName(owner, q.caption, q.start, q.filter, nullptr,
                                        QFileDialog::ReadOnly);
}

void StartBrowser(const std::optional<std::string>& commandLine, const std::filesystem::path& page) {
    if (commandLine) {
        QStringList words = QProcess::splitCommand(FromUtf8(*commandLine));
        if (words.isEmpty()) return;
        const QString program = words.takeFirst();
        QProcess::startDetached(program, words);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(FromPath(page)));
}

}  // namespace

DesktopServices SystemDesktopServices() { return DesktopServices{AskSystemDialog, StartBrowser}; }

void OpenHelpPage(const DesktopServices& services, const std::filesystem::path& dataDirectory,
                  const std::filesystem::path& registryFile) {
    const std::filesystem::path page = workflow::HelpPagePath(dataDirectory);
    const Registry registry = Registry::Load(registryFile);
    services.openHelp(workflow::RegisteredHelpCommand(registry, page.string()), page);
}

}  // namespace tqx::ui
