/*
 * Builds and runs the main window. One action is created per command and shared by the toolbars,
 * the menus and the shortcuts, and every trigger goes through OnCommand to a handler map. Enabling
 * and marks are not recomputed on each change: editor, clipboard and focus signals only start a
 * zero-delay single-shot timer, and RunIdleUpdate then evaluates every command against one
 * EnablingFacts. The editor sits on a hand-placed host area so that InstallDocument can swap in a
 * new editor on the same rectangle. At close, the window's place, the chosen font and the
 * document's view-only mark go to the settings store.
 */
#include "app/CMainWnd.h"

#include "app/AppIcons.h"
#include "app/CommandEnabling.h"
#include "app/CommandIds.h"
#include "app/CommandTexts.h"
#include "app/HelpViewer.h"
#include "app/MainMenu.h"
#include "app/RtfCtrl.h"
#include "app/TriStateToolButton.h"
#include "app/UiPrompts.h"
#include "app/VersionDialog.h"
#include "app/WaitCursor.h"
#include "app/dialogs/CharEffectDialog.h"
#include "app/dialogs/DateTimeDialog.h"
#include "app/dialogs/FindReplaceDialog.h"
#include "app/dialogs/ListFormatDialog.h"
#include "app/dialogs/ParagraphDialog.h"
#include "orlo/Error.h"
#include "settings/ExecutablePath.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

using namespace richtext;

namespace {

constexpr int kPositionPaneWidth = 100;

// The standard toolbar's entries in order; 0 is a separator.
constexpr int kStandardEntries[] = {
    cmd::New, cmd::Open, cmd::Save,  0,         cmd::Find, 0, cmd::ViewOnly, 0,
    cmd::Cut, cmd::Copy, cmd::Paste, cmd::Undo, cmd::Redo, 0, cmd::DateTime,
};

// Commands that show a mark.
bool IsMarked(int id) {
    // Relies on the ids from Bold through ViewOnly being consecutive; RememberFont is the one
    // marked id outside that range.
    return (id >= cmd::Bold && id <= cmd::ViewOnly) || id == cmd::RememberFont;
}

const char* const kProportionalDefault = "ＭＳ Ｐゴシック";
const char* const kFixedDefault = "ＭＳ ゴシック";
// Ten points, since one point is 20 twips.
constexpr int32_t kDefaultHeight = 200; // twips

// The area between the toolbars and the status bar; the editor is placed on it by hand, so
// that a replacing editor can take over the old one's rectangle exactly.
class EditorHost : public QWidget {
public:
    // onResize gets the new width and height on every resize; CMainWnd passes LayoutEditor, so the
    // editor always covers the whole area.
    EditorHost(QWidget* parent, std::function<void(int, int)> onResize)
        : QWidget(parent), resized(std::move(onResize)) {}

    // With no stored size the window takes its size from this: a good part of the screen.
    QSize sizeHint() const override {
        const QScreen* s = screen();
        // For example, an available screen of 1920 by 1040 gives 1440 by 780; with no screen the
        // hint is 640 by 480.
        return s ? s->availableSize() * 3 / 4 : QSize(640, 480);
    }

protected:
    void resizeEvent(QResizeEvent*) override { resized(width(), height()); }

private:
    std::function<void(int, int)> resized;
};

// Keeps the window from taking input while the association tool runs, also when the run
// ends with an exception.
class BlockedWindow {
public:
    // The window is disabled for the object's lifetime and enabled again in the destructor, which
    // also runs during stack unwinding.
    explicit BlockedWindow(QWidget& window) : window(window) { window.setEnabled(false); }
    ~BlockedWindow() { window.setEnabled(true); }
    BlockedWindow(const BlockedWindow&) = delete;
    BlockedWindow& operator=(const BlockedWindow&) = delete;

private:
    QWidget& window;
};

} // namespace

// The settings store gets this window as its message sink. The idle timer is single-shot with zero
// delay, so its timeout runs only after the events already queued have been handled.
CMainWnd::CMainWnd(const std::string& settingsPath, UiPrompts& uiPrompts)
    : prompts(uiPrompts), settings(settingsPath, *this) {
    idleTimer.setSingleShot(true);
    idleTimer.setInterval(0);
    connect(&idleTimer, &QTimer::timeout, this, &CMainWnd::RunIdleUpdate);
}

