/*
 * Shows a paragraph record in points and, on OK, writes the values back in twentieths of a point.
 * The constructor turns each field of the record into a field position; a field whose mask bit is
 * missing starts at 0. accept multiplies back by 20 and sets the mask bit of every field shown.
 * OnLineSpacingChanged keeps the value field in step with the chosen line spacing rule; it is
 * called once while opening and again on each change of the list.
 */
#include "app/dialogs/ParagraphDialog.h"

#include "app/dialogs/DialogParts.h"
#include "app/dialogs/FormatTables.h"
#include "app/dialogs/UpDownEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>

using namespace richtext;

namespace {

constexpr int kIndentMin = -1000;
constexpr int kIndentMax = 1000;
constexpr int kIndentChars = 4;
constexpr int kSpacingMax = 1000;
constexpr int kSpacingChars = 3;
constexpr int kLineValueMax = 1000;
constexpr int kLineValueChars = 4;

// The number a text starts with, read as the C library reads a decimal number: leading blanks,
// a sign, digits with a decimal point and an exponent; 0 when it starts with none.
double LeadingDecimal(const QString& text) {
    // Compiled once; for example, " 1.5x" gives 1.5 and "abc" gives 0. Reading with the C locale
    // keeps '.' as the decimal point whatever the user's locale is.
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?))"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? QLocale::c().toDouble(match.captured(1)) : 0.0;
}

int IndexInAlignmentTable(uint16_t alignment) {
    // Only the three alignments are searched; the end marker is never matched.
    for (int i = 0; i < kAlignmentCount; ++i)
        if (AlignmentTable[i] == alignment)
            return i;
    return 0; // justified and unknown alignments show as left
}

QLabel* PointLabel(QWidget* parent) {
    return new QLabel(QStringLiteral("pt"), parent);
}

} // namespace

