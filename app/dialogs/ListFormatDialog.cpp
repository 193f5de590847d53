/*
 * Shows seven radio buttons, one for each numbering value from 0 to 6, in two columns, and writes
 * the chosen value into its copy of the paragraph record on OK. Each button's id in the button
 * group equals its numbering value. Opening therefore checks the button whose id is the record's
 * numbering, and accept reads checkedId back as the new value.
 */
#include "app/dialogs/ListFormatDialog.h"

#include "app/dialogs/DialogParts.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace richtext;

namespace {

// Button texts by numbering value; the label's closing parenthesis is the editor's default style.
constexpr const char16_t* kChoiceTexts[] = {
    u"なし",
    u"箇条書き",
    u"0), 1), 2), … [数字]",
    u"a), b), c), … [アルファベット(小)]",
    u"A), B), C), …  [アルファベット(大)]",
    u"i), ii), iii), … [ローマ数字(小)]",
    u"I), II), III), … [ローマ数字(大)]",
};
// Must match the number of entries in kChoiceTexts, which the loop indexes.
constexpr int kChoiceCount = 7;
// The buttons are named 1026 to 1032 in the order of their values.
constexpr int kFirstControl = 1026;
constexpr int kLeftColumnCount = 3;

} // namespace

ListFormatDialog::ListFormatDialog(const ParaFormat& format, QWidget* parent)
    : QDialog(parent), format(format) {
    setWindowTitle(QStringLiteral("箇条書き"));
    setFont(DialogFont());

    choices = new QButtonGroup(this);
    auto* grid = new QGridLayout;
    for (int n = 0; n < kChoiceCount; ++n) {
        auto* button = new QRadioButton(QString::fromUtf16(kChoiceTexts[n]), this);
        button->setObjectName(QString::number(kFirstControl + n));
        choices->addButton(button, n);
        const bool leftColumn = n < kLeftColumnCount;
        // Values 0 to 2 fill rows 0 to 2 of column 0, and values 3 to 6 fill rows 0 to 3 of column
        // 1; for example, value 4 goes to row 1, column 1.
        grid->addWidget(button, leftColumn ? n : n - kLeftColumnCount, leftColumn ? 0 : 1);
    }
    grid->setHorizontalSpacing(24);
    // Without PFM_NUMBERING the numbering is mixed and the PFN_NONE button is checked; button()
    // returns null for a value that has no button, which leaves all of them unchecked.
    const int numbering = (format.dwMask & PFM_NUMBERING) ? format.wNumbering : PFN_NONE;
    if (QAbstractButton* button = choices->button(numbering))
        button->setChecked(true);

    QBoxLayout* buttons =
        OkCancelButtons(*this, QStringLiteral("OK"), QStringLiteral("キャンセル"), Qt::Horizontal);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ListFormatDialog::accept() {
    // Only the numbering is applied; the record's other fields stay as given.
    format.dwMask = PFM_NUMBERING;
    // checkedId is -1 when no button is checked, which becomes 0.
    format.wNumbering = uint16_t(std::max(choices->checkedId(), 0));
    QDialog::accept();
}
