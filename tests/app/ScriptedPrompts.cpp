/*
 * Implements the scripted prompts: each call first records what it was asked into the public
 * vectors, then answers from the matching script. Message boxes fall back to Ok when their queue
 * is empty. An unscripted colour, font or program dialog adds a non-fatal test failure and still
 * returns, giving nothing or dialogResult.
 */
#include "tests/app/ScriptedPrompts.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace apptest {

PromptAnswer ScriptedPrompts::MessageBox(QWidget* owner, const QString& text,
                                         const QString& caption, PromptIcon icon,
                                         PromptButtons buttons) {
    // Only whether an owner was passed is kept, so a test can tell a box shown before any window
    // exists from one shown over a window.
    boxes.push_back({text, caption, icon, buttons, owner != nullptr});
    if (answers.empty())
        return PromptAnswer::Ok;
    const PromptAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<richtext::ColorRef> ScriptedPrompts::ChooseColor(QWidget*,
                                                               richtext::ColorRef initial) {
    colorStarts.push_back(initial);
    if (colorAnswers.empty()) {
        // ADD_FAILURE does not end the test, so the call still returns nothing, the same answer as
        // a cancelled dialog.
        ADD_FAILURE() << "unscripted colour dialog";
        return std::nullopt;
    }
    const std::optional<richtext::ColorRef> answer = colorAnswers.front();
    colorAnswers.pop_front();
    return answer;
}

std::optional<FontChoice> ScriptedPrompts::ChooseFont(QWidget*, const FontChoice& initial) {
    fontStarts.push_back(initial);
    if (!fontAnswer) {
        ADD_FAILURE() << "unscripted font dialog";
        return std::nullopt;
    }
    // The answer is built from the start value, so one function can answer several font dialogs
    // differently.
    return fontAnswer(initial);
}

int ScriptedPrompts::RunDialog(QDialog& dialog) {
    ++dialogsRun;
    if (!inspectDialog)
        ADD_FAILURE() << "unscripted dialog " << dialog.windowTitle().toStdString();
    else
        inspectDialog(dialog);
    // dialogResult is returned whether or not an inspector ran, so an unscripted dialog still ends
    // with a result.
    return dialogResult;
}

} // namespace apptest
