// The open and save file dialogs of the file commands, reached only through this interface so
// tests answer them; filters are written as the classic "text|patterns|...||" pairs.
#pragma once

#include <QString>
#include <optional>
#include <string>

class QWidget;

class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // An existing file, without read-only check box; nothing when cancelled.
    virtual std::optional<std::string> ChooseOpenFile(QWidget* owner, const QString& filter) = 0;

    // A file to write, asking before an existing one is replaced; defaultExtension (".atx2") is
    // added to a name typed without one. initialPath may be empty. Nothing when cancelled.
    virtual std::optional<std::string> ChooseSaveFile(QWidget* owner, const QString& filter,
                                                      const QString& defaultExtension,
                                                      const std::string& initialPath) = 0;

    // "text|*.a;*.b|全てのファイル(*.*)|*.*||" as Qt name filters: "text (*.a *.b)", and "*.*"
    // as "*", since on this platform a file name need not contain a dot.
    static QString ToQtFilters(const QString& filter);
};
