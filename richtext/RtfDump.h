// The functions behind `qvx rtf-dump` and `qvx rtf-roundtrip`: what the editor would hold after
// reading an RTF file, as JSON in the editor's own terms, and the file read and written again.
#pragma once

#include "richtext/RichDocument.h"

#include <QByteArray>
#include <optional>
#include <string>

namespace richtext {

// The message for bytes that are no RTF (the Windows control reads nothing then).
inline constexpr char kNotRtfMessage[] = "RTF 形式のデータではありません。";

// One JSON object: {"paragraphs": [{alignment, indents, spacing, numbering, "runs": [...]}]}.
std::string DumpJson(const RichDocument& doc);

// Reads the RTF into a document as the editor does and describes what it holds; nothing when
// the bytes are no RTF.
std::optional<std::string> RtfDump(const QByteArray& rtf);

// Reads the RTF as the editor does and writes it again; nothing when the bytes are no RTF.
std::optional<QByteArray> RtfRoundTrip(const QByteArray& rtf);

} // namespace richtext
