// The parameter text handed to the association tool: nine fields, separated by single spaces,
// that describe the program as the handler of its document type.
#pragma once

#include <string>

inline constexpr const char* AssociationVendorId = "quillvex.example";
inline constexpr const char* AssociationApplicationId = "QuillvexDX";
inline constexpr const char* AssociationDisplayName = "QuillvexDX";
inline constexpr const char* AssociationDescription = "テキストを暗号化して保存します。";
inline constexpr const char* AssociationExtension = ".atx2";
inline constexpr const char* AssociationTypeName = "暗号テキストDX ドキュメント";

// Mode "0" to register, "1" to remove, then vendor, application identifier, display name,
// description, extension, the open command '"<exe>" "%1"' in apostrophes, the type name in
// double quotes, and "<exe>,1" (Linux has no short path form, so the full path with any
// spaces it holds). No trailing space.
std::string BuildAssociationParameters(bool registering, const std::string& executablePath);

// The same for the running executable; FileError 6 when its path cannot be found.
std::string BuildAssociationParameters(bool registering);
