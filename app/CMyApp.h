// The application object: brings the program up (fonts, command line, settings, main window)
// and reports a start-up failure in an error box.
#pragma once

#include "app/FileCommands.h"
#include "app/QtFileDialogs.h"
#include "app/QtUiPrompts.h"
#include "keys/ui/DialogKeyProvider.h"
#include "keys/ui/QtKeyDialogPrompts.h"

#include <QApplication>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMainWnd;

class CMyApp : public QApplication {
public:
    CMyApp(int& argc, char** argv);
    ~CMyApp() override;

    // True when the main window stands and the event loop may run.
    bool InitInstance();

    // The start-up steps after the application object: parse the arguments (without the
    // program name), open the settings at the path settingsPath gives, make and show the main
    // window. On failure the error's message is shown in a stop box without owner and nothing
    // is returned. withDocuments, when given, is called once the window is shown, with the
    // document path of the command line (empty when there is none): it attaches the file
    // commands and opens that document.
    using DocumentStart = std::function<void(CMainWnd& window, const std::string& documentPath)>;
    static std::unique_ptr<CMainWnd> StartUp(const std::vector<std::string>& args,
                                             const std::function<std::string()>& settingsPath,
                                             UiPrompts& prompts,
                                             const DocumentStart& withDocuments = {});

    // Font substitutions, Japanese interface faces and Qt's Japanese texts; once per process.
    static void PrepareInterface(QApplication& app);

private:
    QtUiPrompts prompts;
    QtFileDialogs fileDialogs;
    keys::QtKeyDialogPrompts keyPrompts;
    keys::DialogKeyProvider keyProvider{keyPrompts};
    std::unique_ptr<FileCommands> fileCommands;
    std::unique_ptr<CMainWnd> mainWnd;
};
