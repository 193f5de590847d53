// A document in the editor's own terms: paragraphs with their format records and runs of equally
// formatted text. The RTF reader fills it, the writer and the dump read it; Load and Extract move
// it into and out of a QTextDocument.
#pragma once

#include "richtext/CharFormat.h"
#include "richtext/ParaFormat.h"

#include <QString>
#include <vector>

class QTextDocument;

namespace richtext {

struct RichRun {
    QString text; // a tab is U+0009, a line break inside the paragraph U+000B
    CharFormat format;
};

struct RichParagraph {
    ParaFormat format;
    std::vector<RichRun> runs;
    CharFormat markFormat; // the paragraph end's format; what an empty paragraph types with
};

struct RichDocument {
    std::vector<RichParagraph> paragraphs; // at least one when read or extracted

    // Replaces the whole content of the QTextDocument (no undo history is kept).
    void Load(QTextDocument& document) const;
    // The content of a QTextDocument; adjacent runs of equal format are joined.
    static RichDocument Extract(const QTextDocument& document);
};

} // namespace richtext
