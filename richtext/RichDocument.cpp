/*
 * Moves a RichDocument into a QTextDocument and back again. Load rebuilds the document block by
 * block from each paragraph's records, then passes every paragraph record to SetNumbering in a
 * single call so the lists are built. Extract walks the blocks and their fragments and converts
 * each distinct Qt format once, through caches keyed by format index. It drops Qt's frame and
 * object markers and joins neighbouring fragments whose records have equal attributes. Line breaks
 * are translated between U+000B and U+2028 in both directions.
 */
#include "richtext/RichDocument.h"

#include "richtext/ListNumbering.h"
#include "richtext/QtFormats.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace richtext {

namespace {

constexpr char16_t kEditorLineBreak = 0x000B; // how the Windows control holds \line
constexpr char16_t kQtLineBreak = 0x2028;     // how QTextDocument holds it

QString ToQtText(QString text) {
    text.replace(QChar(kEditorLineBreak), QChar(kQtLineBreak));
    return text;
}

// Qt's text without its frame and object markers, line breaks as the editor holds them.
void AppendEditorText(QString& out, const QString& text) {
    out.reserve(out.size() + text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case kQtLineBreak:
            out += QChar(kEditorLineBreak);
            break;
        case 0xFDD0: // frame start
        case 0xFDD1: // frame end
        case 0xFFFC: // embedded object
            break;
        default:
            out += c;
        }
    }
}

} // namespace

void RichDocument::Load(QTextDocument& document) const {
    const bool undo = document.isUndoRedoEnabled();
    // Undo is off while the content is rebuilt, so the rebuild leaves no undo steps; the caller's
    // setting comes back at the end.
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    std::vector<ParaFormat> numbering;
    numbering.reserve(paragraphs.size());
    bool anyNumbering = false;
    bool first = true;
    for (const RichParagraph& p : paragraphs) {
        QTextBlockFormat blockFormat;
        // The stored record may mask only some attributes. Forcing PFM_ALL_KNOWN makes
        // ApplyParaFormat write every attribute into the fresh block format.
        ParaFormat full = p.format;
        full.dwMask = PFM_ALL_KNOWN;
        ApplyParaFormat(blockFormat, full);
        const QTextCharFormat mark = QtCharFormat(p.markFormat);
        // An empty paragraph takes its mark format as the block character format. A paragraph with
        // text takes its first run's format.
        const QTextCharFormat blockChars = p.runs.empty() ? mark : QtCharFormat(p.runs[0].format);
        // A cleared document still holds one empty block. The first paragraph formats that block,
        // because inserting a new one would leave an extra empty block at the top.
        if (first) {
            cursor.setBlockFormat(blockFormat);
            cursor.setBlockCharFormat(blockChars);
            first = false;
        } else {
            cursor.insertBlock(blockFormat, blockChars);
        }
        for (const RichRun& run : p.runs) {
            if (!run.text.isEmpty())
                cursor.insertText(ToQtText(run.text), QtCharFormat(run.format));
        }
        // Every record is pushed, numbered or not, so that entry i lines up with block i when
        // SetNumbering starts at block 0.
        numbering.push_back(p.format);
        anyNumbering = anyNumbering || p.format.wNumbering != PFN_NONE;
    }
    if (anyNumbering)
        SetNumbering(document, 0, numbering);
    document.setUndoRedoEnabled(undo);
    // Freshly loaded content counts as unmodified.
    document.setModified(false);
}

RichDocument RichDocument::Extract(const QTextDocument& document) {
    RichDocument out;
    const QFont font = document.defaultFont();
    // Qt shares equal formats: each is converted once.
    QHash<int, CharFormat> records;
    // The list is part of the key because ParaFormatFromQt takes numbering from the list. The same
    // block format inside two lists, or outside any list, gives different records.
    QHash<std::pair<int, const QTextList*>, ParaFormat> paraRecords;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        RichParagraph p;
        const QTextList* list = b.textList();
        const auto paraKey = std::make_pair(b.blockFormatIndex(), list);
        auto para = paraRecords.constFind(paraKey);
        if (para == paraRecords.constEnd())
            para = paraRecords.insert(paraKey, ParaFormatFromQt(b.blockFormat(), list));
        p.format = para.value();
        auto mark = records.constFind(b.charFormatIndex());
        if (mark == records.constEnd())
            mark = records.insert(b.charFormatIndex(), CharFormatFromQt(b.charFormat(), font));
        p.markFormat = mark.value();
        // -1 never equals a valid format index, so the first fragment always looks up its record.
        int lastIndex = -1;
        CharFormat record;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QString text;
            AppendEditorText(text, fragment.text());
            // A fragment made only of markers leaves empty text and is skipped, so no run is ever
            // empty.
            if (text.isEmpty())
                continue;
            if (fragment.charFormatIndex() != lastIndex) {
                lastIndex = fragment.charFormatIndex();
                auto known = records.constFind(lastIndex);
                if (known == records.constEnd())
                    known =
                        records.insert(lastIndex, CharFormatFromQt(fragment.charFormat(), font));
                record = known.value();
            }
            // Two different format indices can convert to records with the same attributes.
            // Comparing records, not indices, joins such fragments into one run.
            if (!p.runs.empty() && p.runs.back().format.SameAttributes(record))
                p.runs.back().text += text;
            else
                p.runs.push_back({std::move(text), record});
        }
        out.paragraphs.push_back(std::move(p));
    }
    return out;
}

} // namespace richtext
