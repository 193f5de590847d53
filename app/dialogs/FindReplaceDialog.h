// The modeless find dialog and find-and-replace dialog, with the controls of the platform's
// standard ones; every button press and the closing are reported as FR_ flags.
#pragma once

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class FindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFindReplace = 0;
    static constexpr int kFindOnly = 1;

    // kind: kFindOnly or kFindReplace. flags: FR_DOWN, FR_MATCHCASE, FR_WHOLEWORD to start
    // with. The dialog deletes itself once it is closed.
    FindReplaceDialog(int kind, const QString& findWhat, const QString& replaceWith, uint32_t flags,
                      QWidget* parent);

    int Kind() const { return kind; }
    QString FindWhat() const;
    QString ReplaceWith() const;
    // The options and the bit of the last request. The replace dialog has no direction
    // buttons and reports downwards, so that Replace All covers the whole text.
    uint32_t Flags() const;

    void done(int result) override;

signals:
    // FR_FINDNEXT, FR_REPLACE or FR_REPLACEALL with the options, or FR_DIALOGTERM on closing.
    void Notify(uint32_t flags);

private:
    void Request(uint32_t request);
    void UpdateButtons();

    int kind;
    uint32_t lastRequest = 0;
    bool closing = false;
    QLineEdit* findEdit = nullptr;
    QLineEdit* replaceEdit = nullptr;
    QCheckBox* wholeWordBox = nullptr;
    QCheckBox* matchCaseBox = nullptr;
    QRadioButton* upButton = nullptr;
    QRadioButton* downButton = nullptr;
    QPushButton* findNextButton = nullptr;
    QPushButton* replaceButton = nullptr;
    QPushButton* replaceAllButton = nullptr;
};
