/*
 * Finds the help file by appending ".html" to the executable path and shows it in a QTextBrowser.
 * The browser is kept as a named direct child of the owner, so repeated calls reuse one window.
 */
#include "app/HelpViewer.h"

#include "app/UiPrompts.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

namespace {
constexpr const char* kHelpWindowName = "helpWindow";
}

std::string HelpFilePath(const std::string& executablePath) {
    return executablePath + ".html";
}

void ShowHelpFile(QWidget& owner, const std::string& path, UiPrompts& prompts) {
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile()) {
        prompts.MessageBox(&owner, QString::fromUtf8("ヘルプファイルが見つかりません。"),
                           QString::fromUtf8("エラー [Quillvex DX]"), PromptIcon::Warning,
                           PromptButtons::Ok);
        return;
    }
    // Looked up by object name among direct children only; it is created once and then owned and
    // deleted by the owner widget.
    auto* browser = owner.findChild<QTextBrowser*>(kHelpWindowName, Qt::FindDirectChildrenOnly);
    if (!browser) {
        browser = new QTextBrowser(&owner);
        browser->setObjectName(kHelpWindowName);
        browser->setWindowFlag(Qt::Window);
        browser->setWindowTitle(QString::fromUtf8("ヘルプ [Quillvex DX]"));
        browser->setOpenExternalLinks(true);
        browser->resize(640, 480);
    }
    // An absolute local URL lets relative links in the page resolve against the file's directory.
    browser->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    browser->show();
    browser->raise();
    browser->activateWindow();
}
