// The bullets and numbering dialog (109, "箇条書き"): none, bullets or one of five kinds of
// numbers for the selected paragraphs.
#pragma once

#include "richtext/ParaFormat.h"

#include <QDialog>

class QButtonGroup;

class ListFormatDialog : public QDialog {
    Q_OBJECT
public:
    // format: the record of the selected paragraphs. Mixed numbering selects "なし"; a
    // numbering value without a button (above 6) selects none.
    explicit ListFormatDialog(const richtext::ParaFormat& format, QWidget* parent = nullptr);

    // The record as given until OK; after OK its mask is PFM_NUMBERING alone.
    const richtext::ParaFormat& Format() const { return format; }

    void accept() override;

private:
    richtext::ParaFormat format;
    QButtonGroup* choices = nullptr;
};
