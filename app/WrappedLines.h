// Line numbers that count wrapped lines, as the Windows control numbers them, kept per paragraph
// in the document's own block tree so a lookup walks that tree instead of the text.
#pragma once

#include <QObject>

class QTextDocument;

// A line of the laid-out text: its index from 0 at the start of the document, and the position
// of its first character.
struct LinePlace {
    int line = 0;
    int start = 0;
};

// Only paragraphs that changed, or all of them after the wrapping width changed, are counted again.
class WrappedLines : public QObject {
public:
    explicit WrappedLines(QTextDocument& document);

    // The line holding the character position.
    LinePlace Locate(int position);

    // Every paragraph is counted again at the next query (after a change of fonts or margins
    // that the document does not report as a change of its content).
    void InvalidateAll();

private:
    void OnContentsChange(int position, int removed, int added);
    // Brings the stored counts of the paragraphs up to blockNumber in step with the layout.
    void SyncUpTo(int blockNumber);

    QTextDocument& document;
    // Paragraphs from dirtyFrom to dirtyTo (block numbers) may hold stale counts.
    int dirtyFrom = 0;
    int dirtyTo = 0;
    int knownBlockCount = 0;
    qreal knownWidth = -1;
};
