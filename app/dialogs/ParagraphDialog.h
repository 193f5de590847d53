// The paragraph dialog (108, "段落設定"): indents, alignment, line spacing and the spacing
// before and after the selected paragraphs, shown in points.
#pragma once

#include "richtext/ParaFormat.h"

#include <QDialog>

class QComboBox;
class QLabel;
class UpDownEdit;

class ParagraphDialog : public QDialog {
    Q_OBJECT
public:
    // format: the record of the selected paragraphs; what is mixed over them starts at 0.
    explicit ParagraphDialog(const richtext::ParaFormat& format, QWidget* parent = nullptr);

    // The record as given until OK; after OK it carries every field the dialog shows.
    const richtext::ParaFormat& Format() const { return format; }

    void accept() override;

private:
    void OnLineSpacingChanged(int index);

    richtext::ParaFormat format;
    UpDownEdit* left = nullptr;
    UpDownEdit* right = nullptr;
    UpDownEdit* firstLine = nullptr;
    UpDownEdit* before = nullptr;
    UpDownEdit* after = nullptr;
    QComboBox* alignmentList = nullptr;
    QComboBox* lineSpacingList = nullptr;
    UpDownEdit* lineValue = nullptr;
    QLabel* lineUnit = nullptr;
};
