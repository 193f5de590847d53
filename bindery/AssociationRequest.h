// What the parameter text asks of the association tool, checked and taken apart, with the
// names of the files that registration makes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct AssociationRequest {
    bool registering = true;   // field 1: "0" registers, "1" removes
    std::string vendorId;      // "quillvex.example"
    std::string applicationId; // "QuillvexDX"
    std::string displayName;
    std::string description;
    std::string extension;   // ".atx2"
    std::string programPath; // from the open command '"<program>" "%1"'
    std::string typeName;    // "暗号テキストDX ドキュメント"
    std::string iconPath;    // field 9 without its ",<index>"

    // "application/x-quillvexdx": the MIME type made for the extension.
    std::string MimeType() const;
    // "QuillvexDX.desktop"
    std::string DesktopFileName() const;
    // "quillvex.example-QuillvexDX.xml", vendor first as shared-mime-info asks.
    std::string MimePackageFileName() const;
    // "application-x-quillvexdx": the icon-theme name of the type's icon.
    std::string TypeIconName() const;
};

struct AssociationRequestParse {
    std::optional<AssociationRequest> request;
    std::string problem; // what is wrong with the text
};

// Splits and checks the text: identifiers of letters, digits, '.', '-' and '_' (no leading
// dot), texts in UTF-8 without control characters, an extension like ".atx2", an absolute
// program path in the open command, and a last field ending in ",<digits>".
AssociationRequestParse ParseAssociationRequest(std::string_view text);
