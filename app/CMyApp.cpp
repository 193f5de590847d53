#include "app/CMyApp.h"

#include "app/AppIcons.h"
#include "app/CMainWnd.h"
#include "app/FontSubstitutes.h"
#include "orlo/CommandLine.h"
#include "orlo/Error.h"
#include "settings/SettingsLocation.h"

#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
constexpr const char* kErrorCaption = "エラー [Quillvex DX]";
}

CMyApp::CMyApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Quillvex DX"));
    PrepareInterface(*this);
}

CMyApp::~CMyApp() {
    mainWnd.reset();
}

void CMyApp::PrepareInterface(QApplication& app) {
    InstallFontSubstitutes();
    // Latin text keeps the desktop's face; Japanese text takes a Japanese face rather than
    // whichever CJK face the system falls back to first.
    QFont font = QApplication::font();
    QStringList families{font.family()};
    families.append(JapaneseUiFaces());
    font.setFamilies(families);
    QApplication::setFont(font);
    QApplication::setWindowIcon(ApplicationIcon());

    // Qt's own dialogs and buttons in Japanese, when the translations are installed.
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

std::unique_ptr<CMainWnd> CMyApp::StartUp(const std::vector<std::string>& args,
                                          const std::function<std::string()>& settingsPath,
                                          UiPrompts& prompts, const DocumentStart& withDocuments) {
    orlo::CommandLine1File commandLine;
    commandLine.Parse(args);
    try {
        auto window = std::make_unique<CMainWnd>(settingsPath(), prompts);
        if (!window->Create())
            throw orlo::Error("ウィンドウの作成に失敗しました。");
        window->show();
        window->repaint();
        // The window is visible, so the key dialog and any message of the open appear over it;
        // the open reports its own failures and start-up goes on in every case.
        if (withDocuments)
            withDocuments(*window, commandLine.documentPath);
        return window;
    } catch (const orlo::Error& e) {
        prompts.MessageBox(nullptr, QString::fromStdString(e.message),
                           QString::fromUtf8(kErrorCaption), PromptIcon::Stop, PromptButtons::Ok);
        return nullptr;
    }
}

bool CMyApp::InitInstance() {
    std::vector<std::string> args;
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        args.push_back(QFile::encodeName(arguments[i]).toStdString());
    mainWnd = StartUp(
        args, [] { return SettingsDatabasePath(); }, prompts,
        [this](CMainWnd& window, const std::string& documentPath) {
            fileCommands = std::make_unique<FileCommands>(window, fileDialogs, keyProvider);
            fileCommands->Install();
            if (!documentPath.empty())
                fileCommands->OpenPath(documentPath);
        });
    return mainWnd != nullptr;
}
