/*
 * Maps the prompt enums onto QMessageBox icons and buttons and translates the pressed button back
 * into a PromptAnswer. It converts the packed colour values to and from QColor, and FontChoice to
 * and from QFont, for Qt's colour and font dialogs. The colour and font choices give nothing when
 * cancelled.
 */
#include "app/QtUiPrompts.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <cmath>

namespace {

// PromptIcon::None, and any value not listed, falls through to NoIcon.
QMessageBox::Icon BoxIcon(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Stop:
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Ok, and any value not listed, gives a single Ok button.
QMessageBox::StandardButtons BoxButtons(PromptButtons buttons) {
    switch (buttons) {
    case PromptButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// Red is the low byte, then green, then blue: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
QColor ToQColor(richtext::ColorRef c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

PromptAnswer QtUiPrompts::MessageBox(QWidget* owner, const QString& text, const QString& caption,
                                     PromptIcon icon, PromptButtons buttons) {
    QMessageBox box(BoxIcon(icon), caption, text, BoxButtons(buttons), owner);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    default:
        // Closing a box without a Cancel button counts as its only answer.
        return buttons == PromptButtons::YesNoCancel || buttons == PromptButtons::OkCancel
                   ? PromptAnswer::Cancel
                   : PromptAnswer::Ok;
    }
}

std::optional<richtext::ColorRef> QtUiPrompts::ChooseColor(QWidget* owner,
                                                           richtext::ColorRef initial) {
    const QColor chosen = QColorDialog::getColor(ToQColor(initial), owner);
    // An invalid colour is what the dialog returns when cancelled.
    if (!chosen.isValid())
        return std::nullopt;
    return richtext::MakeColorRef(chosen.red(), chosen.green(), chosen.blue());
}

std::optional<FontChoice> QtUiPrompts::ChooseFont(QWidget* owner, const FontChoice& initial) {
    QFont start;
    // An empty face or a height of 0 leaves QFont's default in place, so the dialog starts on its
    // own choice.
    if (!initial.face.isEmpty())
        start.setFamilies({initial.face});
    if (initial.heightTwips > 0)
        start.setPointSizeF(initial.heightTwips / 20.0);
    start.setBold(initial.bold);
    start.setItalic(initial.italic);
    start.setUnderline(initial.underline);
    start.setStrikeOut(initial.strikeout);
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, start, owner);
    if (!ok)
        return std::nullopt;
    // Qt's dialog has no colour and no character set: those stay as they were.
    FontChoice result = initial;
    result.face = font.family();
    // Back to twips, rounded to the nearest: 10.5 pt gives 210.
    result.heightTwips = int32_t(std::lround(font.pointSizeF() * 20));
    // Weights below QFont::Bold, such as DemiBold, count as not bold.
    result.bold = font.weight() >= QFont::Bold;
    result.italic = font.italic();
    result.underline = font.underline();
    result.strikeout = font.strikeOut();
    return result;
}

int QtUiPrompts::RunDialog(QDialog& dialog) {
    return dialog.exec();
}
