/*
 * Implements the main window's file commands, together with opening dropped files and asking about
 * unsaved changes at close. Install registers handlers for six commands and puts event filters on
 * the window, the editor's host and the editor viewport. The filter routes drags, the close and
 * newly added editors. New, Open, ImportV1 and DropFiles first ask through QuerySaveModified, then
 * store the outgoing document's view-only mark, then read through the document procedures. An
 * orlo::Error from any step is shown in a warning box rather than leaving the handler.
 */
#include "app/FileCommands.h"

#include "app/CMainWnd.h"
#include "app/CommandIds.h"
#include "app/DocumentIo.h"
#include "app/DocumentPaths.h"
#include "app/FileDialogs.h"
#include "app/RtfCtrl.h"
#include "app/UiPrompts.h"
#include "orlo/Error.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTextEdit>
#include <QUrl>

namespace {

const char* const kConfirmCaption = "確認 [Quillvex DX]";

} // namespace

FileCommands::FileCommands(CMainWnd& window_, FileDialogs& dialogs_, keys::KeyProvider& keys_)
    : window(window_), dialogs(dialogs_), keys(keys_) {}

void FileCommands::Install() {
    // ImportA and ExportA get no handler here, and EvaluateCommand disables both.
    window.SetCommandHandler(cmd::New, [this] { New(); });
    window.SetCommandHandler(cmd::Open, [this] { Open(); });
    window.SetCommandHandler(cmd::Save, [this] { Save(); });
    window.SetCommandHandler(cmd::SaveAs, [this] { SaveAs(); });
    window.SetCommandHandler(cmd::ImportV1, [this] { ImportV1(); });
    window.SetCommandHandler(cmd::ExportV1, [this] { ExportV1(); });
    window.setAcceptDrops(true);
    window.installEventFilter(this);
    // A new editor is shown in its host when it is installed; it is watched from then on.
    editorHost = window.Editor().parentWidget();
    if (editorHost)
        editorHost->installEventFilter(this);
    // A QTextEdit receives drag and drop events on its viewport, so the viewport is what is
    // filtered.
    WatchEditor(*window.Editor().viewport());
}

void FileCommands::WatchEditor(QWidget& editorViewport) {
    // Removing first and then installing leaves exactly one filter on a viewport that is passed in
    // again.
    editorViewport.removeEventFilter(this);
    editorViewport.installEventFilter(this);
}

// Local files dragged over the window or an editor are taken as files to open, never as text
// to insert.
bool FileCommands::HandleDrag(QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const QList<QUrl> urls = drag->mimeData()->urls();
        // Only the first URL decides: a drag whose first item is not a local file is left to the
        // target, even if later items are files.
        if (urls.isEmpty() || !urls.front().isLocalFile())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        std::vector<std::string> paths;
        for (const QUrl& url : drop->mimeData()->urls())
            if (url.isLocalFile())
                paths.push_back(url.toLocalFile().toStdString());
        // Non-local URLs are skipped, and when none are left the drop is left to the target.
        if (paths.empty())
            return false;
        drop->acceptProposedAction();
        DropFiles(paths);
        return true;
    }
    default:
        return false;
    }
}

void FileCommands::ReportError(const std::string& message) {
    window.Prompts().MessageBox(&window, QString::fromStdString(message),
                                QString::fromUtf8(kErrorCaption), PromptIcon::Warning,
                                PromptButtons::Ok);
}

void FileCommands::StoreViewOnlyMark() {
    // The mark is stored under the path of the document being left; for an untitled document that
    // path is empty.
    window.Settings().StoreViewOnlyMark(window.Document().path, window.Document().viewOnly);
}

bool FileCommands::QuerySaveModified() {
    // An unmodified document passes without a prompt.
    if (!window.Editor().GetModify())
        return true;
    try {
        const std::string& path = window.Document().path;
        const QString name = path.empty()
                                 ? QString::fromUtf8("無題")
                                 : QString::fromStdString(path.substr(path.find_last_of('/') + 1));
        const PromptAnswer answer = window.Prompts().MessageBox(
            &window,
            QString::fromUtf8("ファイル「%1」の内容は変更されています。\n\n変更を保存しますか？")
                .arg(name),
            QString::fromUtf8(kConfirmCaption), PromptIcon::Warning, PromptButtons::YesNoCancel);
        // No discards the changes, Yes saves them, and Cancel or any other answer stops the
        // caller.
        if (answer == PromptAnswer::No)
            return true;
        if (answer != PromptAnswer::Yes)
            return false;
        // An untitled document goes through Save As; cancelling its name or key dialog also
        // returns false and stops the caller.
        if (path.empty())
            return SaveDocumentAs(window, dialogs, keys);
        // This copy keeps the state passed on from aliasing the window's own record, which
        // SaveDocument then updates.
        const DocumentState state = window.Document();
        return SaveDocument(window, state);
    } catch (const orlo::Error& e) {
        // A failed save leaves the document open and modified, and the caller stops.
        ReportError(e.message);
        return false;
    }
}

