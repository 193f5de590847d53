// A real editor widget over the rich-text layer for the dialog tests: text is put in, parts of
// it formatted and selected through the same record functions the window uses.
#pragma once

#include "richtext/SelectionFormat.h"

#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

class EditorFixture : public ::testing::Test {
protected:
    QTextEdit editor;

    // Selects [start, end) and returns the cursor holding that selection.
    QTextCursor Select(int start, int end) {
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
        return cursor;
    }
    void Apply(int start, int end, const richtext::CharFormat& format) {
        QTextCursor cursor = Select(start, end);
        richtext::SetCharFormat(cursor, format);
    }
    void Apply(int start, int end, const richtext::ParaFormat& format) {
        QTextCursor cursor = Select(start, end);
        richtext::SetParaFormat(cursor, format);
    }
    richtext::CharFormat CharFormatOf(int start, int end) {
        return richtext::GetCharFormat(Select(start, end));
    }
    richtext::ParaFormat ParaFormatOf(int start, int end) {
        return richtext::GetParaFormat(Select(start, end));
    }
    int SelectionStart() const { return editor.textCursor().selectionStart(); }
    int SelectionEnd() const { return editor.textCursor().selectionEnd(); }
};
