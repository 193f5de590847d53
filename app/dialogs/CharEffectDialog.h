// The effects dialog (107, "文字飾り"): the seven character effects and the underline type of
// the selection; OK writes all of them to the whole selection.
#pragma once

#include "richtext/CharFormat.h"

#include <QDialog>

class QCheckBox;
class QComboBox;

class CharEffectDialog : public QDialog {
    Q_OBJECT
public:
    // format: the selection's record; a mask bit left out shows its box in the third state.
    explicit CharEffectDialog(const richtext::CharFormat& format, QWidget* parent = nullptr);

    // The record as given until OK; after OK it carries the seven effects and the underline type.
    const richtext::CharFormat& Format() const { return format; }

    void accept() override;

private:
    void OnScriptBoxClicked(int row);

    richtext::CharFormat format;
    QCheckBox* boxes[7] = {}; // one per effect row, in the table's order
    QComboBox* underlineList = nullptr;
};
