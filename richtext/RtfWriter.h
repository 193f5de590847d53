// Writes a whole document as RTF in the Windows control's dialect: \ansicpg932 header, font and
// colour tables, \pard paragraph words, character words where they change, \pntext/\pn
// numbering, non-ASCII text in the font's code page or as \uN?, CRLF line ends.
#pragma once

#include "richtext/RichDocument.h"

#include <QByteArray>

class QTextDocument;

namespace richtext {

class RtfWriter {
public:
    // The code page named in the header and used for fonts of the default character set.
    static constexpr int kDocumentCodePage = 932;

    static QByteArray Write(const RichDocument& doc);
    static QByteArray Write(const QTextDocument& doc);
};

} // namespace richtext
