// The password page: the password and, when a new key is being set, its confirmation. Both
// fields are masked and wiped when the page is cleared.
#pragma once

#include "keys/ui/TabPage.h"

class QLabel;
class QLineEdit;

namespace keys {

class TabWord : public TabPage {
    Q_OBJECT
public:
    TabWord();
    ~TabWord() override;

    void InitPage(FormatKind kind, bool confirmationRequired) override;
    void SetFirstFocus() override;
    int GetTemplateId() const override { return 111; }
    QString GetTitle() const override;
    std::optional<QString> Validate(FormatKind kind, bool confirmationRequired) override;
    void DeriveKey(FormatKind kind, DocumentKey& buffer) override;

    // Overwrites what was typed in both fields and empties them. The characters are overwritten
    // in place, so a string that still shares a field's text is wiped with it.
    void ClearFields();

protected:
    void BuildControls(const DialogUnits& units) override;

private:
    QLineEdit* password = nullptr;       // 1034
    QLabel* confirmationLabel = nullptr; // 1036
    QLineEdit* confirmation = nullptr;   // 1035
};

} // namespace keys