ParagraphDialog::ParagraphDialog(const ParaFormat& format, QWidget* parent)
    : QDialog(parent), format(format) {
    setWindowTitle(QStringLiteral("段落設定"));
    setFont(DialogFont());

    const auto makeField = [this](const char* name, int min, int max, int chars,
                                  UpDownEdit::Input input) {
        auto* edit = new UpDownEdit(min, max, chars, input, this);
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    // Indents take a sign and range from -1000 to 1000 in four characters; the spacing fields take
    // digits only, from 0 to 1000.
    left = makeField("1011", kIndentMin, kIndentMax, kIndentChars, UpDownEdit::Input::SignedDigits);
    right =
        makeField("1013", kIndentMin, kIndentMax, kIndentChars, UpDownEdit::Input::SignedDigits);
    firstLine =
        makeField("1015", kIndentMin, kIndentMax, kIndentChars, UpDownEdit::Input::SignedDigits);
    before = makeField("1022", 0, kSpacingMax, kSpacingChars, UpDownEdit::Input::Digits);
    after = makeField("1024", 0, kSpacingMax, kSpacingChars, UpDownEdit::Input::Digits);
    lineValue = makeField("1019", 0, kLineValueMax, kLineValueChars, UpDownEdit::Input::Digits);

    alignmentList = new QComboBox(this);
    alignmentList->setObjectName(QStringLiteral("1017"));
    alignmentList->addItems(
        {QStringLiteral("左揃え"), QStringLiteral("中央揃え"), QStringLiteral("右揃え")});
    lineSpacingList = new QComboBox(this);
    lineSpacingList->setObjectName(QStringLiteral("1018"));
    lineSpacingList->addItems({QStringLiteral("1行"), QStringLiteral("1.5行"),
                               QStringLiteral("2行"), QStringLiteral("最小値"),
                               QStringLiteral("固定値"), QStringLiteral("倍率")});
    lineUnit = PointLabel(this);
    lineUnit->setObjectName(QStringLiteral("1021"));

    const auto addRow = [this](QGridLayout* grid, int row, const QString& text, QWidget* field,
                               QWidget* unit) {
        auto* label = new QLabel(text, this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        if (unit)
            grid->addWidget(unit, row, 2);
    };

    auto* indentBox = new QGroupBox(QStringLiteral("インデント"), this);
    auto* indentGrid = new QGridLayout(indentBox);
    addRow(indentGrid, 0, QStringLiteral("左(&L)："), left, PointLabel(this));
    addRow(indentGrid, 1, QStringLiteral("右(&R)："), right, PointLabel(this));
    addRow(indentGrid, 2, QStringLiteral("最初の行(&F)："), firstLine, PointLabel(this));
    indentGrid->setColumnStretch(3, 1);

    auto* spacingBox = new QGroupBox(QStringLiteral("間隔"), this);
    auto* spacingGrid = new QGridLayout(spacingBox);
    addRow(spacingGrid, 0, QStringLiteral("段落前(&B)："), before, PointLabel(this));
    addRow(spacingGrid, 1, QStringLiteral("段落後(&A)："), after, PointLabel(this));
    spacingGrid->setRowStretch(2, 1);
    spacingGrid->setColumnStretch(3, 1);

    auto* listsGrid = new QGridLayout;
    addRow(listsGrid, 0, QStringLiteral("配置(&G)："), alignmentList, nullptr);
    addRow(listsGrid, 1, QStringLiteral("行間(&S)："), lineSpacingList, nullptr);
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(lineValue);
    valueRow->addWidget(lineUnit);
    valueRow->addStretch(1);
    listsGrid->addLayout(valueRow, 1, 2);
    listsGrid->setColumnStretch(3, 1);

    QBoxLayout* buttons = OkCancelButtons(*this, QStringLiteral("決定(&O)"),
                                          QStringLiteral("キャンセル(&C)"), Qt::Vertical);

    auto* fields = new QVBoxLayout;
    fields->addWidget(indentBox);
    fields->addLayout(listsGrid);
    auto* top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addWidget(spacingBox);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Opening: every division by 20 truncates towards zero, as integer division does.
    const uint32_t mask = format.dwMask;
    alignmentList->setCurrentIndex((mask & PFM_ALIGNMENT) ? IndexInAlignmentTable(format.wAlignment)
                                                          : 0);
    // "左" is where the second and later lines begin, "最初の行" how far the first line
    // stands to the right of them.
    if (mask & PFM_OFFSET) {
        // Worked example: dxOffset -200 with dxStartIndent 400 shows a first line of 10 and a left
        // indent of (400 - 200) / 20 = 10.
        firstLine->SetPosition(-format.dxOffset / 20);
        left->SetPosition((mask & PFM_STARTINDENT) ? (format.dxStartIndent + format.dxOffset) / 20
                                                   : 0);
    } else {
        // Without the offset, both fields start at 0, because the left indent needs both values.
        firstLine->SetPosition(0);
        left->SetPosition(0);
    }
    // Truncation towards zero: for example, 30 shows as 1 and -30 as -1.
    right->SetPosition((mask & PFM_RIGHTINDENT) ? format.dxRightIndent / 20 : 0);
    before->SetPosition((mask & PFM_SPACEBEFORE) ? format.dySpaceBefore / 20 : 0);
    after->SetPosition((mask & PFM_SPACEAFTER) ? format.dySpaceAfter / 20 : 0);

    const int rule = (mask & PFM_LINESPACING) ? format.bLineSpacingRule : kLineSingle;
    // This relies on the list order matching the rule values; rules beyond kLineMultiple show as
    // the first item.
    lineSpacingList->setCurrentIndex(rule <= kLineMultiple ? rule : 0);
    // At-least and exactly show whole points; the multiple shows two decimals, so 30 becomes
    // "1.50". Other rules leave the field as it was built.
    if (rule == kLineAtLeast || rule == kLineExactly)
        lineValue->SetPosition(format.dyLineSpacing / 20);
    else if (rule == kLineMultiple)
        lineValue->SetText(QString::asprintf("%.2f", format.dyLineSpacing / 20.0));
    // The index was set above before the connection was made, so the matching field state is
    // applied here directly.
    OnLineSpacingChanged(lineSpacingList->currentIndex());
    connect(lineSpacingList, &QComboBox::currentIndexChanged, this,
            &ParagraphDialog::OnLineSpacingChanged);
}

void ParagraphDialog::OnLineSpacingChanged(int index) {
    // -1 means no item is current; the field is left unchanged.
    if (index < 0)
        return;
    // The three valued rules come last in the list, so one comparison finds them.
    const bool valued = index >= kLineAtLeast;
    const bool points = index == kLineAtLeast || index == kLineExactly;
    lineValue->setEnabled(valued);
    // The multiple takes a decimal point, the point values digits only.
    lineValue->SetInput(points ? UpDownEdit::Input::Digits : UpDownEdit::Input::Any);
    lineValue->SetUpDownVisible(points);
    lineUnit->setVisible(points);
}

void ParagraphDialog::accept() {
    ParaFormat result = format;
    // The copy keeps the fields the dialog does not show, but the mask is rebuilt so that only the
    // fields shown are applied.
    result.dwMask = PFM_ALIGNMENT;
    // max turns an index of -1 into the first alignment.
    result.wAlignment = AlignmentTable[std::max(alignmentList->currentIndex(), 0)];

    const int l = left->Position();
    const int r = right->Position();
    const int f = firstLine->Position();
    // Inverse of opening: a left indent of 10 and a first line of 10 give dxStartIndent 400 and
    // dxOffset -200.
    result.dxRightIndent = r * 20;
    result.dxOffset = -f * 20;
    result.dxStartIndent = (l + f) * 20;
    result.dwMask |=
        PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_SPACEBEFORE | PFM_SPACEAFTER;
    result.dySpaceBefore = before->Position() * 20;
    result.dySpaceAfter = after->Position() * 20;

    result.dwMask |= PFM_LINESPACING;
    // An index of -1 is treated as rule 0.
    const int rule = std::max(lineSpacingList->currentIndex(), 0);
    result.bLineSpacingRule = uint8_t(rule);
    // For the multiple, "1.5" gives 1.5 * 20 + 0.5 = 30.5, which converts to 30.
    if (rule == kLineAtLeast || rule == kLineExactly)
        result.dyLineSpacing = lineValue->Position() * 20;
    else if (rule == kLineMultiple)
        // An exponent can make the four characters huge; keep the conversion defined.
        result.dyLineSpacing = int32_t(
            std::clamp(LeadingDecimal(lineValue->Text()) * 20 + 0.5, -2147483648.0, 2147483647.0));
    // Single, one and a half and double keep the spacing value the selection had.

    format = result;
    // format is set before the dialog closes, so a caller reading Format() after exec gets the
    // result.
    QDialog::accept();
}
