/*
 * Builds the format toolbar and keeps its two combo boxes in step with the editor. The constructor
 * fills the name box with sorted font families and the size box with the listed point sizes. It
 * lays out boxes, separators and buttons from one entry table, and wires the box signals to
 * handlers that turn a choice into a masked CharFormat for the owner. OnUpdateCmdUI works the
 * other way on each idle pass: it reads the selection's format from the owner and shows it, unless
 * the user is in a box. Point sizes are multiplied by 20 into yHeight and divided by 20 back.
 */
#include "app/EditToolBar.h"

#include "app/CommandIds.h"
#include "app/CommandTexts.h"
#include "app/FontSubstitutes.h"
#include "app/TriStateToolButton.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>

using namespace richtext;

namespace {

// The toolbar's entries in order; 0 is a separator.
constexpr int kEntries[] = {
    cmd::FontNameBox,
    cmd::FontSizeBox,
    0,
    cmd::Bold,
    cmd::Italic,
    cmd::Underline,
    cmd::Strikeout,
    0,
    cmd::AlignLeft,
    cmd::AlignCenter,
    cmd::AlignRight,
    0,
    cmd::Numbering,
    cmd::Bullets,
    cmd::IndentLess,
    cmd::IndentMore,
    0,
    cmd::TextColor,
    cmd::BackColor,
};

// The size box accepts at most three characters, so typed sizes stop at 999.
constexpr int kMaxSizeChars = 3;

bool BoxInUse(const QComboBox& box) {
    // A box counts as in use while it has focus or its drop-down list is open; following the caret
    // then would overwrite what the user is choosing.
    return box.hasFocus() || (box.view() && box.view()->isVisible());
}

} // namespace

int LeadingInteger(const QString& text) {
    qsizetype i = 0;
    // Parsing stops at the first non-digit: " 12pt" gives 12, while "-" and "abc" give 0.
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<long long>(value * 10 + (text[i].unicode() - u'0'), INT32_MAX);
    return int(negative ? -value : value);
}

QStringList EditToolBar::FontFamilies() {
    QStringList names;
    for (const QString& family : QFontDatabase::families())
        if (!family.startsWith(u'@'))
            names.append(family);
    // The Windows names documents carry are shown with the faces that stand in for them.
    for (const QString& face : AvailableWindowsFaces())
        if (!names.contains(face))
            names.append(face);
    // Names are ordered ignoring case first; names equal but for case fall back to a
    // case-sensitive compare, so their order is fixed.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

EditToolBar::EditToolBar(FormatTarget& target, const std::function<QAction*(int)>& actionFor,
                         QWidget* parent)
    : QToolBar(parent), owner(target), nameBox(new QComboBox(this)), sizeBox(new QComboBox(this)) {
    const QFontMetrics metrics(font());
    const int c = metrics.averageCharWidth();

    nameBox->setEditable(false);
    // Widths are multiples of the average character width of the toolbar's font: 34 characters for
    // names and 8 for sizes.
    nameBox->setFixedWidth(34 * c);
    nameBox->setMaxVisibleItems(16);
    nameBox->setStatusTip(CommandPrompt(cmd::FontNameBox));
    nameBox->addItems(FontFamilies());
    // No family is selected until an idle pass shows the caret's face.
    nameBox->setCurrentIndex(-1);

    sizeBox->setEditable(true);
    // Typed sizes are not added to the list, and with no completer a typed size is not completed
    // from the list.
    sizeBox->setInsertPolicy(QComboBox::NoInsert);
    sizeBox->setCompleter(nullptr);
    sizeBox->lineEdit()->setMaxLength(kMaxSizeChars);
    sizeBox->setFixedWidth(8 * c);
    sizeBox->setMaxVisibleItems(16);
    sizeBox->setStatusTip(CommandPrompt(cmd::FontSizeBox));
    for (int size : kSizes)
        sizeBox->addItem(QString::number(size));
    sizeBox->setCurrentIndex(-1);
    sizeBox->clearEditText();

    // An entry of 0 becomes a separator, and any other command becomes a button for the action the
    // caller gives.
    for (int id : kEntries) {
        if (id == cmd::FontNameBox)
            addWidget(nameBox);
        else if (id == cmd::FontSizeBox)
            addWidget(sizeBox);
        else if (id == 0)
            addSeparator();
        else
            AddCommandButton(*this, actionFor(id));
    }

    connect(nameBox, &QComboBox::activated, this, &EditToolBar::OnNameChosen);
    connect(sizeBox, &QComboBox::activated, this,
            [this](int index) { OnSizeChosen(sizeBox->itemText(index)); });
    // Enter on a typed value that is not in the list; a listed one arrives as activated.
    connect(sizeBox->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        const QString typed = sizeBox->currentText();
        if (sizeBox->findText(typed, Qt::MatchExactly) < 0)
            OnSizeChosen(typed);
    });
}

