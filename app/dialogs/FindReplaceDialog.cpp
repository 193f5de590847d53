/*
 * Builds the modeless find or replace dialog and turns its button presses and its closing into
 * Notify signals that carry FR_ flags. The constructor lays out the search field, a replacement
 * field for the replace kind, the whole-word and match-case boxes, direction buttons for the find
 * kind, and the push buttons. Each push button goes through Request, which stores its request bit
 * and emits Flags(): that bit joined with the options the controls show at that moment. Controls
 * that one kind lacks stay null, so ReplaceWith, Flags and UpdateButtons test for them. done runs
 * once: it closes the dialog, emits FR_DIALOGTERM and schedules the dialog's deletion.
 */
#include "app/dialogs/FindReplaceDialog.h"

#include "app/dialogs/DialogParts.h"
#include "app/dialogs/TextMatch.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FindReplaceDialog::FindReplaceDialog(int kind, const QString& findWhat, const QString& replaceWith,
                                     uint32_t flags, QWidget* parent)
    : QDialog(parent), kind(kind) {
    // Any kind other than kFindOnly gets the replace layout.
    const bool findOnly = kind == kFindOnly;
    setWindowTitle(findOnly ? QStringLiteral("検索") : QStringLiteral("置換"));
    setFont(DialogFont());
    // Modeless, so the editor stays usable while the dialog sends its requests.
    setModal(false);

    const auto makeButton = [this](const char* name, const QString& text) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        button->setMinimumWidth(button->sizeHint().width() + 12); // room around the longest text
        return button;
    };

    auto* fields = new QGridLayout;
    findEdit = new QLineEdit(findWhat, this);
    findEdit->setObjectName(QStringLiteral("findWhat"));
    auto* findLabel = new QLabel(QStringLiteral("検索する文字列(&N):"), this);
    findLabel->setBuddy(findEdit);
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(findEdit, 0, 1);
    if (!findOnly) {
        replaceEdit = new QLineEdit(replaceWith, this);
        replaceEdit->setObjectName(QStringLiteral("replaceWith"));
        auto* replaceLabel = new QLabel(QStringLiteral("置換後の文字列(&P):"), this);
        replaceLabel->setBuddy(replaceEdit);
        fields->addWidget(replaceLabel, 1, 0);
        fields->addWidget(replaceEdit, 1, 1);
    }
    fields->setColumnMinimumWidth(1, 180);

    wholeWordBox = new QCheckBox(QStringLiteral("単語単位で探す(&W)"), this);
    wholeWordBox->setObjectName(QStringLiteral("wholeWord"));
    // The given flags only set the starting state; Flags() reads the controls again on each
    // request.
    wholeWordBox->setChecked(flags & FR_WHOLEWORD);
    matchCaseBox = new QCheckBox(QStringLiteral("大文字と小文字を区別する(&C)"), this);
    matchCaseBox->setObjectName(QStringLiteral("matchCase"));
    matchCaseBox->setChecked(flags & FR_MATCHCASE);
    auto* options = new QVBoxLayout;
    options->addStretch(1);
    options->addWidget(wholeWordBox);
    options->addWidget(matchCaseBox);

    auto* bottom = new QHBoxLayout;
    bottom->addLayout(options);
    if (findOnly) {
        auto* direction = new QGroupBox(QStringLiteral("方向"), this);
        upButton = new QRadioButton(QStringLiteral("上へ(&U)"), direction);
        upButton->setObjectName(QStringLiteral("up"));
        downButton = new QRadioButton(QStringLiteral("下へ(&D)"), direction);
        downButton->setObjectName(QStringLiteral("down"));
        (flags & FR_DOWN ? downButton : upButton)->setChecked(true);
        auto* directionLayout = new QHBoxLayout(direction);
        directionLayout->addWidget(upButton);
        directionLayout->addWidget(downButton);
        bottom->addWidget(direction);
    }
    bottom->addStretch(1);

    auto* buttons = new QVBoxLayout;
    findNextButton = makeButton("findNext", QStringLiteral("次を検索(&F)"));
    // As the default button, it is pressed by Enter in the search field.
    findNextButton->setDefault(true);
    buttons->addWidget(findNextButton);
    // Every button goes through Request, so each Notify carries exactly one request bit along with
    // the current options.
    connect(findNextButton, &QPushButton::clicked, this, [this] { Request(FR_FINDNEXT); });
    if (!findOnly) {
        replaceButton = makeButton("replace", QStringLiteral("置換して次に(&R)"));
        replaceAllButton = makeButton("replaceAll", QStringLiteral("すべて置換(&A)"));
        buttons->addWidget(replaceButton);
        buttons->addWidget(replaceAllButton);
        connect(replaceButton, &QPushButton::clicked, this, [this] { Request(FR_REPLACE); });
        connect(replaceAllButton, &QPushButton::clicked, this, [this] { Request(FR_REPLACEALL); });
    }
    auto* cancel = makeButton("cancel", QStringLiteral("キャンセル"));
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    // Cancel goes through reject and so reaches done, which reports FR_DIALOGTERM just as any
    // other way of closing does.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addStretch(1);
    left->addLayout(bottom);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(findEdit, &QLineEdit::textChanged, this, &FindReplaceDialog::UpdateButtons);
    // Runs once here so the buttons fit the initial text; an empty findWhat starts with Find Next
    // disabled.
    UpdateButtons();
    // Selected so that typing replaces the previous search text.
    findEdit->selectAll();
    findEdit->setFocus();
}

QString FindReplaceDialog::FindWhat() const {
    return findEdit->text();
}

QString FindReplaceDialog::ReplaceWith() const {
    // The find dialog has no replacement field and reports an empty string.
    return replaceEdit ? replaceEdit->text() : QString();
}

uint32_t FindReplaceDialog::Flags() const {
    // lastRequest is 0 before any button is pressed, so the flags then carry only the options.
    uint32_t flags = lastRequest;
    // downButton is null in the replace dialog, which always reports FR_DOWN.
    if (!downButton || downButton->isChecked())
        flags |= FR_DOWN;
    if (wholeWordBox->isChecked())
        flags |= FR_WHOLEWORD;
    if (matchCaseBox->isChecked())
        flags |= FR_MATCHCASE;
    return flags;
}

void FindReplaceDialog::Request(uint32_t request) {
    lastRequest = request;
    emit Notify(Flags());
}

void FindReplaceDialog::UpdateButtons() {
    // Nothing to search for: nothing to press but Cancel.
    const bool any = !findEdit->text().isEmpty();
    findNextButton->setEnabled(any);
    if (replaceButton) {
        replaceButton->setEnabled(any);
        replaceAllButton->setEnabled(any);
    }
}

void FindReplaceDialog::done(int result) {
    // Any later call returns here, so FR_DIALOGTERM is emitted once and the deletion is scheduled
    // once.
    if (closing)
        return;
    closing = true;
    // The dialog is closed before the notification, so handlers of FR_DIALOGTERM see it already
    // closed.
    QDialog::done(result);
    lastRequest = FR_DIALOGTERM;
    emit Notify(Flags());
    // Deletion is deferred because done is reached from the dialog's own handlers, such as
    // Cancel's clicked signal, which are still running.
    deleteLater();
}
