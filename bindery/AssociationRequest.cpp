/*
 * Checks the nine-field parameter text and turns it into an AssociationRequest, or into a message
 * about the first check that fails. SplitParameterText splits the fields and checks the open
 * command's shape during the split. After that come the mode, identifiers, texts, extension,
 * program path and icon field, in that order. The file and type names of the request all derive
 * from vendorId and applicationId, which the identifier check limits to ASCII letters, digits,
 * '.', '-' and '_'.
 */
#include "bindery/AssociationRequest.h"

#include "bindery/ParameterText.h"

#include <array>

namespace {

constexpr std::size_t OpenCommandField = 6;
// The open command's tail after the program path: the document argument.
constexpr std::string_view DocumentArgument = "\" \"%1\"";

bool IsOpenCommand(std::string_view content) {
    // At least one character must lie between the opening quote and the 6-byte tail, so the
    // program path cut out later is never empty: '"/usr/bin/q" "%1"' is 17 bytes, and 17 > 7.
    return content.size() > DocumentArgument.size() + 1 && content.front() == '"' &&
           content.substr(content.size() - DocumentArgument.size()) == DocumentArgument;
}

bool IsIdentifier(std::string_view text) {
    if (text.empty() || text.front() == '.') {
        return false;
    }
    for (char c : text) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '-' || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Well-formed UTF-8 without control characters, so it can go into a desktop entry and XML.
bool IsCleanText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x20 || b0 == 0x7F) {
            return false;
        }
        // The sequence length comes from the lead byte; 0x80 to 0xC1 and 0xF5 and above start no
        // valid sequence.
        std::size_t length = b0 < 0x80                  ? 1
                             : b0 >= 0xC2 && b0 <= 0xDF ? 2
                             : b0 >= 0xE0 && b0 <= 0xEF ? 3
                             : b0 >= 0xF0 && b0 <= 0xF4 ? 4
                                                        : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        // Keeps the payload bits of the lead byte: for C3 A9 that is 0x03, then (0x03 << 6) | 0x29
        // = 0xE9.
        char32_t cp = length == 1 ? b0 : b0 & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        constexpr std::array<char32_t, 5> minimum{0, 0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), values past U+10FFFF,
        // surrogates, and the C1 controls U+0080 to U+009F.
        if (cp < minimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ||
            (cp >= 0x80 && cp < 0xA0)) {
            return false;
        }
        i += length;
    }
    return true;
}

AssociationRequestParse Problem(std::string problem) {
    return AssociationRequestParse{std::nullopt, std::move(problem)};
}

} // namespace

std::string AssociationRequest::MimeType() const {
    std::string type = "application/x-";
    for (char c : applicationId) {
        type += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return type;
}

std::string AssociationRequest::DesktopFileName() const {
    return applicationId + ".desktop";
}

std::string AssociationRequest::MimePackageFileName() const {
    return vendorId + "-" + applicationId + ".xml";
}

std::string AssociationRequest::TypeIconName() const {
    std::string name = MimeType();
    // MimeType always starts with "application/x-", so find never returns npos here.
    name[name.find('/')] = '-';
    return name;
}

AssociationRequestParse ParseAssociationRequest(std::string_view text) {
    auto fields = SplitParameterText(text, [](std::size_t index, std::string_view content) {
        return index != OpenCommandField || IsOpenCommand(content);
    });
    if (!fields) {
        return Problem("the parameter text does not hold the nine fields");
    }
    const auto& f = *fields;
    AssociationRequest request;
    if (f[0] != "0" && f[0] != "1") {
        return Problem("mode must be 0 (register) or 1 (remove): " + f[0]);
    }
    request.registering = f[0] == "0";
    if (!IsIdentifier(f[1]) || !IsIdentifier(f[2])) {
        return Problem("vendor and application identifiers may hold only letters, digits, "
                       "'.', '-' and '_'");
    }
    request.vendorId = f[1];
    request.applicationId = f[2];
    // These are displayName, description and typeName; the message numbers fields from 1.
    for (std::size_t i : {3u, 4u, 7u}) {
        if (f[i].empty() || !IsCleanText(f[i])) {
            return Problem("field " + std::to_string(i + 1) +
                           " must be non-empty UTF-8 text without control characters");
        }
    }
    request.displayName = f[3];
    request.description = f[4];
    request.typeName = f[7];
    // One leading dot with an identifier after it: ".atx2" passes, while ".tar.gz" and "." fail.
    if (f[5].size() < 2 || f[5][0] != '.' || f[5].find('.', 1) != std::string::npos ||
        !IsIdentifier(f[5].substr(1))) {
        return Problem("the extension must look like .atx2: " + f[5]);
    }
    request.extension = f[5];

    std::string_view command = f[OpenCommandField];
    // Drops the opening quote and the 6-byte tail: from '"/usr/bin/q" "%1"' (17 bytes), the
    // substring from 1 of length 10 is "/usr/bin/q".
    request.programPath =
        std::string(command.substr(1, command.size() - 1 - DocumentArgument.size()));
    if (request.programPath[0] != '/' || !IsCleanText(request.programPath)) {
        return Problem("the program path must be absolute UTF-8 without control characters");
    }

    const std::string& icon = f[8];
    // The last comma separates the index, so earlier commas stay in the path: "/opt/q/icon,0"
    // gives "/opt/q/icon", while "icon," and "icon,a" fail.
    std::size_t comma = icon.rfind(',');
    if (comma == std::string::npos || comma + 1 == icon.size() ||
        icon.find_first_not_of("0123456789", comma + 1) != std::string::npos) {
        return Problem("the icon field must end in ,<index>: " + icon);
    }
    request.iconPath = icon.substr(0, comma);
    return AssociationRequestParse{std::move(request), std::string()};
}
