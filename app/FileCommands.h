// The document life cycle of the main window: the prompt that protects unsaved changes, the
// commands New, Open, Save, Save As, Import V1 and Export V1, the open dispatch, dropped files
// and the prompt in front of the close sequence.
#pragma once

#include "keys/ui/KeyProvider.h"

#include <QObject>
#include <string>
#include <vector>

class CMainWnd;
class FileDialogs;

class FileCommands : public QObject {
public:
    // The dialogs and the key provider must outlive this object; the window too.
    FileCommands(CMainWnd& window, FileDialogs& dialogs, keys::KeyProvider& keys);

    // Registers the command handlers with the window and watches its close requests and drops.
    void Install();

    // True when the current document may be discarded: unchanged, saved, or not to be saved.
    bool QuerySaveModified();
    // Resolves a link, picks the reader by extension and reports a failure itself.
    void OpenPath(const std::string& path);

    void New();
    void Open();
    void Save();
    void SaveAs();
    void ImportV1();
    void ExportV1();
    // Opens the first of the dropped files after the save prompt; the others are ignored.
    void DropFiles(const std::vector<std::string>& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Dropped files reach the editor's viewport, not the window; every editor is watched.
    void WatchEditor(QWidget& editorViewport);
    bool HandleDrag(QEvent* event);
    // The view-only mark of the document being left.
    void StoreViewOnlyMark();
    void ReportError(const std::string& message);

    CMainWnd& window;
    FileDialogs& dialogs;
    keys::KeyProvider& keys;
    QWidget* editorHost = nullptr;
};
