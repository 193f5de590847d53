// The window fixture with scripted keys and file dialogs, keys made from names, and the
// helpers the document tests share.
#pragma once

#include "tests/app/ScriptedFileDialogs.h"
#include "tests/app/WindowFixture.h"
#include "tests/keys_ui/ScriptedKeyProvider.h"

#include <string>

namespace apptest {

class DocumentFixture : public WindowFixture {
protected:
    // A distinct key for each name, as the key dialog would give one digest per password.
    static keys::DocumentKey KeyOf(const std::string& name) {
        keys::DocumentKey key;
        for (size_t i = 0; i < keys::DocumentKey::Size; ++i)
            key.Data()[i] = static_cast<uint8_t>(name[i % name.size()] * 31 + i);
        return key;
    }
    QString Text() const { return Editor().toPlainText(); }
    // The message boxes shown so far, by text.
    std::vector<QString> BoxTexts() const {
        std::vector<QString> texts;
        for (const ShownBox& box : prompts.boxes)
            texts.push_back(box.text);
        return texts;
    }

    qvxtest::ScriptedKeyProvider keyProvider;
    ScriptedFileDialogs fileDialogs;
};

} // namespace apptest
