/*
 * Reads and applies CharFormat and ParaFormat records over a QTextCursor's selection. Getters
 * convert each distinct Qt format with CharFormatFromQt or ParaFormatFromQt and clear the mask
 * bits of every attribute that differs across the range. Setters merge the record into the
 * existing Qt formats with ApplyCharFormat or ApplyParaFormat, inside one edit block on a separate
 * cursor. The default character format lives in a dynamic property on the document and is mirrored
 * in its default font.
 */
#include "richtext/SelectionFormat.h"

#include "richtext/ListNumbering.h"
#include "richtext/QtFormats.h"

#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QVariant>
#include <algorithm>

namespace richtext {

namespace {

// Holds a QTextFormat in a QVariant; GetDefaultCharFormat reads it and SetDefaultCharFormat writes
// it.
constexpr char kDefaultFormatProperty[] = "qvxDefaultCharFormat";

// Half-open document positions [start, end).
struct Range {
    int start = 0;
    int end = 0;
    bool Empty() const { return start >= end; }
};

// The selection, or with SCF_WORD and no selection, the word the cursor stands strictly inside.
Range EffectiveRange(const QTextCursor& cursor, uint32_t flags) {
    Range r{cursor.selectionStart(), cursor.selectionEnd()};
    // Strictly inside: with a word spanning 10 to 15, a cursor at 12 gives 10 to 15, while one at
    // 10 or 15 keeps the empty range.
    if (r.Empty() && (flags & SCF_WORD)) {
        QTextCursor word(cursor);
        word.clearSelection();
        word.select(QTextCursor::WordUnderCursor);
        if (word.selectionStart() < r.start && r.start < word.selectionEnd())
            return {word.selectionStart(), word.selectionEnd()};
    }
    return r;
}

// Calls f(fragment, from, to) for each piece of text in [start, end); paragraph ends are not text.
template <class F> void ForEachFragment(const QTextDocument& doc, Range r, F f) {
    // Starts at the block holding r.start and stops at the first block starting at or after r.end.
    for (QTextBlock b = doc.findBlock(r.start); b.isValid() && b.position() < r.end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            // Clips the fragment to the range: fragment 5 to 20 and range 8 to 12 give 8 to 12.
            const int from = std::max(r.start, fragment.position());
            const int to = std::min(r.end, fragment.position() + fragment.length());
            if (from < to)
                f(fragment, from, to);
        }
    }
}

// True when any of the three numbering bits is masked, which makes SetParaFormat renumber.
bool IsNumberingMasked(const ParaFormat& f) {
    return f.dwMask & (PFM_NUMBERING | PFM_NUMBERINGSTYLE | PFM_NUMBERINGSTART);
}

} // namespace

CharFormat GetCharFormat(const QTextCursor& cursor, uint32_t flags) {
    const QTextDocument* doc = cursor.document();
    if (!doc)
        return {};
    const QFont font = doc->defaultFont();
    const Range r = EffectiveRange(cursor, flags);
    // An empty range reports the cursor's own character format.
    if (r.Empty())
        return CharFormatFromQt(cursor.charFormat(), font);

    CharFormat result;
    bool have = false;
    QSet<int> seen; // Qt shares equal formats, so each distinct one is compared once
    ForEachFragment(*doc, r, [&](const QTextFragment& fragment, int, int) {
        const int index = fragment.charFormatIndex();
        if (seen.contains(index))
            return;
        seen.insert(index);
        const CharFormat record = CharFormatFromQt(fragment.charFormat(), font);
        // The first record is taken whole; each later distinct one only clears the mask bits where
        // it differs, so the values are those of the first fragment.
        if (!have) {
            result = record;
            have = true;
        } else {
            result.dwMask &= ~CharFormat::DifferingMask(result, record);
        }
    });
    if (!have) { // only paragraph ends selected
        QTextCursor at(cursor);
        at.setPosition(r.start);
        result = CharFormatFromQt(at.charFormat(), font);
    }
    return result;
}

void SetCharFormat(QTextCursor& cursor, const CharFormat& format, uint32_t flags) {
    QTextDocument* doc = cursor.document();
    if (!doc)
        return;
    const Range r = EffectiveRange(cursor, flags);
    // Only the cursor's format changes, with no edit to the document; a block of length 1 holds
    // only its end, so it also stores the format as its block character format.
    if (r.Empty()) {
        QTextCharFormat f = cursor.charFormat();
        ApplyCharFormat(f, format);
        cursor.setCharFormat(f);
        if (cursor.block().length() == 1)
            cursor.setBlockCharFormat(f); // an empty paragraph keeps it for its text to come
        return;
    }
    // Pieces are gathered before any edit, so the walk over fragments sees the document unchanged.
    struct Piece {
        int from;
        int to;
        QTextCharFormat format;
    };
    std::vector<Piece> pieces;
    // Each distinct format index is merged once; fragments sharing it reuse the result.
    QHash<int, QTextCharFormat> changed;
    ForEachFragment(*doc, r, [&](const QTextFragment& fragment, int from, int to) {
        const int index = fragment.charFormatIndex();
        auto it = changed.find(index);
        if (it == changed.end()) {
            QTextCharFormat f = fragment.charFormat();
            ApplyCharFormat(f, format);
            it = changed.insert(index, f);
        }
        pieces.push_back({from, to, it.value()});
    });
    // A separate cursor leaves the caller's selection alone; the edit block makes all changes one
    // undo step.
    QTextCursor edit(doc);
    edit.beginEditBlock();
    for (const Piece& piece : pieces) {
        edit.setPosition(piece.from);
        edit.setPosition(piece.to, QTextCursor::KeepAnchor);
        edit.setCharFormat(piece.format);
    }
    // Empty paragraphs inside the selection keep the format for text typed there later.
    for (QTextBlock b = doc->findBlock(r.start); b.isValid() && b.position() < r.end;
         b = b.next()) {
        // Length 1 means the block holds only its end.
        if (b.length() == 1 && b.position() >= r.start) {
            QTextCharFormat f = b.charFormat();
            ApplyCharFormat(f, format);
            edit.setPosition(b.position());
            edit.setBlockCharFormat(f);
        }
    }
    edit.endEditBlock();
}

