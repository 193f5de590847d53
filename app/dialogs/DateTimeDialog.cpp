/*
 * Lists one moment in the locale's date and time patterns and lets the user pick an entry, which
 * accept stores as the result. InsertText then puts a chosen text into an editor outside the undo
 * history.
 */
#include "app/dialogs/DateTimeDialog.h"

#include "app/dialogs/DialogParts.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
constexpr qsizetype kEntryMax = 255;
}

DateTimeDialog::DateTimeDialog(QWidget* parent, const QDateTime& moment, const QLocale& locale)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("日付と時刻"));
    setFont(DialogFont());

    list = new QListWidget(this);
    list->setObjectName(QStringLiteral("1054"));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->addItems(Entries(moment, locale, LocalePatterns(locale)));
    // The first entry starts selected, so OK works at once.
    if (list->count() > 0)
        list->setCurrentRow(0);
    connect(list, &QListWidget::itemDoubleClicked, this, &DateTimeDialog::accept);

    QBoxLayout* buttons =
        OkCancelButtons(*this, QStringLiteral("OK"), QStringLiteral("キャンセル"), Qt::Horizontal);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    resize(260, 260);
}

void DateTimeDialog::accept() {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    resultText = selected.first()->text();
    QDialog::accept();
}

QStringList DateTimeDialog::LocalePatterns(const QLocale& locale) {
    return {locale.dateFormat(QLocale::ShortFormat), locale.dateFormat(QLocale::LongFormat),
            locale.timeFormat(QLocale::LongFormat), locale.timeFormat(QLocale::ShortFormat)};
}

QStringList DateTimeDialog::Entries(const QDateTime& moment, const QLocale& locale,
                                    const QStringList& patterns) {
    QStringList entries;
    for (const QString& pattern : patterns) {
        // Text is cut to 255 characters before trimming, and repeats are judged after it, so two
        // patterns that print the same text give one entry.
        const QString entry = locale.toString(moment, pattern).left(kEntryMax).trimmed();
        if (!entries.contains(entry, Qt::CaseInsensitive))
            entries.append(entry);
    }
    return entries;
}

void DateTimeDialog::InsertText(QTextEdit& editor, const QString& text) {
    if (editor.isReadOnly())
        return;
    QTextDocument* document = editor.document();
    const bool undo = document->isUndoRedoEnabled();
    QTextCursor cursor = editor.textCursor();
    // Qt clears the undo stack when undo is turned off, so neither this insertion nor anything
    // before it can be undone; the earlier setting is restored afterwards.
    document->setUndoRedoEnabled(false);
    cursor.insertText(text);
    document->setUndoRedoEnabled(undo);
    // Puts the visible caret after the inserted text.
    editor.setTextCursor(cursor);
}