CMainWnd::~CMainWnd() {
    // The children are destroyed after the members: focus moving away from them must not
    // reach the idle timer any more.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
    idleTimer.stop();
    // The editor goes before the toolbars and the settings it was built from.
    editor.reset();
}

// Order matters: the host must exist before CreateEditor parents the editor to it, and the actions
// must exist before the toolbars and menus look them up with actions.at, which throws for a
// missing id and makes Create return false. RunIdleUpdate does nothing until formatBar exists, so
// signals during construction are harmless.
bool CMainWnd::Create() {
    try {
        setWindowIcon(ApplicationIcon());
        setMinimumSize(kMinWidth, kMinHeight);
        PlaceFromSettings();

        editorHost = new EditorHost(this, [this](int w, int h) { LayoutEditor(w, h); });
        setCentralWidget(editorHost);

        CreateActions();
        editor = CreateEditor(true);
        editor->setGeometry(editorHost->rect());
        editor->show();
        CreateStatusBar();
        CreateToolBars();
        CreateMenus();
        InstallHandlers();

        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                &CMainWnd::RequestIdleUpdate);
        // The format boxes resume following the caret when the focus leaves them.
        connect(qApp, &QApplication::focusChanged, this, &CMainWnd::RequestIdleUpdate);

        // An empty state: an untitled title, no modification, and whatever view-only mark is
        // stored for the empty path.
        ApplyDocumentState(DocumentState{});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void CMainWnd::PlaceFromSettings() {
    // A window partly off the screen to the left or top comes back at that edge; the values
    // for "none stored" are negative too, so a first start stands at the corner.
    move(std::max(settings.x, 0), std::max(settings.y, 0));
    // The size is applied only when both dimensions are stored; otherwise the host's sizeHint
    // decides.
    if (settings.width != SettingsStore::UseDefault && settings.height != SettingsStore::UseDefault)
        resize(settings.width, settings.height);
}

void CMainWnd::CreateActions() {
    // Every id from First through Last gets an action, whether or not it has a handler, and each
    // starts disabled until the first idle pass. Adding it to the window keeps its shortcut active
    // even where no menu or button shows it.
    for (int id = cmd::First; id <= cmd::Last; ++id) {
        auto* action = new QAction(this);
        const QString menuText = MenuText(id);
        action->setText(menuText.isEmpty() ? CommandTooltip(id) : menuText);
        action->setStatusTip(CommandPrompt(id));
        // Only toolbar buttons show it; menus show no tooltips.
        action->setToolTip(CommandTooltip(id));
        action->setIcon(CommandIcon(id));
        action->setIconVisibleInMenu(false);
        action->setCheckable(IsMarked(id));
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        actions[id] = action;
        addAction(action);
    }
    for (const Accelerator& a : AcceleratorTable())
        actions[a.id]->setShortcut(QKeySequence(a.key));
}

void CMainWnd::CreateMenus() {
    const std::vector<QMenu*> menus =
        BuildMenuBar(*menuBar(), [this](int id) { return actions.at(id); });
    // Opening a menu runs the idle pass at once rather than waiting for the timer, so its items
    // show current enabling and marks.
    for (QMenu* menu : menus)
        connect(menu, &QMenu::aboutToShow, this, &CMainWnd::RunIdleUpdate);
}

void CMainWnd::CreateToolBars() {
    standardBar = new QToolBar(this);
    standardBar->setObjectName("standardToolBar");
    standardBar->setIconSize(QSize(16, 16));
    // A 0 entry becomes a separator; every other id needs an action, because actions.at throws on
    // a missing one.
    for (int id : kStandardEntries) {
        if (id == 0)
            standardBar->addSeparator();
        else
            AddCommandButton(*standardBar, actions.at(id));
    }
    addToolBar(Qt::TopToolBarArea, standardBar);

    formatBar = new EditToolBar(
        *this, [this](int id) { return actions.at(id); }, this);
    formatBar->setObjectName("formatToolBar");
    formatBar->setIconSize(QSize(16, 16));
    // Its own row: beside the standard toolbar it would not fit a window of common width.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, formatBar);
}

void CMainWnd::CreateStatusBar() {
    positionPane = new QLabel(this);
    positionPane->setFixedWidth(kPositionPaneWidth);
    statusBar()->addPermanentWidget(positionPane);
    statusBar()->show();
}

void CMainWnd::InstallHandlers() {
    // The editor is dereferenced when the handler runs, not when it is installed, so handlers keep
    // working after InstallDocument replaces the editor.
    auto onEditor = [this](void (RtfCtrl::*method)()) {
        return [this, method] { (editor.get()->*method)(); };
    };
    // The plain editing commands only pass the request on.
    handlers[cmd::Undo] = onEditor(&RtfCtrl::undo);
    handlers[cmd::Redo] = onEditor(&RtfCtrl::redo);
    handlers[cmd::Cut] = onEditor(&RtfCtrl::cut);
    handlers[cmd::Copy] = onEditor(&RtfCtrl::copy);
    handlers[cmd::Paste] = onEditor(&RtfCtrl::paste);
    handlers[cmd::Clear] = onEditor(&RtfCtrl::ClearSelection);
    handlers[cmd::SelectAll] = onEditor(&RtfCtrl::selectAll);

    // The formatting commands end with the focus in the editor.
    auto formatting = [this](std::function<void(RtfCtrl&)> action) {
        // Here too the editor is looked up on each call, and setFocus runs after the action
        // returns, whether or not a dialog was accepted.
        return [this, action] {
            action(*editor);
            editor->setFocus();
        };
    };
    handlers[cmd::FontDialog] = formatting([this](RtfCtrl& e) { e.ChooseFont(prompts, this); });
    handlers[cmd::IndentLess] = formatting([](RtfCtrl& e) { e.DecreaseIndent(); });
    handlers[cmd::IndentMore] = formatting([](RtfCtrl& e) { e.IncreaseIndent(); });
    handlers[cmd::TextColor] = formatting([this](RtfCtrl& e) { e.ChooseTextColor(prompts, this); });
    handlers[cmd::BackColor] = formatting([this](RtfCtrl& e) { e.ChooseBackColor(prompts, this); });
    // Offsets from the first id of each range: Bold passes 0 and the next id 1, and the alignment
    // loop counts the same way from AlignLeft; both loops need each range's ids to be consecutive.
    for (int id = cmd::Bold; id <= cmd::Strikeout; ++id)
        handlers[id] = formatting([id](RtfCtrl& e) { e.SwitchEffect(id - cmd::Bold); });
    for (int id = cmd::AlignLeft; id <= cmd::AlignRight; ++id)
        handlers[id] = formatting([id](RtfCtrl& e) { e.AlignParagraphs(id - cmd::AlignLeft); });
    handlers[cmd::Bullets] = formatting([](RtfCtrl& e) { e.SwitchNumbering(PFN_BULLET); });
    handlers[cmd::Numbering] = formatting([](RtfCtrl& e) { e.SwitchNumbering(PFN_ARABIC); });
    handlers[cmd::EffectsDialog] = formatting([this](RtfCtrl& e) {
        CharEffectDialog dialog(e.GetSelectionCharFormat(), this);
        if (prompts.RunDialog(dialog) == QDialog::Accepted) {
            // The wait cursor covers only the applying of the format, not the time the dialog is
            // open.
            WaitCursor wait;
            e.SetSelectionCharFormat(dialog.Format());
        }
    });
    handlers[cmd::ParagraphDialog] = formatting([this](RtfCtrl& e) {
        ParagraphDialog dialog(e.GetParaFormat(), this);
        if (prompts.RunDialog(dialog) == QDialog::Accepted) {
            WaitCursor wait;
            e.SetParaFormat(dialog.Format());
        }
    });
    handlers[cmd::ListDialog] = formatting([this](RtfCtrl& e) {
        ListFormatDialog dialog(e.GetParaFormat(), this);
        if (prompts.RunDialog(dialog) == QDialog::Accepted) {
            WaitCursor wait;
            e.SetParaFormat(dialog.Format());
        }
    });
    handlers[cmd::DateTime] = formatting([this](RtfCtrl& e) {
        // Text is inserted only when the dialog is accepted; cancelling leaves the document
        // unchanged.
        DateTimeDialog dialog(this);
        if (prompts.RunDialog(dialog) == QDialog::Accepted)
            DateTimeDialog::InsertText(e, dialog.Result());
    });

    // The find commands leave the focus in the dialog they show.
    handlers[cmd::Find] = [this] { editor->OpenFindDialog(FindReplaceDialog::kFindOnly); };
    // Repeats the last search through the editor's find state without showing a dialog.
    handlers[cmd::FindNext] = [this] { editor->Find().RepeatFind(); };
    handlers[cmd::Replace] = [this] { editor->OpenFindDialog(FindReplaceDialog::kFindReplace); };

    handlers[cmd::Exit] = [this] {
        // Posted, so the close sequence runs as it does for the window's close box.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    };
    handlers[cmd::ViewOnly] = [this] { ToggleViewOnly(); };
    handlers[cmd::RememberFont] = [this] { ToggleRememberFont(); };
    handlers[cmd::HelpContents] = [this] { ShowHelp(); };
    handlers[cmd::About] = [this] { ShowVersionBox(); };
    handlers[cmd::Associate] = [this] { RunAssociation(true); };
    handlers[cmd::Unassociate] = [this] { RunAssociation(false); };
}

void CMainWnd::SetCommandHandler(int id, std::function<void()> handler) {
    // An empty function removes the handler, which disables the command, because QueryCommandState
    // and the idle pass both treat a missing handler as disabled; either way a pass is requested
    // so the buttons catch up.
    if (handler)
        handlers[id] = std::move(handler);
    else
        handlers.erase(id);
    RequestIdleUpdate();
}

QAction* CMainWnd::Action(int id) const {
    const auto it = actions.find(id);
    // Returns nullptr for an id without an action, where actions.at would throw.
    return it == actions.end() ? nullptr : it->second;
}

std::unique_ptr<RtfCtrl> CMainWnd::CreateEditor(bool useStoredFont) {
    // Starts hidden on a 10 by 10 rectangle; Create or InstallDocument later gives it its real
    // place.
    auto created = std::make_unique<RtfCtrl>(editorHost, *this);
    created->hide();
    created->setGeometry(0, 0, 10, 10);
    created->LimitText(RtfCtrl::kDefaultTextLimit);

    QString face = QString::fromUtf8(kProportionalDefault);
    int32_t height = kDefaultHeight;
    // useStoredFont false takes the fixed-pitch default. True with RememberFont set takes the
    // stored face and size where present, a stored 12 becoming 240 twips. Any other case keeps the
    // proportional default at 200 twips.
    if (!useStoredFont) {
        face = QString::fromUtf8(kFixedDefault);
    } else if (settings.flags & SettingsStore::RememberFont) {
        if (!settings.fontName.empty())
            face = QString::fromStdString(settings.fontName);
        if (settings.fontSize > 0)
            height = settings.fontSize * 20;
    }
    CharFormat format;
    // Every attribute in the mask is set below, so the editor takes all of them from this format.
    format.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED |
                    CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_OFFSET | CFM_CHARSET;
    format.dwEffects = CFE_AUTOCOLOR;
    format.yHeight = height;
    format.yOffset = 0;
    format.crTextColor = 0;
    format.bCharSet = DEFAULT_CHARSET;
    format.bPitchAndFamily = 0;
    format.szFaceName = face.left(kFaceNameMax);
    created->SetDefaultCharFormat(format);
    // Setting the default format must not count as an edit, so the modified flag is cleared
    // afterwards.
    created->SetModify(false);
    ConnectEditor(*created);
    return created;
}

void CMainWnd::ConnectEditor(RtfCtrl& e) {
    e.SetCommandTarget(this);
    // Each signal only requests a pass, so several in one turn of the event loop lead to a single
    // pass.
    connect(&e, &QTextEdit::cursorPositionChanged, this, &CMainWnd::RequestIdleUpdate);
    connect(&e, &QTextEdit::selectionChanged, this, &CMainWnd::RequestIdleUpdate);
    connect(&e, &QTextEdit::textChanged, this, &CMainWnd::RequestIdleUpdate);
    connect(&e, &QTextEdit::undoAvailable, this, &CMainWnd::RequestIdleUpdate);
    connect(&e, &QTextEdit::redoAvailable, this, &CMainWnd::RequestIdleUpdate);
    connect(e.document(), &QTextDocument::modificationChanged, this, &CMainWnd::RequestIdleUpdate);
    // Wrapping changes with the width, and with it the line of the caret.
    e.installEventFilter(this);
}

bool CMainWnd::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the current editor request a pass; the event is passed on and never consumed
    // here.
    if (editor && watched == editor.get() && event->type() == QEvent::Resize)
        RequestIdleUpdate();
    return QMainWindow::eventFilter(watched, event);
}

void CMainWnd::InstallDocument(std::unique_ptr<RtfCtrl> newEditor, const DocumentState& state) {
    // The new editor takes the old one's geometry, or the host's whole area when there is no
    // editor yet.
    const QRect place = editor ? editor->geometry() : editorHost->rect();
    // Updates stay off while the new editor is shown and the old one is destroyed; one repaint
    // then draws the result.
    newEditor->setUpdatesEnabled(false);
    newEditor->setGeometry(place);
    newEditor->show();
    editor = std::move(newEditor); // the old editor is destroyed here
    editor->setUpdatesEnabled(true);
    editor->repaint();
    ApplyDocumentState(state);
}

void CMainWnd::ApplyDocumentState(const DocumentState& state) {
    document.path = state.path;
    document.key = state.key;
    setWindowTitle(TitleFor(document.path));
    // The document starts unmodified, and its view-only state comes from the mark stored for this
    // path, not from the previous document.
    editor->SetModify(false);
    const bool mark = settings.LookUpViewOnlyMark(state.path);
    document.viewOnly = mark;
    editor->SetReadOnly(mark);
    editor->setFocus();
    RequestIdleUpdate();
}

QString CMainWnd::TitleFor(const std::string& path) {
    // Keeps the part after the last '/'. With no '/', find_last_of returns npos and npos + 1 wraps
    // to 0, so "notes.rtf" stays whole, while "docs/notes.rtf" becomes "notes.rtf".
    const QString name = path.empty()
                             ? QString::fromUtf8("無題")
                             : QString::fromStdString(path.substr(path.find_last_of('/') + 1));
    return QString::fromUtf8("%1 - Quillvex DX").arg(name);
}

void CMainWnd::LayoutEditor(int width, int height) {
    if (editor)
        editor->setGeometry(0, 0, width, height);
}

void CMainWnd::OnCommand(int id) {
    // Keys and stale buttons may ask for a command the rules disable right now.
    if (!QueryCommandState(id).enabled)
        return;
    const auto it = handlers.find(id);
    if (it != handlers.end()) {
        const std::function<void()> handler = it->second; // a handler may replace itself
        handler();
    }
    // A pass is requested even when no handler ran.
    RequestIdleUpdate();
}

CommandState CMainWnd::QueryCommandState(int id) {
    // A command with no handler, or a window with no editor, is disabled and unmarked; otherwise
    // the same rules as the idle pass decide.
    if (!HasHandler(id) || !editor)
        return {false, Mark::None};
    EnablingFacts facts(*editor, document.viewOnly, settings.flags & SettingsStore::RememberFont);
    return EvaluateCommand(id, facts);
}

void CMainWnd::RequestIdleUpdate() {
    // Starting the timer only when it is inactive keeps a pending pass from being pushed back, so
    // a burst of signals collapses into one pass.
    if (!idleTimer.isActive())
        idleTimer.start();
}

void CMainWnd::RunIdleUpdate() {
    // Stopped first, so a direct call from a menu or from StoreStateAtClose also cancels the
    // pending timed run.
    idleTimer.stop();
    // There is nothing to update before Create has built the editor and the format bar.
    if (!editor || !formatBar)
        return;
    // One EnablingFacts per pass is shared by every command's evaluation; commands without a
    // handler are shown disabled and unmarked.
    EnablingFacts facts(*editor, document.viewOnly, settings.flags & SettingsStore::RememberFont);
    for (const auto& [id, action] : actions) {
        const CommandState state =
            HasHandler(id) ? EvaluateCommand(id, facts) : CommandState{false, Mark::None};
        action->setEnabled(state.enabled);
        TriStateToolButton::SetMark(action, state.mark);
    }
    // The boxes ask for the same character format the marks were read from.
    passFacts = &facts;
    formatBar->OnUpdateCmdUI();
    // passFacts points at a local, so it is cleared before the function returns; outside a pass,
    // QueryFormat reads the editor directly.
    passFacts = nullptr;
    UpdatePositionPane();
}

void CMainWnd::UpdatePositionPane() {
    const LinePlace place = editor->CurrentLine();
    // Zero-based values become one-based: a selection starting at position 12 on a line that
    // begins at 10 shows column 3.
    const int row = place.line + 1;
    const int column = editor->textCursor().selectionStart() - place.start + 1;
    positionPane->setText(QString::fromUtf8("%1行、%2列").arg(row).arg(column));
}

void CMainWnd::ApplyFormat(const CharFormat& format) {
    editor->SetSelectionCharFormat(format);
    editor->setFocus();
    RequestIdleUpdate();
}

bool CMainWnd::QueryFormat(CharFormat& format) {
    // During an idle pass the format comes from that pass's facts, so the boxes match the marks;
    // the result is always true.
    format = passFacts ? passFacts->CharFormat() : editor->GetSelectionCharFormat();
    return true;
}

void CMainWnd::ShowMessage(const std::string& text, MessageIcon, const std::string& caption) {
    // The icon argument is ignored; every settings message appears as a warning box with an OK
    // button.
    prompts.MessageBox(this, QString::fromStdString(text), QString::fromStdString(caption),
                       PromptIcon::Warning, PromptButtons::Ok);
}

void CMainWnd::ShowNotFound(const QString& text) {
    prompts.MessageBox(this, text, QString::fromUtf8("確認 [Quillvex DX]"), PromptIcon::Information,
                       PromptButtons::Ok);
}

void CMainWnd::ToggleViewOnly() {
    // Only the in-memory flag and the editor change here; the mark reaches the settings when the
    // window closes.
    document.viewOnly = !document.viewOnly;
    editor->SetReadOnly(document.viewOnly);
    editor->setFocus();
}

void CMainWnd::ToggleRememberFont() {
    // Flips the RememberFont bit, which the next CreateEditor with useStoredFont and the next idle
    // pass read.
    settings.flags ^= SettingsStore::RememberFont;
    editor->setFocus();
}

void CMainWnd::ShowVersionBox() {
    VersionDialog box(this);
    prompts.RunDialog(box);
    editor->setFocus();
}

void CMainWnd::ShowHelp() {
    std::string executable;
    try {
        executable = ExecutablePath();
    } catch (const orlo::Error&) {
        // Without the executable's path there is no help file to find; the box below says so.
    }
    ShowHelpFile(*this, HelpFilePath(executable), prompts);
    editor->setFocus();
}

void CMainWnd::RunAssociation(bool registering) {
    // The lambda's scope ends before the message box is shown, so the window is enabled again and
    // the wait cursor gone, also when the tool throws.
    const AssociationOutcome outcome = [&] {
        BlockedWindow blocked(*this);
        WaitCursor wait;
        return registering ? RegisterFileAssociation(associationSetup)
                           : RemoveFileAssociation(associationSetup);
    }();
    const QString text = QString::fromStdString(outcome.message);
    // Success gives an information box and failure a warning; both show the tool's message
    // unchanged.
    if (outcome.Succeeded())
        prompts.MessageBox(this, text, QString::fromUtf8("確認 [Quillvex DX]"),
                           PromptIcon::Information, PromptButtons::Ok);
    else
        prompts.MessageBox(this, text, QString::fromUtf8("エラー [Quillvex DX]"),
                           PromptIcon::Warning, PromptButtons::Ok);
    editor->setFocus();
}

QRect CMainWnd::RestoredRect() const {
    // When the window is maximised, minimised or full-screen, normalGeometry holds the restored
    // rectangle; if that is invalid, the current geometry is used.
    const bool normal = !isMaximized() && !isMinimized() && !isFullScreen();
    QRect client = normal ? geometry() : normalGeometry();
    if (!client.isValid())
        client = geometry();
    // Stored as the frame's corner and the client's size, so a round trip keeps both.
    const QPoint frameOffset = geometry().topLeft() - frameGeometry().topLeft();
    // Example: a client top-left of (108, 131) and a frame top-left of (100, 100) give an offset
    // of (8, 31), so (100, 100) is stored with the client's size, which PlaceFromSettings passes
    // to move and resize.
    return QRect(client.topLeft() - frameOffset, client.size());
}

void CMainWnd::StoreStateAtClose() {
    // Stored per document path, so the next open of the same path gets the same view-only state.
    settings.StoreViewOnlyMark(document.path, document.viewOnly);
    const QRect r = RestoredRect();
    settings.x = r.x();
    settings.y = r.y();
    settings.width = r.width();
    settings.height = r.height();
    // The boxes show the format at the caret once the pending idle pass has run.
    if (idleTimer.isActive())
        RunIdleUpdate();
    // The saved font is the one the format bar shows, not the editor's default format.
    settings.fontName = formatBar->FontName().toStdString();
    settings.fontSize = formatBar->FontSize();
    settings.SaveSettings();
}

void CMainWnd::closeEvent(QCloseEvent* event) {
    // StoreStateAtClose needs the editor and the format bar; a window whose Create stopped early
    // closes without saving.
    if (editor && formatBar)
        StoreStateAtClose();
    event->accept();
}