ParaFormat GetParaFormat(const QTextCursor& cursor) {
    const QTextDocument* doc = cursor.document();
    if (!doc)
        return {};
    QTextBlock b = doc->findBlock(cursor.selectionStart());
    // The block holding selectionEnd is included even when the selection ends at its start.
    const int last = doc->findBlock(cursor.selectionEnd()).blockNumber();
    ParaFormat result = ParaFormatFromQt(b.blockFormat(), b.textList());
    // The result keeps the first paragraph's values; each later paragraph clears the bits where it
    // differs.
    for (b = b.next(); b.isValid() && b.blockNumber() <= last; b = b.next())
        result.dwMask &=
            ~ParaFormat::DifferingMask(result, ParaFormatFromQt(b.blockFormat(), b.textList()));
    return result;
}

void SetParaFormat(QTextCursor& cursor, const ParaFormat& format) {
    QTextDocument* doc = cursor.document();
    if (!doc)
        return;
    const QTextBlock first = doc->findBlock(cursor.selectionStart());
    const int last = doc->findBlock(cursor.selectionEnd()).blockNumber();
    QTextCursor edit(doc);
    edit.beginEditBlock();
    std::vector<ParaFormat> numbering;
    // Each block's format is merged and set first, so the numbering records below start from the
    // new format.
    for (QTextBlock b = first; b.isValid() && b.blockNumber() <= last; b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        ApplyParaFormat(f, format);
        edit.setPosition(b.position());
        edit.setBlockFormat(f);
        if (IsNumberingMasked(format)) {
            ParaFormat p = ParaFormatFromQt(f, b.textList());
            // A numbering value above PFN_UCROMAN keeps the block's own kind.
            if ((format.dwMask & PFM_NUMBERING) && format.wNumbering <= PFN_UCROMAN)
                p.wNumbering = format.wNumbering;
            if (format.dwMask & PFM_NUMBERINGSTYLE)
                p.wNumberingStyle = format.wNumberingStyle;
            if (format.dwMask & PFM_NUMBERINGSTART)
                p.wNumberingStart = format.wNumberingStart;
            numbering.push_back(p);
        }
    }
    // One record per block, in block order from the first, so SetNumbering gets them with the
    // first block's number; it runs inside the same edit block.
    if (!numbering.empty())
        SetNumbering(*doc, first.blockNumber(), numbering);
    edit.endEditBlock();
}

CharFormat GetDefaultCharFormat(const QTextDocument& document) {
    const QVariant stored = document.property(kDefaultFormatProperty);
    const QTextCharFormat f =
        stored.isValid() ? stored.value<QTextFormat>().toCharFormat() : QTextCharFormat();
    return CharFormatFromQt(f, document.defaultFont());
}

void SetDefaultCharFormat(QTextDocument& document, const CharFormat& format) {
    // Starts from the current default, so attributes outside the mask keep their values.
    QTextCharFormat f = QtCharFormat(GetDefaultCharFormat(document));
    ApplyCharFormat(f, format);
    document.setProperty(kDefaultFormatProperty, QVariant::fromValue(QTextFormat(f)));
    QFont font = document.defaultFont();
    // The face name is cut to kFaceNameMax characters; a height in twips becomes points, 240
    // giving 12, and a height of 0 or less leaves the size.
    if (format.dwMask & CFM_FACE)
        font.setFamilies({format.szFaceName.left(kFaceNameMax)});
    if ((format.dwMask & CFM_SIZE) && format.yHeight > 0)
        font.setPointSizeF(format.yHeight / 20.0);
    document.setDefaultFont(font);
    // A document with text only gets the new defaults; its existing text keeps its formats.
    if (!document.isEmpty())
        return;
    // An empty document takes the format for the text typed first; a fresh one without
    // leaving an undo step behind.
    const bool quiet = document.isUndoRedoEnabled() && document.availableUndoSteps() == 0;
    if (quiet)
        document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.setBlockCharFormat(f);
    if (quiet)
        document.setUndoRedoEnabled(true);
}

} // namespace richtext
