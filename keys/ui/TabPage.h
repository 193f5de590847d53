// One page of the key dialog: a panel on one tab that takes one kind of key input, checks it and
// derives the DocumentKey from it. Enter and Escape inside a page act as the dialog's OK and
// Cancel.
#pragma once

#include "keys/DocumentKey.h"
#include "keys/FormatKind.h"

#include <QString>
#include <QWidget>
#include <optional>

namespace keys {

class DialogUnits;

class TabPage : public QWidget {
    Q_OBJECT
public:
    TabPage();
    ~TabPage() override;

    // Builds the page's controls from its template; from then on the page window exists.
    void Create();
    bool HasWindow() const { return created; }

    // Called once after the page window was created and placed; an orlo::Error drops the page.
    virtual void InitPage(FormatKind kind, bool confirmationRequired) = 0;
    // Puts the keyboard focus on the page's main control.
    virtual void SetFirstFocus() = 0;
    // The number of the page's template.
    virtual int GetTemplateId() const = 0;
    // The text of the page's tab.
    virtual QString GetTitle() const = 0;
    // The message to show when the input is not acceptable, nothing when it is.
    virtual std::optional<QString> Validate(FormatKind kind, bool confirmationRequired) = 0;
    // Writes the key into buffer, which is left as it was when this throws.
    virtual void DeriveKey(FormatKind kind, DocumentKey& buffer) = 0;

signals:
    void OkRequested();
    void CancelRequested();

protected:
    // The template: the page's controls, placed in dialog units.
    virtual void BuildControls(const DialogUnits& units) = 0;

    void keyPressEvent(QKeyEvent* event) override;

private:
    bool created = false;
};

} // namespace keys
