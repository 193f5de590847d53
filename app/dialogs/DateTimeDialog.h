// The date-and-time dialog (115, "日付と時刻"): one moment in each of the user's date and time
// formats, and the insertion of the chosen entry that undo does not take back.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QLocale>
#include <QStringList>

class QListWidget;
class QTextEdit;

class DateTimeDialog : public QDialog {
    Q_OBJECT
public:
    explicit DateTimeDialog(QWidget* parent = nullptr,
                            const QDateTime& moment = QDateTime::currentDateTime(),
                            const QLocale& locale = QLocale());

    // The chosen entry; empty until OK.
    const QString& Result() const { return resultText; }

    // Closes with OK only while an entry is selected.
    void accept() override;

    // The locale's short date, long date and time formats, in that order.
    static QStringList LocalePatterns(const QLocale& locale);
    // The moment in each pattern, trimmed, each text once (letter case not counted).
    static QStringList Entries(const QDateTime& moment, const QLocale& locale,
                               const QStringList& patterns);
    // Replaces the selection with text in a way undo cannot remove; the history before it is
    // dropped, since its positions no longer hold. A read-only editor refuses it.
    static void InsertText(QTextEdit& editor, const QString& text);

private:
    QListWidget* list = nullptr;
    QString resultText;
};