void EditToolBar::OnNameChosen(int index) {
    // An index of -1 means nothing was chosen. The face name is cut to kFaceNameMax characters,
    // and an empty name is not applied.
    if (index < 0)
        return;
    CharFormat format;
    format.dwMask = CFM_FACE;
    format.szFaceName = nameBox->itemText(index).left(kFaceNameMax);
    if (format.szFaceName.isEmpty())
        return;
    owner.ApplyFormat(format);
}

void EditToolBar::OnSizeChosen(const QString& text) {
    // Only the first three characters count: "14" gives yHeight 280, while "-5" or "ab" give a
    // size of 0 or less and nothing is applied.
    const int size = LeadingInteger(text.left(kMaxSizeChars));
    if (size * 20 <= 0)
        return;
    CharFormat format;
    format.dwMask = CFM_SIZE;
    format.yHeight = size * 20;
    owner.ApplyFormat(format);
}

bool EditToolBar::UserWorksInBoxes() const {
    return BoxInUse(*nameBox) || BoxInUse(*sizeBox);
}

void EditToolBar::OnUpdateCmdUI() {
    if (UserWorksInBoxes())
        return;
    CharFormat format;
    if (!owner.QueryFormat(format))
        return;

    // The face is shown only when both the face and the charset are uniform over the selection;
    // otherwise the box is set to no entry.
    if ((format.dwMask & CFM_FACE) && (format.dwMask & CFM_CHARSET)) {
        if (nameBox->currentText() != format.szFaceName) {
            int found = -1;
            // This is a prefix match that ignores case: the first listed family that begins with
            // the face is selected, and when none does, found stays -1 and the box shows nothing.
            for (int i = 0; i < nameBox->count() && found < 0; ++i)
                if (nameBox->itemText(i).startsWith(format.szFaceName, Qt::CaseInsensitive))
                    found = i;
            nameBox->setCurrentIndex(found);
        }
    } else if (nameBox->currentIndex() != -1) {
        nameBox->setCurrentIndex(-1);
    }

    const int current = FontSize();
    // A yHeight of 240 shows as 12; a mixed size (mask bit clear) or a yHeight below 20 gives 0,
    // which clears the box.
    const int wanted = (format.dwMask & CFM_SIZE) ? format.yHeight / 20 : 0;
    // The sizes are compared as numbers, so a text such as " 12" is left as it is when the wanted
    // size is 12.
    if (current != wanted) {
        if (wanted >= 1) {
            sizeBox->setEditText(QString::number(wanted));
        } else {
            sizeBox->setCurrentIndex(-1);
            sizeBox->clearEditText();
        }
    }

    // This is reached only past the early returns, so the enabled state is not updated while a box
    // is in use or no format is reported.
    const bool enabled = !owner.IsViewOnly();
    nameBox->setEnabled(enabled);
    sizeBox->setEnabled(enabled);
}

QString EditToolBar::FontName() const {
    return nameBox->currentText();
}

int EditToolBar::FontSize() const {
    return LeadingInteger(sizeBox->currentText());
}
