/*
 * The key-file page holds only a path field and a browse button, and it sets nothing up per kind.
 * Validate and DeriveKey both read the field through PathBytes, so the check and the digest see
 * the same bytes.
 */
#include "keys/ui/TabFile.h"

#include "keys/KeyDerivation.h"
#include "keys/KeyValidation.h"
#include "keys/ui/DialogUnits.h"
#include "keys/ui/KeyDialogPrompts.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace keys {

TabFile::TabFile(KeyDialogPrompts& prompts) : prompts(prompts) {}

TabFile::~TabFile() = default;

QString TabFile::GetTitle() const {
    return QStringLiteral("ファイル");
}

void TabFile::BuildControls(const DialogUnits& units) {
    path = new QLineEdit(this);
    path->setObjectName(QStringLiteral("1051"));
    // Files dropped anywhere on the dialog follow the dialog's rule, here too.
    path->setAcceptDrops(false);
    path->setGeometry(units.Rect(7, 21, 159, 12));
    browse = new QPushButton(QStringLiteral("参照"), this);
    browse->setObjectName(QStringLiteral("1052"));
    browse->setGeometry(units.Rect(167, 21, 24, 12));
    connect(browse, &QPushButton::clicked, this, &TabFile::OnBrowse);
}

void TabFile::InitPage(FormatKind, bool) {}

void TabFile::SetFirstFocus() {
    path->setFocus();
}

std::optional<QString> TabFile::Validate(FormatKind, bool) {
    std::optional<std::string> message = ValidateKeyFile(PathBytes());
    if (!message)
        return std::nullopt;
    return QString::fromStdString(*message);
}

void TabFile::DeriveKey(FormatKind, DocumentKey& buffer) {
    buffer = DigestKeyFile(PathBytes());
}

void TabFile::SetPath(const QString& text) {
    path->setText(text);
}

void TabFile::OnBrowse() {
    // A cancelled dialog leaves the field as it was; the filter is shown without its pattern
    // details.
    if (std::optional<QString> chosen =
            prompts.ChooseOpenFile(window(), QString::fromUtf16(KeyFileFilter)))
        path->setText(*chosen);
}

std::string TabFile::PathBytes() const {
    // QFile::encodeName gives the path in the local file-system encoding, which is the form stat
    // takes.
    return QFile::encodeName(path->text()).toStdString();
}

} // namespace keys
