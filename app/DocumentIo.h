// Documents between the editor and files: RTF streamed in and out of the editor, the DX reader
// and writers, the V1 and A imports and the V1 export. Errors other than a wrong key reach the
// caller as orlo::Error objects.
#pragma once

#include "app/DocumentState.h"
#include "keys/ui/KeyProvider.h"

#include <string>

class CMainWnd;
class FileDialogs;
class RtfCtrl;

namespace orlo {
class DataReadStream;
class DataWriteStream;
} // namespace orlo

// The caption of every error box of the document procedures.
extern const char* const kErrorCaption;

// Replaces the editor's whole content with the RTF read from the stream. A failure of the stream
// is rethrown as its StreamError (without a path); bytes that are no RTF count as undecodable
// data (StreamError 13).
void StreamInRtf(RtfCtrl& editor, orlo::DataReadStream& stream);
// Writes the editor's whole content as RTF to the stream.
void StreamOutRtf(RtfCtrl& editor, orlo::DataWriteStream& stream);

// Opens a DX file into a new editor and makes it the current document; nothing changes when the
// key dialog is cancelled. A wrong key is reported here and the key asked for again.
void ReadDxDocument(CMainWnd& window, keys::KeyProvider& keys, const std::string& path);
// Writes the current editor to the state's path under its key (safely: the old file survives a
// failure), then applies the state. True after the write.
bool SaveDocument(CMainWnd& window, const DocumentState& state);
// Asks for a new name and a new key, then SaveDocument; false when either is cancelled.
bool SaveDocumentAs(CMainWnd& window, FileDialogs& dialogs, keys::KeyProvider& keys);

// The imports leave an untitled document; the V1 text is shown in the fixed-pitch face.
void ImportV1Document(CMainWnd& window, keys::KeyProvider& keys, const std::string& path);
void ImportADocument(CMainWnd& window, keys::KeyProvider& keys, const std::string& path);
// Writes the editor's plain text as a V1 file; the window's document is not touched.
void ExportV1Document(CMainWnd& window, keys::KeyProvider& keys, const std::string& path);
