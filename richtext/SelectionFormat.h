// Reading and applying character and paragraph formats over a selection, as the Windows control
// does: a reported mask bit means "the same over the whole selection"; applying touches only the
// masked attributes.
#pragma once

#include "richtext/CharFormat.h"
#include "richtext/ParaFormat.h"

class QTextCursor;
class QTextDocument;

namespace richtext {

// The character format of the selection. An empty selection reports the insertion point (every
// mask bit set). With SCF_WORD, an empty selection strictly inside a word reports that word.
CharFormat GetCharFormat(const QTextCursor& cursor, uint32_t flags = SCF_SELECTION);

// Applies the masked attributes to the selection. An empty selection changes the format of the
// text typed next at the cursor (keep the cursor: the editor must take it back), or with
// SCF_WORD, when the cursor stands strictly inside a word, that word. One undo step.
void SetCharFormat(QTextCursor& cursor, const CharFormat& format, uint32_t flags = SCF_SELECTION);

// The paragraph format of every paragraph the selection touches.
ParaFormat GetParaFormat(const QTextCursor& cursor);

// Applies the masked attributes to every paragraph the selection touches. One undo step.
void SetParaFormat(QTextCursor& cursor, const ParaFormat& format);

// The format of new text in the document (SCF_DEFAULT): the masked attributes are applied to
// what the document had; an empty document takes it for its first paragraph.
void SetDefaultCharFormat(QTextDocument& document, const CharFormat& format);
CharFormat GetDefaultCharFormat(const QTextDocument& document);

} // namespace richtext
