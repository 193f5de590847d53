/*
 * Parses the bytes into a RichDocument and loads it into the QTextDocument only when parsing
 * succeeds.
 */
#include "richtext/RtfReader.h"

#include "richtext/RichDocument.h"
#include "richtext/RtfParser.h"

#include <QTextDocument>

namespace richtext {

bool RtfReader::Read(const QByteArray& rtf, QTextDocument& doc) {
    RichDocument content;
    if (!RtfParser::Parse(std::string_view(rtf.constData(), size_t(rtf.size())), content))
        return false;
    content.Load(doc);
    return true;
}

} // namespace richtext
