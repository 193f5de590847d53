// The program's one top-level window: settings, editor, document state, toolbars and status bar;
// it routes every command and runs the idle pass that enables, marks and follows the caret.
#pragma once

#include "app/CommandState.h"
#include "app/DocumentState.h"
#include "app/EditToolBar.h"
#include "app/dialogs/FindMessages.h"
#include "settings/AssociationCommands.h"
#include "settings/SettingsStore.h"

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class EnablingFacts;
class QAction;
class QLabel;
class QMenu;
class RtfCtrl;
class UiPrompts;

class CMainWnd : public QMainWindow,
                 public SettingsMessageSink,
                 public CommandTarget,
                 public FormatTarget,
                 public FindMessages {
public:
    static constexpr int kMinWidth = 310;
    static constexpr int kMinHeight = 140;

    // Opens the settings database at the path; an orlo::Error when that fails. The prompts
    // answer every message box and dialog of the window and must outlive it.
    CMainWnd(const std::string& settingsPath, UiPrompts& prompts);
    ~CMainWnd() override;

    // Builds the window at the stored place: editor, status bar, toolbars, menus, and the
    // untitled document. False when a step fails.
    bool Create();

    // A new hidden editor with the default character format; the caller owns it until it is
    // installed. useStoredFont: the stored font applies when remembering fonts is on.
    std::unique_ptr<RtfCtrl> CreateEditor(bool useStoredFont);
    // Puts the editor in place of the current one, on its exact rectangle, then applies state.
    void InstallDocument(std::unique_ptr<RtfCtrl> newEditor, const DocumentState& state);
    // Path, key, title, modified flag and the stored view-only mark of the path.
    void ApplyDocumentState(const DocumentState& state);
    // Places the editor over the area between the toolbars and the status bar.
    void LayoutEditor(int width, int height);

    RtfCtrl& Editor() const { return *editor; }
    const DocumentState& Document() const { return document; }
    SettingsStore& Settings() { return settings; }
    UiPrompts& Prompts() { return prompts; }
    EditToolBar& FormatToolBar() const { return *formatBar; }
    QToolBar& StandardToolBar() const { return *standardBar; }
    QLabel& PositionPane() const { return *positionPane; }
    QAction* Action(int id) const;

    // Commands. A command without a handler is disabled; later parts of the program add theirs.
    void OnCommand(int id) override;
    CommandState QueryCommandState(int id) override;
    void SetCommandHandler(int id, std::function<void()> handler);
    bool HasHandler(int id) const { return handlers.count(id) != 0; }

    // The idle pass runs once after the events that can change its answers have been handled,
    // however many there were, and at once before a menu opens.
    void RequestIdleUpdate();
    void RunIdleUpdate();

    // FormatTarget
    void ApplyFormat(const richtext::CharFormat& format) override;
    bool QueryFormat(richtext::CharFormat& format) override;
    bool IsViewOnly() const override { return document.viewOnly; }

    // SettingsMessageSink
    void ShowMessage(const std::string& text, MessageIcon icon,
                     const std::string& caption) override;

    // Where the association commands find their tool, and the desktop folders they change;
    // by default the tool beside the executable and the user's own folders.
    void SetAssociationSetup(const AssociationSetup& setup) { associationSetup = setup; }

    // FindMessages
    void ShowNotFound(const QString& text) override;

    // The window title of a document path.
    static QString TitleFor(const std::string& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceFromSettings();
    void CreateActions();
    void CreateMenus();
    void CreateToolBars();
    void CreateStatusBar();
    void InstallHandlers();
    void ConnectEditor(RtfCtrl& e);
    void UpdatePositionPane();
    void ToggleViewOnly();
    void ToggleRememberFont();
    void ShowVersionBox();
    void ShowHelp();
    // The two association commands: the tool runs with the window blocked, then the outcome
    // is shown.
    void RunAssociation(bool registering);
    // The close sequence from the view-only mark on.
    void StoreStateAtClose();
    // The restored (not maximised) rectangle: frame position and client size.
    QRect RestoredRect() const;

    UiPrompts& prompts;
    SettingsStore settings;
    std::unique_ptr<RtfCtrl> editor;
    DocumentState document;
    QToolBar* standardBar = nullptr;
    EditToolBar* formatBar = nullptr;
    QLabel* positionPane = nullptr;
    QWidget* editorHost = nullptr;
    std::map<int, QAction*> actions;
    std::map<int, std::function<void()>> handlers;
    QTimer idleTimer;
    AssociationSetup associationSetup;
    EnablingFacts* passFacts = nullptr; // the running idle pass's view of the editor
};
