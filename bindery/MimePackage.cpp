/*
 * Builds the shared-mime-info XML for the document type: EscapeXml makes each value fit inside
 * attribute or text content, and MimePackageText wraps the MIME type, type name and extension glob
 * in one fixed document.
 */
#include "bindery/MimePackage.h"

// Goes byte by byte, so multi-byte UTF-8 passes through untouched; "a<b" becomes "a&lt;b".
std::string EscapeXml(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&apos;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string MimePackageText(const AssociationRequest& request) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info "
                       "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    text += "  <mime-type type=\"" + EscapeXml(request.MimeType()) + "\">\n";
    text += "    <comment>" + EscapeXml(request.typeName) + "</comment>\n";
    // The star is put before the escaped extension as it stands, so ".abc" yields "*.abc".
    text += "    <glob pattern=\"*" + EscapeXml(request.extension) + "\"/>\n";
    text += "  </mime-type>\n"
            "</mime-info>\n";
    return text;
}
