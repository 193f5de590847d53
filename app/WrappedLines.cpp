/*
 * Keeps each paragraph's wrapped-line count in its QTextBlock, so firstLineNumber yields a line
 * index. Content changes widen a stale range of block numbers, and a changed text width makes
 * every paragraph stale. Locate has SyncUpTo recount only the stale paragraphs up to the one asked
 * for; a range with dirtyFrom above dirtyTo is empty.
 */
#include "app/WrappedLines.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <climits>

WrappedLines::WrappedLines(QTextDocument& doc) : QObject(&doc), document(doc) {
    connect(&document, &QTextDocument::contentsChange, this, &WrappedLines::OnContentsChange);
    InvalidateAll();
}

void WrappedLines::InvalidateAll() {
    dirtyFrom = 0;
    // INT_MAX leaves the range open to the end, however many paragraphs appear later.
    dirtyTo = INT_MAX;
    knownBlockCount = document.blockCount();
}

void WrappedLines::OnContentsChange(int position, int /*removed*/, int added) {
    const int first = document.findBlock(position).blockNumber();
    QTextBlock lastBlock = document.findBlock(position + added);
    if (!lastBlock.isValid())
        lastBlock = document.lastBlock();
    const int last = lastBlock.blockNumber();
    const int grown = std::max(0, document.blockCount() - knownBlockCount);
    knownBlockCount = document.blockCount();
    if (dirtyFrom > dirtyTo) {
        dirtyFrom = first;
        dirtyTo = last;
        return;
    }
    // One range covers the old and the new stale paragraphs; paragraphs inserted before the old
    // range moved it down by at most the growth in paragraphs.
    dirtyFrom = std::min(dirtyFrom, first);
    // An open range stays open, which also keeps dirtyTo + grown from overflowing. Example: stale
    // 5 to 8, with two paragraphs inserted at paragraph 2 (first 2, last 4, grown 2), becomes 2 to
    // 10.
    if (dirtyTo != INT_MAX)
        dirtyTo = std::max(dirtyTo + grown, last);
}

void WrappedLines::SyncUpTo(int blockNumber) {
    if (document.textWidth() != knownWidth) {
        knownWidth = document.textWidth();
        InvalidateAll();
    }
    if (dirtyFrom > dirtyTo || dirtyFrom > blockNumber)
        return;
    const int last = std::min(dirtyTo, blockNumber);
    // The layout works lazily; asking for a paragraph's rectangle lays out everything before it.
    if (QAbstractTextDocumentLayout* layout = document.documentLayout())
        layout->blockBoundingRect(document.findBlockByNumber(last));
    for (QTextBlock b = document.findBlockByNumber(dirtyFrom);
         b.isValid() && b.blockNumber() <= last; b = b.next()) {
        const QTextLayout* l = b.layout();
        // At least one, so an empty paragraph still holds a line number.
        b.setLineCount(std::max(1, l ? l->lineCount() : 1));
    }
    if (last >= dirtyTo) {
        dirtyFrom = 1;
        dirtyTo = 0;
    } else {
        // Stale 3 to 10 with a query for paragraph 6 recounts 3 to 6 and leaves 7 to 10 stale.
        dirtyFrom = last + 1;
    }
}

LinePlace WrappedLines::Locate(int position) {
    const QTextBlock block = document.findBlock(position);
    if (!block.isValid())
        return {};
    SyncUpTo(block.blockNumber());
    LinePlace place{block.firstLineNumber(), block.position()};
    if (const QTextLayout* l = block.layout(); l && l->lineCount() > 0) {
        const QTextLine line = l->lineForTextPosition(position - block.position());
        if (line.isValid()) {
            // textStart counts from the paragraph's start. Position 130, in a paragraph at 100
            // whose second line starts at 20, gives start 120 and one line past firstLineNumber.
            place.line += line.lineNumber();
            place.start += line.textStart();
        }
    }
    return place;
}
