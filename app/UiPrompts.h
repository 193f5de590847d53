// The modal questions of the window and its commands (message boxes, colour and font dialogs, own
// dialogs), reached only through this interface so tests answer them without a modal loop.
#pragma once

#include "richtext/CharFormat.h"

#include <QString>
#include <optional>

class QDialog;
class QWidget;

enum class PromptIcon { None, Information, Warning, Stop, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

// What the font dialog starts from and what it gives back, in the editor's units. An attribute
// that is not the same over the selection starts unselected: an empty face, a height of 0.
struct FontChoice {
    QString face;
    uint8_t pitchAndFamily = 0;
    int32_t heightTwips = 0;
    // Bold and italic are offered only when both are the same over the selection.
    bool styleOffered = true;
    bool bold = false;
    bool italic = false;
    // Underline, strikeout and colour are offered only when all three are.
    bool effectsOffered = true;
    bool underline = false;
    bool strikeout = false;
    richtext::ColorRef color = 0;
    bool autoColor = true;
    bool charSetKnown = true;
    uint8_t charSet = richtext::DEFAULT_CHARSET;
};

class UiPrompts {
public:
    virtual ~UiPrompts() = default;

    // A message box; owner may be null (a box of its own on the screen).
    virtual PromptAnswer MessageBox(QWidget* owner, const QString& text, const QString& caption,
                                    PromptIcon icon, PromptButtons buttons) = 0;

    // The colour dialog started at initial; nothing when cancelled.
    virtual std::optional<richtext::ColorRef> ChooseColor(QWidget* owner,
                                                          richtext::ColorRef initial) = 0;

    // The font dialog for screen fonts; nothing when cancelled.
    virtual std::optional<FontChoice> ChooseFont(QWidget* owner, const FontChoice& initial) = 0;

    // Runs one of the program's own modal dialogs; the dialog's result code (QDialog::Accepted
    // or Rejected).
    virtual int RunDialog(QDialog& dialog) = 0;
};
