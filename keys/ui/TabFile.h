// The key-file page: the path of a file whose first mebibyte is the key, typed, browsed for or
// dropped on the dialog.
#pragma once

#include "keys/ui/TabPage.h"

class QLineEdit;
class QPushButton;

namespace keys {

class KeyDialogPrompts;

class TabFile : public TabPage {
    Q_OBJECT
public:
    explicit TabFile(KeyDialogPrompts& prompts);
    ~TabFile() override;

    void InitPage(FormatKind kind, bool confirmationRequired) override;
    void SetFirstFocus() override;
    int GetTemplateId() const override { return 112; }
    QString GetTitle() const override;
    std::optional<QString> Validate(FormatKind kind, bool confirmationRequired) override;
    void DeriveKey(FormatKind kind, DocumentKey& buffer) override;

    // Writes a path into the key-file field (a dropped file).
    void SetPath(const QString& path);

protected:
    void BuildControls(const DialogUnits& units) override;

private:
    void OnBrowse();
    std::string PathBytes() const;

    KeyDialogPrompts& prompts;
    QLineEdit* path = nullptr;     // 1051
    QPushButton* browse = nullptr; // 1052
};

// The filter of the key-file browse dialog: every file.
inline constexpr const char16_t* KeyFileFilter = u"全てのファイル(*.*) (*)";

} // namespace keys
