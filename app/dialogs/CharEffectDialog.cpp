/*
 * Shows one check box per row of EffectTable and a solid-or-dotted underline list. Both start from
 * a format record whose mask tells which effects are uniform over the selection. The two script
 * boxes clear each other when the user checks one. accept rebuilds the record so its mask covers
 * every effect row and the underline type and nothing else.
 */
#include "app/dialogs/CharEffectDialog.h"

#include "app/dialogs/DialogParts.h"
#include "app/dialogs/FormatTables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace richtext;

namespace {

constexpr const char16_t* kEffectTexts[kEffectCount] = {
    u"太字(&B)",         u"斜体(&I)",   u"下線(&U)",   u"取り消し線(&K)",
    u"すべて大文字(&A)", u"下付き(&R)", u"上付き(&P)",
};
constexpr int kSubscriptRow = 5;
constexpr int kSuperscriptRow = 6;
constexpr int kDottedIndex = 1;

} // namespace

CharEffectDialog::CharEffectDialog(const CharFormat& format, QWidget* parent)
    : QDialog(parent), format(format) {
    setWindowTitle(QStringLiteral("文字飾り"));
    setFont(DialogFont());

    auto* effects = new QGridLayout;
    for (int row = 0; row < kEffectCount; ++row) {
        auto* box = new QCheckBox(QString::fromUtf16(kEffectTexts[row]), this);
        box->setObjectName(QString::number(EffectTable[row].control));
        const uint32_t mask = EffectTable[row].mask;
        // A row counts as known only when every bit of its mask is present; a partial mask also
        // shows the third state.
        if ((format.dwMask & mask) == mask) {
            box->setChecked(format.dwEffects & EffectTable[row].effect);
        } else {
            box->setTristate(true); // mixed over the selection
            box->setCheckState(Qt::PartiallyChecked);
        }
        boxes[row] = box;
        // Bold to strikeout on the left, the rest on the right.
        effects->addWidget(box, row < 4 ? row : row - 4, row < 4 ? 0 : 1);
    }
    // clicked fires only on user clicks, not on setCheckState, so unchecking the other box does
    // not call back here.
    connect(boxes[kSubscriptRow], &QCheckBox::clicked, this,
            [this] { OnScriptBoxClicked(kSubscriptRow); });
    connect(boxes[kSuperscriptRow], &QCheckBox::clicked, this,
            [this] { OnScriptBoxClicked(kSuperscriptRow); });

    underlineList = new QComboBox(this);
    underlineList->setObjectName(QStringLiteral("1010"));
    underlineList->addItem(QStringLiteral("実線"));
    underlineList->addItem(QStringLiteral("破線"));
    const bool dotted =
        (format.dwMask & CFM_UNDERLINETYPE) && format.bUnderlineType == CFU_UNDERLINEDOTTED;
    underlineList->setCurrentIndex(dotted ? kDottedIndex : 0);
    auto* underlineLabel = new QLabel(QStringLiteral("下線の種類(&S)："), this);
    underlineLabel->setBuddy(underlineList);
    auto* underline = new QHBoxLayout;
    underline->addWidget(underlineLabel);
    underline->addWidget(underlineList, 1);

    QBoxLayout* buttons = OkCancelButtons(*this, QStringLiteral("決定(&O)"),
                                          QStringLiteral("キャンセル(&C)"), Qt::Horizontal);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(effects);
    layout->addLayout(underline);
    layout->addStretch(1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CharEffectDialog::OnScriptBoxClicked(int row) {
    // Text is either lowered or raised: checking one clears the other.
    if (boxes[row]->checkState() != Qt::Checked)
        return;
    QCheckBox* other = boxes[row == kSubscriptRow ? kSuperscriptRow : kSubscriptRow];
    other->setCheckState(Qt::Unchecked);
}

void CharEffectDialog::accept() {
    // Copying the given record keeps every field the dialog does not show.
    CharFormat result = format;
    // The mask is rebuilt, so any bit the record had for a field outside the dialog is dropped.
    result.dwMask = 0;
    for (int row = 0; row < kEffectCount; ++row) {
        result.dwMask |= EffectTable[row].mask;
        // A box still in the third state counts as unchecked.
        if (boxes[row]->checkState() == Qt::Checked)
            result.dwEffects |= EffectTable[row].effect;
        else
            result.dwEffects &= ~EffectTable[row].effect;
    }
    // The underline type is always written, so a mixed type becomes solid unless dotted is chosen.
    result.dwMask |= CFM_UNDERLINETYPE;
    result.bUnderlineType =
        underlineList->currentIndex() == kDottedIndex ? CFU_UNDERLINEDOTTED : CFU_UNDERLINE;
    // The stored record changes only here, so a cancelled dialog leaves it as given.
    format = result;
    QDialog::accept();
}
