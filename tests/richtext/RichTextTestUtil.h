// Helpers of the rich-text tests: reading RTF as the editor does and looking at the result.
#pragma once

#include "richtext/RichDocument.h"

#include <QStringList>
#include <string>

namespace richtexttest {

// Reads the RTF into a QTextDocument, as the editor streams a document in, and returns what the
// document holds; a refused input is a test failure.
richtext::RichDocument ReadRtf(const std::string& rtf);

// The text of each paragraph.
QStringList ParagraphTexts(const richtext::RichDocument& doc);

} // namespace richtexttest
