/*
 * Builds the desktop entry as text, escaping each value for the key-file format. The Exec program
 * is first quoted under the command-line rules and then key-file escaped, in that order.
 */
#include "bindery/DesktopEntryText.h"

std::string EscapeKeyFileValue(std::string_view text) {
    std::string escaped;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case ' ':
            // Only a leading space needs \s; later spaces stay as they are, so " a b" becomes "\sa
            // b".
            escaped += i == 0 ? "\\s" : " ";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string QuoteExecArgument(std::string_view argument) {
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
        // '%' is doubled after it is copied, so "50%" inside the quotes becomes "50%%".
        if (c == '%') {
            quoted += '%';
        }
    }
    quoted += '"';
    // Escaping last doubles the backslashes added above: /q$ becomes "/q\$" and then "/q\\$".
    return EscapeKeyFileValue(quoted);
}

std::string DesktopEntryText(const AssociationRequest& request, const std::string& icon) {
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Version=1.4\n";
    text += "Name=" + EscapeKeyFileValue(request.displayName) + "\n";
    text += "Comment=" + EscapeKeyFileValue(request.description) + "\n";
    // %f: the program opens one document per start, as its command line takes one path.
    text += "Exec=" + QuoteExecArgument(request.programPath) + " %f\n";
    text += "Icon=" + EscapeKeyFileValue(icon) + "\n";
    text += "MimeType=" + request.MimeType() + ";\n";
    text += "Terminal=false\n"
            "Categories=Utility;TextEditor;\n";
    return text;
}
