// Answers the key dialog's prompts from a script, without a modal loop: every message is
// recorded, every open-file request takes the next scripted answer.
#pragma once

#include "keys/ui/KeyDialogPrompts.h"

#include <deque>
#include <gtest/gtest.h>
#include <vector>

namespace qvxtest {

struct ShownMessage {
    QWidget* owner;
    QString text;
    QString caption;
    QMessageBox::Icon icon;
};

struct OpenFileRequest {
    QWidget* owner;
    QString filter;
};

class ScriptedKeyDialogPrompts : public keys::KeyDialogPrompts {
public:
    void ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                     QMessageBox::Icon icon) override {
        messages.push_back({owner, text, caption, icon});
    }

    std::optional<QString> ChooseOpenFile(QWidget* owner, const QString& filter) override {
        openFileRequests.push_back({owner, filter});
        if (openFileAnswers.empty()) {
            ADD_FAILURE() << "open-file dialog shown without a scripted answer";
            return std::nullopt;
        }
        const bool chosen = openFileAnswers.front().has_value();
        const QString path = openFileAnswers.front().value_or(QString());
        openFileAnswers.pop_front();
        if (!chosen)
            return std::nullopt;
        return path;
    }

    // The texts of the messages shown so far.
    std::vector<QString> Texts() const {
        std::vector<QString> texts;
        for (const ShownMessage& m : messages)
            texts.push_back(m.text);
        return texts;
    }

    std::vector<ShownMessage> messages;
    std::deque<std::optional<QString>> openFileAnswers; // nothing: the user cancels
    std::vector<OpenFileRequest> openFileRequests;
};

} // namespace qvxtest
