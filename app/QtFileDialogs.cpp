/*
 * Implements the file dialogs with a modal QFileDialog built for each call. The shared filter
 * syntax goes through ToQtFilters and is then split back into the list that setNameFilters takes.
 */
#include "app/QtFileDialogs.h"

#include <QFileDialog>

std::optional<std::string> QtFileDialogs::ChooseOpenFile(QWidget* owner, const QString& filter) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(ToQtFilters(filter).split(QStringLiteral(";;")));
    // A rejected dialog or an empty selection gives nothing; otherwise the first selected path is
    // returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> QtFileDialogs::ChooseSaveFile(QWidget* owner, const QString& filter,
                                                         const QString& defaultExtension,
                                                         const std::string& initialPath) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(ToQtFilters(filter).split(QStringLiteral(";;")));
    // Qt wants the suffix without its dot: ".atx2" becomes "atx2", which Qt appends to a name
    // typed without a suffix.
    dialog.setDefaultSuffix(defaultExtension.startsWith(QLatin1Char('.')) ? defaultExtension.mid(1)
                                                                          : defaultExtension);
    // An empty initial path leaves the dialog's default directory and file name as they are.
    if (!initialPath.empty())
        dialog.selectFile(QString::fromStdString(initialPath));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}
