/*
 * Each check returns the message constant for the first rule the input breaks, as a std::string,
 * or nullopt when the input passes; the caller shows the message and stops.
 */
#include "keys/KeyValidation.h"

#include "keys/KeyDerivation.h"

#include <cerrno>
#include <sys/stat.h>

namespace keys {

std::optional<std::string> ValidatePassword(FormatKind kind, bool confirmationRequired,
                                            const std::u16string& password,
                                            const std::u16string& confirmation) {
    if (kind == FormatKind::A && password.empty()) {
        return MessageNoPassword;
    }
    // This runs for every kind, so when confirmation is required two empty fields are equal and
    // pass, unless kind A has already refused them.
    if (confirmationRequired && password != confirmation) {
        return MessagePasswordMismatch;
    }
    return std::nullopt;
}

std::optional<std::string> ValidateKeyFile(const std::string& pathField) {
    std::string path = TrimKeyFilePath(pathField);
    if (path.empty()) {
        return MessageNoKeyFile;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            return MessageKeyFileIsDirectory;
        }
        return std::nullopt;
    }
    // ENOTDIR covers a path that runs through a regular file, such as a/b where a is a file; both
    // cases read as a missing key file.
    if (errno == ENOENT || errno == ENOTDIR) {
        return MessageKeyFileMissing;
    }
    // Anything else (a folder that cannot be searched) surfaces when the file is opened.
    return std::nullopt;
}

std::optional<std::string> ValidateUsbSelection(bool rowSelected) {
    if (!rowSelected) {
        return MessageNoUsbDevice;
    }
    return std::nullopt;
}

} // namespace keys
