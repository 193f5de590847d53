/*
 * An edit box whose text can be read and written freely but can also be taken as a whole number
 * inside minimum..maximum. validate filters typing by input kind and length. Position parses the
 * text and clamps it, and stepBy and SetPosition rewrite the text from a clamped number. The
 * stored position serves only as the fallback for text that parses as no number.
 */
#include "app/dialogs/UpDownEdit.h"

#include <QLineEdit>
#include <algorithm>

UpDownEdit::UpDownEdit(int minimum, int maximum, int maxChars, Input input, QWidget* parent)
    : QAbstractSpinBox(parent), minimum(minimum), maximum(maximum), maxChars(maxChars),
      input(input), position(std::clamp(0, minimum, maximum)) {
    setAccelerated(true);
}

void UpDownEdit::SetInput(Input newInput) {
    input = newInput; // like the edit control's number style, it governs typing, not the text
}

void UpDownEdit::SetUpDownVisible(bool visible) {
    setButtonSymbols(visible ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
}

QString UpDownEdit::Text() const {
    return lineEdit()->text();
}

void UpDownEdit::SetText(const QString& text) {
    lineEdit()->setText(text);
}

int UpDownEdit::Position() const {
    bool ok = false;
    const int value = Text().trimmed().toInt(&ok, 10);
    // A typed " 250 " in 1..100 reads as 100 and leaves the stored fallback unchanged.
    return ok ? std::clamp(value, minimum, maximum) : position;
}

void UpDownEdit::SetPosition(int value) {
    position = std::clamp(value, minimum, maximum);
    SetText(QString::number(position));
}

void UpDownEdit::stepBy(int steps) {
    SetPosition(Position() + steps);
    selectAll();
}

QAbstractSpinBox::StepEnabled UpDownEdit::stepEnabled() const {
    if (!UpDownVisible() || !isEnabled() || isReadOnly())
        return StepNone;
    const int value = Position();
    StepEnabled enabled = StepNone;
    if (value < maximum)
        enabled |= StepUpEnabled;
    if (value > minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

QValidator::State UpDownEdit::validate(QString& text, int& /*pos*/) const {
    if (text.size() > maxChars)
        return QValidator::Invalid;
    if (input == Input::Any)
        return QValidator::Acceptable;
    // Empty text passes, and under SignedDigits so does a lone "-", which Position then reads
    // through the fallback.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool digit = c >= u'0' && c <= u'9';
        if (!digit && !(input == Input::SignedDigits && c == u'-' && i == 0))
            return QValidator::Invalid;
    }
    return QValidator::Acceptable;
}

QSize UpDownEdit::sizeHint() const {
    QSize size = QAbstractSpinBox::sizeHint();
    size.setWidth(size.width() + fontMetrics().horizontalAdvance(QString(maxChars + 1, u'0')));
    return size;
}
