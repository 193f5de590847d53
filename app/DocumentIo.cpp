#include "app/DocumentIo.h"

#include "app/CMainWnd.h"
#include "app/FileDialogs.h"
#include "app/RtfCtrl.h"
#include "app/UiPrompts.h"
#include "formats/AFormat.h"
#include "formats/DxFormat.h"
#include "formats/V1Format.h"
#include "orlo/Error.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QByteArray>
#include <QTextCursor>
#include <functional>

const char* const kErrorCaption = "エラー [Quillvex DX]";

namespace {

// The limit raised while a document streams in (EM_EXLIMITTEXT).
constexpr int kStreamInLimit = 0xFFFFFF;
constexpr uint32_t kChunk = 4096;

// The callbacks report a StreamError as its code + 100 and 0 for success, as the control's
// stream interface expects. Nothing else may unwind through the control, so any other failure
// becomes the general stream error.
int32_t CodeOf(const orlo::StreamError& e) {
    return e.code + 100;
}
constexpr int32_t kOtherFailure = orlo::StreamError::Generic + 100;

int32_t ReadCallback(orlo::DataReadStream& stream, char* buffer, uint32_t requested,
                     uint32_t& delivered) noexcept {
    try {
        delivered = stream.Read(buffer, requested);
        return 0;
    } catch (const orlo::StreamError& e) {
        return CodeOf(e);
    } catch (...) {
        return kOtherFailure;
    }
}

int32_t WriteCallback(orlo::DataWriteStream& stream, const char* buffer, uint32_t count,
                      uint32_t& written) noexcept {
    try {
        stream.Write(buffer, count);
        written = count;
        return 0;
    } catch (const orlo::StreamError& e) {
        return CodeOf(e);
    } catch (...) {
        return kOtherFailure;
    }
}

void ShowWrongKey(CMainWnd& window) {
    window.Prompts().MessageBox(&window, QString::fromUtf8("暗号キーが間違っています。"),
                                QString::fromUtf8(kErrorCaption), PromptIcon::Warning,
                                PromptButtons::Ok);
}

// The loop every reader shares: a new hidden editor, the key dialog, fill, install; a wrong key
// (StreamError 13) is told and the key asked again; every other error leaves with the new
// editor gone. fill reads the file into the editor and gives the state to install.
void ReadLoop(CMainWnd& window, keys::KeyProvider& keys, keys::FormatKind kind, bool useStoredFont,
              const std::function<DocumentState(RtfCtrl&, const keys::DocumentKey&)>& fill) {
    for (;;) {
        std::unique_ptr<RtfCtrl> editor = window.CreateEditor(useStoredFont);
        if (!editor)
            throw orlo::Error("編集用コントロールが作成できません。");
        keys::DocumentKey key;
        if (!keys.GetKey(&window, kind, false, key))
            return;
        try {
            const DocumentState state = fill(*editor, key);
            window.InstallDocument(std::move(editor), state);
            return;
        } catch (const orlo::StreamError& e) {
            if (e.code != orlo::StreamError::DecompressFailed)
                throw;
        }
        editor.reset();
        ShowWrongKey(window);
    }
}

// Plain text as the editor shows it, in the default character format of the new editor; line
// ends of any platform become paragraph ends.
void SetPlainText(RtfCtrl& editor, const std::u16string& text) {
    QString plain = QString::fromStdU16String(text);
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor cursor(editor.document());
    cursor.insertText(plain);
    editor.setTextCursor(QTextCursor(editor.document()));
    editor.SetModify(false);
}

} // namespace

void StreamInRtf(RtfCtrl& editor, orlo::DataReadStream& stream) {
    editor.LimitText(kStreamInLimit);
    QByteArray rtf;
    int32_t error = 0;
    char buffer[kChunk];
    for (;;) {
        uint32_t delivered = 0;
        error = ReadCallback(stream, buffer, kChunk, delivered);
        if (error != 0 || delivered == 0)
            break;
        rtf.append(buffer, static_cast<qsizetype>(delivered));
    }
    // Bytes that decrypt and inflate but hold no RTF belong to no document of ours.
    if (error == 0 && !richtext::RtfReader::Read(rtf, *editor.document()))
        error = CodeOf(orlo::StreamError(orlo::StreamError::DecompressFailed));
    editor.LimitText(RtfCtrl::kDefaultTextLimit);
    if (error != 0)
        throw orlo::StreamError(error - 100);
}

void StreamOutRtf(RtfCtrl& editor, orlo::DataWriteStream& stream) {
    const QByteArray rtf = richtext::RtfWriter::Write(*editor.document());
    int32_t error = 0;
    for (qsizetype at = 0; at < rtf.size() && error == 0;) {
        const uint32_t count = static_cast<uint32_t>(std::min<qsizetype>(kChunk, rtf.size() - at));
        uint32_t written = 0;
        error = WriteCallback(stream, rtf.constData() + at, count, written);
        at += written;
    }
    if (error != 0)
        throw orlo::StreamError(error - 100);
}

void ReadDxDocument(CMainWnd& window, keys::KeyProvider& keys, const std::string& path) {
    ReadLoop(window, keys, keys::FormatKind::DX, true,
             [&](RtfCtrl& editor, const keys::DocumentKey& key) {
                 formats::DxReadChain chain = formats::OpenDxReadChain(path, key);
                 StreamInRtf(editor, chain.Top());
                 DocumentState state;
                 state.path = path;
                 state.key = key;
                 return state;
             });
}

bool SaveDocument(CMainWnd& window, const DocumentState& state) {
    formats::SaveDxFile(state.path, state.key,
                        [&](orlo::DataWriteStream& top) { StreamOutRtf(window.Editor(), top); });
    window.ApplyDocumentState(state);
    return true;
}

bool SaveDocumentAs(CMainWnd& window, FileDialogs& dialogs, keys::KeyProvider& keys) {
    const std::optional<std::string> path = dialogs.ChooseSaveFile(
        &window, QString::fromUtf8("暗号テキストファイル|*.atx2|全てのファイル(*.*)|*.*||"),
        QStringLiteral(".atx2"), window.Document().path);
    if (!path)
        return false;
    DocumentState state;
    if (!keys.GetKey(&window, keys::FormatKind::DX, true, state.key))
        return false;
    state.path = *path;
    state.viewOnly = window.Document().viewOnly;
    return SaveDocument(window, state);
}

void ImportV1Document(CMainWnd& window, keys::KeyProvider& keys, const std::string& path) {
    ReadLoop(window, keys, keys::FormatKind::V1, false,
             [&](RtfCtrl& editor, const keys::DocumentKey& key) {
                 SetPlainText(editor, formats::ReadV1Text(path, key));
                 return DocumentState{};
             });
}

void ImportADocument(CMainWnd& window, keys::KeyProvider& keys, const std::string& path) {
    ReadLoop(window, keys, keys::FormatKind::A, true,
             [&](RtfCtrl& editor, const keys::DocumentKey& key) {
                 SetPlainText(editor, formats::ReadAText(path, key));
                 return DocumentState{};
             });
}

void ExportV1Document(CMainWnd& window, keys::KeyProvider& keys, const std::string& path) {
    keys::DocumentKey key;
    if (!keys.GetKey(&window, keys::FormatKind::V1, true, key))
        return;
    // Paragraph ends as the Windows programs that read V1 files expect them.
    QString text = window.Editor().toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    formats::WriteV1Text(path, key, text.toStdU16String());
}
