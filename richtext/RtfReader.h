// Reading RTF into a QTextDocument, as the editor streams a document in: the whole content is
// replaced, or nothing changes when the bytes are no RTF.
#pragma once

#include <QByteArray>

class QTextDocument;

namespace richtext {

class RtfReader {
public:
    // Replaces the document's content and clears its undo history and modified flag; false,
    // with the document unchanged, when the bytes do not start with "{\rtf".
    static bool Read(const QByteArray& rtf, QTextDocument& doc);
};

} // namespace richtext
