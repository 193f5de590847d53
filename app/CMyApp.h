// The application object: brings the program up (fonts, command line, settings, main window)
// and reports a start-up failure in an error box.
#pragma once

#include "app/QtUiPrompts.h"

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
    // is returned.
    static std::unique_ptr<CMainWnd> StartUp(const std::vector<std::string>& args,
                                             const std::function<std::string()>& settingsPath,
                                             UiPrompts& prompts);

    // Font substitutions, Japanese interface faces and Qt's Japanese texts; once per process.
    static void PrepareInterface(QApplication& app);

private:
    QtUiPrompts prompts;
    std::unique_ptr<CMainWnd> mainWnd;
};
