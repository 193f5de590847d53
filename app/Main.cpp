// The editor's entry point: the application object, start-up, the event loop.
#include "app/CMyApp.h"

int main(int argc, char** argv) {
    CMyApp app(argc, argv);
    if (!app.InitInstance())
        return 1;
    return app.exec();
}
