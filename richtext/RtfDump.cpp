/*
 * Renders a RichDocument as JSON by appending to a string, and connects the RTF reader to that
 * output. RtfDump reads the bytes into a scratch QTextDocument, extracts the editor's view of it
 * and dumps that view. RtfRoundTrip reads the bytes the same way and writes them back with
 * RtfWriter. Both give nothing when the reader refuses the bytes. The dump shows only paragraph
 * layout, the numbering kind, and each run's face, height, effects and colours.
 */
#include "richtext/RtfDump.h"

#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QTextDocument>
#include <cstdio>

namespace richtext {

namespace {

void JsonString(std::string& out, const QString& text) {
    // Escaping works on UTF-8 bytes. Every byte of a multibyte sequence is 0x80 or above, so those
    // bytes pass through unchanged.
    const QByteArray utf8 = text.toUtf8();
    out += '"';
    for (char c : utf8) {
        // char may be signed. Testing c < 0x20 would also catch bytes 0x80 and above, so the
        // unsigned copy is tested instead.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (u < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
                out += buffer;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

std::string Colour(bool isAuto, ColorRef c) {
    if (isAuto)
        return "\"auto\"";
    char buffer[16];
    // The low byte is written first. For example, 0x0000FF gives "#ff0000" and 0xFF0000 gives
    // "#0000ff".
    std::snprintf(buffer, sizeof buffer, "\"#%02x%02x%02x\"", c & 0xFF, (c >> 8) & 0xFF,
                  (c >> 16) & 0xFF);
    return buffer;
}

const char* Bool(uint32_t effects, uint32_t bit) {
    return (effects & bit) ? "true" : "false";
}

// A field ends with ", " by default, so the caller can write the next key straight after it.
void Field(std::string& out, const char* name, long long value, bool comma = true) {
    out += '"';
    out += name;
    out += "\": ";
    out += std::to_string(value);
    if (comma)
        out += ", ";
}

void Run(std::string& out, const RichRun& run) {
    const CharFormat& f = run.format;
    out += "    {\"text\": ";
    JsonString(out, run.text);
    out += ", \"face\": ";
    JsonString(out, f.szFaceName);
    out += ", ";
    Field(out, "height", f.yHeight);
    out += "\"bold\": ";
    out += Bool(f.dwEffects, CFE_BOLD);
    out += ", \"italic\": ";
    out += Bool(f.dwEffects, CFE_ITALIC);
    out += ", ";
    // The underline type is reported only while the underline effect is set, and 0 otherwise.
    Field(out, "underline", (f.dwEffects & CFE_UNDERLINE) ? f.bUnderlineType : 0);
    out += "\"strikeout\": ";
    out += Bool(f.dwEffects, CFE_STRIKEOUT);
    out += ", \"allcaps\": ";
    out += Bool(f.dwEffects, CFE_ALLCAPS);
    out += ", \"subscript\": ";
    out += Bool(f.dwEffects, CFE_SUBSCRIPT);
    out += ", \"superscript\": ";
    out += Bool(f.dwEffects, CFE_SUPERSCRIPT);
    out += ", \"color\": ";
    out += Colour(f.dwEffects & CFE_AUTOCOLOR, f.crTextColor);
    out += ", \"backColor\": ";
    out += Colour(f.dwEffects & CFE_AUTOBACKCOLOR, f.crBackColor);
    out += "}";
}

} // namespace

std::string DumpJson(const RichDocument& doc) {
    std::string out = "{\"paragraphs\": [\n";
    for (size_t i = 0; i < doc.paragraphs.size(); ++i) {
        const RichParagraph& p = doc.paragraphs[i];
        const ParaFormat& f = p.format;
        out += "  {";
        Field(out, "alignment", f.wAlignment);
        Field(out, "startIndent", f.dxStartIndent);
        Field(out, "rightIndent", f.dxRightIndent);
        Field(out, "offset", f.dxOffset);
        Field(out, "spaceBefore", f.dySpaceBefore);
        Field(out, "spaceAfter", f.dySpaceAfter);
        Field(out, "lineSpacingRule", f.bLineSpacingRule);
        Field(out, "lineSpacing", f.dyLineSpacing);
        Field(out, "numbering", f.wNumbering);
        out += "\"runs\": [";
        for (size_t r = 0; r < p.runs.size(); ++r) {
            // The first run is preceded by a newline and every later run by a comma and a newline.
            // Two runs give "[\n{...},\n{...}".
            out += r ? ",\n" : "\n";
            Run(out, p.runs[r]);
        }
        // With no runs the array closes on the same line as "[]}".
        out += p.runs.empty() ? "]}" : "\n  ]}";
        // Every paragraph except the last is followed by a comma.
        out += i + 1 < doc.paragraphs.size() ? ",\n" : "\n";
    }
    out += "]}\n";
    return out;
}

std::optional<std::string> RtfDump(const QByteArray& rtf) {
    QTextDocument doc;
    if (!RtfReader::Read(rtf, doc))
        return std::nullopt;
    return DumpJson(RichDocument::Extract(doc));
}

std::optional<QByteArray> RtfRoundTrip(const QByteArray& rtf) {
    QTextDocument doc;
    if (!RtfReader::Read(rtf, doc))
        return std::nullopt;
    return RtfWriter::Write(doc);
}

} // namespace richtext