void FileCommands::OpenPath(const std::string& path) {
    try {
        std::string target = path;
        std::string resolved;
        // A path that is no link is used as given.
        if (ResolveShortcut(path, resolved))
            target = resolved;
        switch (FormatFromExtension(target)) {
        case DocumentFormat::V1:
            ImportV1Document(window, keys, target);
            break;
        case DocumentFormat::A:
            ImportADocument(window, keys, target);
            break;
        case DocumentFormat::DX:
        // Unknown extensions are read as DX as well.
        case DocumentFormat::Other:
            ReadDxDocument(window, keys, target);
            break;
        }
    } catch (const orlo::Error& e) {
        ReportError(e.message);
    }
}

void FileCommands::New() {
    if (!QuerySaveModified())
        return;
    try {
        // The mark is stored before the old editor is replaced, while Document() still describes
        // it.
        StoreViewOnlyMark();
        // The default DocumentState has an empty path and view-only off, which makes the new
        // document untitled.
        window.InstallDocument(window.CreateEditor(true), DocumentState{});
    } catch (const orlo::Error& e) {
        ReportError(e.message);
    }
}

void FileCommands::Open() {
    if (!QuerySaveModified())
        return;
    std::optional<std::string> path;
    try {
        StoreViewOnlyMark();
        // Only the file choice happens inside this try; OpenPath, called after it, reports its own
        // errors.
        path = dialogs.ChooseOpenFile(
            &window, QString::fromUtf8(
                         "暗号テキストファイル|*.atx2;*.atxt;*.atxa|全てのファイル(*.*)|*.*||"));
    } catch (const orlo::Error& e) {
        ReportError(e.message);
        return;
    }
    // A cancelled dialog gives no path and nothing opens, but the view-only mark has already been
    // stored.
    if (path)
        OpenPath(*path);
}

void FileCommands::Save() {
    try {
        // A document with no path yet is saved through Save As.
        if (window.Document().path.empty()) {
            SaveDocumentAs(window, dialogs, keys);
        } else {
            const DocumentState state = window.Document();
            SaveDocument(window, state);
        }
    } catch (const orlo::Error& e) {
        ReportError(e.message);
    }
}

void FileCommands::SaveAs() {
    try {
        SaveDocumentAs(window, dialogs, keys);
    } catch (const orlo::Error& e) {
        ReportError(e.message);
    }
}

void FileCommands::ImportV1() {
    if (!QuerySaveModified())
        return;
    try {
        StoreViewOnlyMark();
        const std::optional<std::string> path = dialogs.ChooseOpenFile(
            &window, QString::fromUtf8("暗号テキストファイル|*.atxt|全てのファイル(*.*)|*.*||"));
        if (!path)
            return;
        std::string target = *path;
        std::string resolved;
        // Links are resolved here because ImportV1Document is called directly instead of through
        // OpenPath, so the target is imported as V1 whatever its extension.
        if (ResolveShortcut(*path, resolved))
            target = resolved;
        ImportV1Document(window, keys, target);
    } catch (const orlo::Error& e) {
        ReportError(e.message);
    }
}

void FileCommands::ExportV1() {
    try {
        // The notice appears before every export, because only the editor's plain text is written.
        window.Prompts().MessageBox(&window, QString::fromUtf8("書式情報は保存されません。"),
                                    QString::fromUtf8(kConfirmCaption), PromptIcon::Information,
                                    PromptButtons::Ok);
        const std::string& current = window.Document().path;
        const std::string initial =
            current.empty() ? std::string() : ReplaceExtension(current, ".atxt");
        const std::optional<std::string> path = dialogs.ChooseSaveFile(
            &window, QString::fromUtf8("暗号テキストファイル|*.atxt|全てのファイル(*.*)|*.*||"),
            QStringLiteral(".atxt"), initial);
        // There is no save prompt here, because exporting leaves the open document in place.
        if (path)
            ExportV1Document(window, keys, *path);
    } catch (const orlo::Error& e) {
        ReportError(e.message);
    }
}

void FileCommands::DropFiles(const std::vector<std::string>& paths) {
    // An empty list returns before any prompt.
    if (paths.empty() || !QuerySaveModified())
        return;
    try {
        StoreViewOnlyMark();
    } catch (const orlo::Error& e) {
        ReportError(e.message);
        return;
    }
    // The whole path: cutting a long one short would open some other file, or none.
    OpenPath(paths.front());
}

bool FileCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editorHost && event->type() == QEvent::ChildPolished) {
        // A QTextEdit added to the host, as when a new document is installed, gets its viewport
        // watched; the event is still passed on.
        if (auto* editor = qobject_cast<QTextEdit*>(static_cast<QChildEvent*>(event)->child()))
            WatchEditor(*editor->viewport());
        return false;
    }
    if (watched == &window && event->type() == QEvent::Close) {
        // The prompt comes first; the window's own close steps run only when it says go on.
        if (!QuerySaveModified()) {
            event->ignore();
            // After a cancelled close, the focus goes back to the editor.
            window.Editor().setFocus();
            return true;
        }
        return false;
    }
    // Every other event, on the window or on an editor viewport, goes to drag handling; a true
    // result there keeps the editor from acting on the drag.
    return HandleDrag(event);
}
