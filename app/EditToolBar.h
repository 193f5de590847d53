// The format toolbar: font-name and font-size boxes before the formatting buttons; the boxes apply
// a format to the selection and, while idle, follow the caret, both through the owner.
#pragma once

#include "richtext/CharFormat.h"

#include <QToolBar>
#include <functional>

class QAction;
class QComboBox;

// What the toolbar asks of its owner, the main window.
class FormatTarget {
public:
    virtual ~FormatTarget() = default;
    // Applies the masked attributes to the selection and gives the focus back to the editor.
    virtual void ApplyFormat(const richtext::CharFormat& format) = 0;
    // Fills the format of the selection; false when there is none to report.
    virtual bool QueryFormat(richtext::CharFormat& format) = 0;
    virtual bool IsViewOnly() const = 0;
};

class EditToolBar : public QToolBar {
public:
    // The sizes of the size box's list, in points.
    static constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

    // Builds the boxes and the buttons in their order; actionFor gives the action of a command.
    EditToolBar(FormatTarget& owner, const std::function<QAction*(int)>& actionFor,
                QWidget* parent);

    // The idle pass: follows the caret unless the user works in a box; enables the boxes.
    void OnUpdateCmdUI();

    // The face shown in the name box, or empty.
    QString FontName() const;
    // The number the size box's text starts with; 0 when it starts with none.
    int FontSize() const;

    QComboBox& NameBox() const { return *nameBox; }
    QComboBox& SizeBox() const { return *sizeBox; }

    // The families the name box lists, sorted, without the vertical-writing variants.
    static QStringList FontFamilies();

private:
    void OnNameChosen(int index);
    void OnSizeChosen(const QString& text);
    bool UserWorksInBoxes() const;

    FormatTarget& owner;
    QComboBox* nameBox;
    QComboBox* sizeBox;
};

// The integer a text starts with, as the C library reads it: leading blanks, an optional sign,
// digits; 0 when there are none.
int LeadingInteger(const QString& text);
