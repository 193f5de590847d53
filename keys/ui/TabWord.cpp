#include "keys/ui/TabWord.h"

#include "keys/KeyDerivation.h"
#include "keys/KeyValidation.h"
#include "keys/SecretText.h"
#include "keys/ui/DialogUnits.h"
#include "orlo/SecureWipe.h"

#include <QLabel>
#include <QLineEdit>

namespace keys {

namespace {

QLineEdit* PasswordField(QWidget* parent, const char* id, const QRect& place) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(id));
    field->setEchoMode(QLineEdit::Password);
    // A file dropped here is the dialog's business, never password text.
    field->setAcceptDrops(false);
    field->setGeometry(place);
    return field;
}

QLabel* Label(QWidget* parent, const char16_t* text, QLineEdit* buddy, const QRect& place) {
    auto* label = new QLabel(QString::fromUtf16(text), parent);
    label->setBuddy(buddy);
    label->setGeometry(place);
    return label;
}

// The field's text as UTF-16 code units; the caller wipes the copy.
std::u16string TextOf(const QLineEdit* field) {
    const QString text = field->text();
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<size_t>(text.size()));
}

// The field's text shares its buffer with the copy text() returns, so overwriting that buffer
// wipes the field's own characters before they are released.
void WipeField(QLineEdit* field) {
    QString text = field->text();
    if (!text.isEmpty() && text.data_ptr().isMutable()) {
        orlo::SecureWipe(const_cast<QChar*>(text.constData()),
                         static_cast<size_t>(text.size()) * sizeof(QChar));
    }
    // setText, unlike clear, also drops the field's undo history of typed characters.
    field->setText(QString());
}

} // namespace

TabWord::TabWord() = default;

TabWord::~TabWord() {
    ClearFields();
}

QString TabWord::GetTitle() const {
    return QStringLiteral("パスワード");
}

void TabWord::BuildControls(const DialogUnits& units) {
    password = PasswordField(this, "1034", units.Rect(53, 13, 107, 12));
    confirmation = PasswordField(this, "1035", units.Rect(53, 38, 107, 12));
    Label(this, u"パスワード(&P)", password, units.Rect(7, 14, 42, 8));
    confirmationLabel = Label(this, u"確認用(&R)", confirmation, units.Rect(7, 40, 35, 8));
    confirmationLabel->setObjectName(QStringLiteral("1036"));
    setTabOrder(password, confirmation);
}

void TabWord::InitPage(FormatKind, bool confirmationRequired) {
    if (!confirmationRequired) {
        confirmationLabel->hide();
        confirmation->hide();
    }
}

void TabWord::SetFirstFocus() {
    password->setFocus();
}

std::optional<QString> TabWord::Validate(FormatKind kind, bool confirmationRequired) {
    std::u16string typed = TextOf(password);
    // A hidden confirmation field plays no part.
    std::u16string again = confirmationRequired ? TextOf(confirmation) : std::u16string();
    std::optional<std::string> message = ValidatePassword(kind, confirmationRequired, typed, again);
    WipeText(typed);
    WipeText(again);
    if (!message)
        return std::nullopt;
    return QString::fromStdString(*message);
}

void TabWord::DeriveKey(FormatKind kind, DocumentKey& buffer) {
    std::u16string typed = TextOf(password);
    try {
        buffer = DerivePasswordKey(kind, typed);
    } catch (...) {
        WipeText(typed);
        throw;
    }
    WipeText(typed);
}

void TabWord::ClearFields() {
    if (!HasWindow())
        return;
    WipeField(password);
    WipeField(confirmation);
}

} // namespace keys
