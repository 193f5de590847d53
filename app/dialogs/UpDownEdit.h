// An edit box with an up-down control attached: the arrows step the box's text as a decimal
// integer within a range, and reading the position gives a whole number inside that range
// whatever was typed.
#pragma once

#include <QAbstractSpinBox>

class UpDownEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    // What typing may enter: digits with a minus sign, digits only, or anything.
    enum class Input { SignedDigits, Digits, Any };

    UpDownEdit(int minimum, int maximum, int maxChars, Input input, QWidget* parent = nullptr);

    void SetInput(Input input);
    Input GetInput() const { return input; }
    // Hidden arrows also stop the arrow keys and the wheel from stepping.
    void SetUpDownVisible(bool visible);
    bool UpDownVisible() const { return buttonSymbols() != QAbstractSpinBox::NoButtons; }

    QString Text() const;
    void SetText(const QString& text);
    // The text as a whole number, moved into the range; a text that is no number gives the last
    // position set or stepped to.
    int Position() const;
    // Moves the position into the range and shows it as a decimal integer.
    void SetPosition(int value);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    QSize sizeHint() const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int minimum;
    int maximum;
    int maxChars;
    Input input;
    int position = 0;
};
