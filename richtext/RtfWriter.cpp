/*
 * Turns a RichDocument into RTF bytes in two passes. Writer::Run first collects every font and
 * colour the text uses into ordered tables and writes the header from them. It then writes each
 * paragraph: paragraph words after \pard only when the format differs from the previous
 * paragraph's, character words only for attributes that differ from the last written state, then
 * the escaped text. All bytes go through Output, an 8 KiB chunk flushed into one QByteArray, while
 * the delimit flag records whether literal text must be spaced from a control word. CollectTables
 * must run before anything is written, since FontIndex and ColourIndex look entries up with at().
 */
#include "richtext/RtfWriter.h"

#include "richtext/CodePage.h"
#include "richtext/ListNumbering.h"

#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace richtext {

namespace {

// One font table entry; two formats with the same face, character set and pitch-and-family share
// it, whatever their size or effects.
struct FontKey {
    QString face;
    uint8_t charSet;
    uint8_t pitchAndFamily;
    // Lexicographic order over the three fields, so FontKey can key a std::map.
    bool operator<(const FontKey& o) const {
        return std::tie(face, charSet, pitchAndFamily) <
               std::tie(o.face, o.charSet, o.pitchAndFamily);
    }
};

FontKey KeyOf(const CharFormat& f) {
    return {f.szFaceName, f.bCharSet, f.bPitchAndFamily};
}

// A character format as RTF can carry it: heights and offsets in whole half-points.
struct Written {
    int font = -1; // -1: not written yet, so the first run names everything
    int halfPoints = -1;
    uint32_t effects = 0; // bold, italic, strikeout, all caps, protected, sub, super
    int underline = 0;
    int offsetHalfPoints = 0;
    int colour = 0; // index in the colour table, 0 = auto
    int backColour = 0;
};

// Parallel to kToggleWords: index i pairs a flag with its control word. Subscript and superscript
// are left out because CharWords writes them as one three-way setting.
constexpr uint32_t kToggles[] = {CFE_BOLD, CFE_ITALIC, CFE_STRIKEOUT, CFE_ALLCAPS, CFE_PROTECTED};
constexpr const char* kToggleWords[] = {"\\b", "\\i", "\\strike", "\\caps", "\\protect"};

// Twips to half-points, rounding halves away from zero: 215 gives (215 + 5) / 10 = 22, 214 gives
// 21, and -215 gives (-215 - 5) / 10 = -22, since integer division truncates toward zero.
int HalfPoints(int32_t twips) {
    const int n = twips >= 0 ? (twips + 5) / 10 : (twips - 5) / 10;
    return n;
}

// Appends through a small buffer into one QByteArray, so the document is never copied whole.
class Output {
public:
    void Reserve(qsizetype size) { bytes.reserve(size); }
    // Flushes only when the chunk is full, so single characters cost no QByteArray append.
    void operator+=(char c) {
        if (used == sizeof chunk)
            Flush();
        chunk[used++] = c;
    }
    void operator+=(const char* text) { append(text, std::strlen(text)); }
    // Flushing before the direct append keeps the order: buffered bytes always land in bytes
    // before a block too large for the chunk.
    void append(const char* data, size_t size) {
        if (used + size > sizeof chunk)
            Flush();
        if (size > sizeof chunk) {
            bytes.append(data, qsizetype(size));
            return;
        }
        std::memcpy(chunk + used, data, size);
        used += size;
    }
    // Moves the bytes out, so Take must be the last call on this Output.
    QByteArray Take() {
        Flush();
        return std::move(bytes);
    }

private:
    void Flush() {
        bytes.append(chunk, qsizetype(used));
        used = 0;
    }
    QByteArray bytes;
    char chunk[8192];
    size_t used = 0;
};

class Writer {
public:
    // Holds a reference only: doc must outlive the Writer, and Run keeps pointers into its
    // paragraphs.
    explicit Writer(const RichDocument& d) : doc(d) {}
    QByteArray Run();

private:
    void CollectTables();
    // at() throws std::out_of_range for a format CollectTables never saw, so every format asked
    // for must come from the runs, the mark formats of empty paragraphs or the Symbol font.
    int FontIndex(const CharFormat& f) const { return fonts.at(KeyOf(f)); }
    // Only non-auto colours are collected; CharWords asks for an index only when the matching auto
    // flag is clear.
    int ColourIndex(ColorRef c) const { return colours.at(c); }
    void Header();
    void Paragraph(const RichParagraph& p, bool newFormat, int itemIndex);
    void ParagraphWords(const ParaFormat& p, const RichParagraph& para);
    void NumberLabel(const ParaFormat& p, const RichParagraph& para, int itemIndex,
                     bool withDescription);
    void CharWords(const CharFormat& f);
    // Sets delimit so that literal text written next is separated by a space and not read as part
    // of the word.
    void Word(const char* word) {
        out += word;
        delimit = true;
    }
    // Digits in the text that follows could still be read as part of the number, so delimit is
    // set: \fs24 followed by the text 5 must become \fs24 5, not \fs245.
    void Word(const char* word, long long n) {
        out += word;
        Number(n);
        delimit = true;
    }
    // For group braces, delimiters and text that already starts with a backslash or brace; clears
    // delimit since none of it needs a separating space.
    void Raw(const char* text) {
        out += text;
        delimit = false;
    }
    void Text(const QString& text, const CharFormat& f);
    // Writes one character as it is, after a space when a control word came last: \b then x gives
    // \b x. The caller escapes backslash and braces first.
    void Literal(char c) {
        if (delimit)
            out += ' ';
        out += c;
        delimit = false;
    }
    // Escapes a byte as \'hh with lowercase digits, e.g. 0x7F as \'7f; the escape ends itself, so
    // delimit is cleared.
    void Hex(uint8_t b) {
        static const char kDigits[] = "0123456789abcdef";
        const char escape[4] = {'\\', '\'', kDigits[b >> 4], kDigits[b & 0xF]};
        out.append(escape, 4);
        delimit = false;
    }
    // 24 chars hold any long long, which needs at most 20 with its sign. Leaves delimit to the
    // caller.
    void Number(long long n) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        out.append(digits, size_t(end - digits));
    }
    void Unicode(char16_t unit) {
        // The fallback follows the number directly, as the control writes it: \u12354?
        out += "\\u";
        Number(unit >= 0x8000 ? int(unit) - 0x10000 : int(unit));
        out += '?';
        delimit = false;
    }
    void EncodedChar(char32_t ch, int codePage);

    const RichDocument& doc;
    Output out;
    bool delimit = false; // a control word was written last: literal text needs a space first
    // Font index by key; fontOrder holds the keys in index order, which is the order of the font
    // table.
    std::map<FontKey, int> fonts;
    std::vector<FontKey> fontOrder;
    // Font table index of the Symbol font, or -1 when no paragraph is bulleted.
    int symbolFont = -1;
    // Colour table index by colour, starting at 1 because entry 0 of the table is auto;
    // colourOrder holds them in table order.
    std::map<ColorRef, int> colours;
    std::vector<ColorRef> colourOrder;
    // Looked up by code page in EncodedChar to encode characters.
    CodePageSet codePages;
    // The character format last written, compared against each run in CharWords; it carries across
    // paragraphs.
    Written state;
};

QByteArray Writer::Run() {
    // Counts the UTF-16 units of all runs to size the buffer once; the estimate only reserves, and
    // the output still grows past it.
    qsizetype text = 0;
    for (const RichParagraph& p : doc.paragraphs)
        for (const RichRun& r : p.runs)
            text += r.text.size();
    out.Reserve(text * 6 + qsizetype(doc.paragraphs.size()) * 16 + 4096); // Japanese: 8 a char
    CollectTables();
    Header();
    const ParaFormat* previous = nullptr;
    // Position of the paragraph within consecutive paragraphs of the same numbering: it counts up
    // while the kind and numbering stay equal and resets to 0 otherwise.
    int itemIndex = 0;
    for (const RichParagraph& p : doc.paragraphs) {
        // The first paragraph always writes its paragraph words; later ones only when their
        // attributes differ, since otherwise they keep the previous \pard settings.
        const bool newFormat = !previous || !previous->SameAttributes(p.format);
        if (p.format.wNumbering != PFN_NONE && previous && previous->SameNumbering(p.format) &&
            previous->wNumbering == p.format.wNumbering)
            ++itemIndex;
        else
            itemIndex = 0;
        Paragraph(p, newFormat, itemIndex);
        // Points into doc.paragraphs, which Run never changes, so it stays valid for the next
        // iteration.
        previous = &p.format;
    }
    // Closes the group opened by {\rtf1 in Header.
    Raw("}\r\n");
    return out.Take();
}

// Indices follow first appearance, so font 0, which \deff0 names, is the first font met in the
// paragraphs.
void Writer::CollectTables() {
    auto addFont = [this](const CharFormat& f) {
        const FontKey key = KeyOf(f);
        if (fonts.count(key))
            return;
        fonts[key] = int(fontOrder.size());
        fontOrder.push_back(key);
    };
    auto addColour = [this](ColorRef c) {
        if (colours.count(c))
            return;
        colours[c] = int(colourOrder.size()) + 1; // entry 0 is "auto"
        colourOrder.push_back(c);
    };
    auto addChars = [&](const CharFormat& f) {
        addFont(f);
        if (!(f.dwEffects & CFE_AUTOCOLOR))
            addColour(f.crTextColor);
        if (!(f.dwEffects & CFE_AUTOBACKCOLOR))
            addColour(f.crBackColor);
    };
    bool bullets = false;
    for (const RichParagraph& p : doc.paragraphs) {
        for (const RichRun& r : p.runs)
            addChars(r.format);
        // Paragraph writes the mark format of an empty paragraph, so it needs table entries too.
        if (p.runs.empty())
            addChars(p.markFormat);
        bullets = bullets || p.format.wNumbering == PFN_BULLET;
    }
    // A document with no paragraphs still gets one font, since \deff0 names entry 0.
    if (fontOrder.empty())
        addFont(CharFormat::Plain(QString(), 200));
    // The Symbol font is added after all text fonts and only when some paragraph is bulleted; a
    // run already using the same key shares its entry.
    if (bullets) {
        CharFormat symbol;
        symbol.szFaceName = QStringLiteral("Symbol");
        symbol.bCharSet = SYMBOL_CHARSET;
        addFont(symbol);
        symbolFont = FontIndex(symbol);
    }
}

void Writer::Header() {
    Raw("{\\rtf1\\ansi");
    Word("\\ansicpg", RtfWriter::kDocumentCodePage);
    Word("\\deff0");
    Raw("{\\fonttbl");
    // Indexed by bits 4 to 6 of pitchAndFamily; eight entries cover every value of those three
    // bits.
    static const char* kFamilies[] = {"\\fnil",    "\\froman", "\\fswiss", "\\fmodern",
                                      "\\fscript", "\\fdecor", "\\fnil",   "\\fnil"};
    for (size_t i = 0; i < fontOrder.size(); ++i) {
        const FontKey& f = fontOrder[i];
        Raw("{");
        Word("\\f", long(i));
        Word(kFamilies[(f.pitchAndFamily >> 4) & 7]);
        // The low two bits are written as \fprq only when not zero.
        if (f.pitchAndFamily & 3)
            Word("\\fprq", f.pitchAndFamily & 3);
        Word("\\fcharset", f.charSet);
        // The name goes through Text with the font's own character set, so a non-ASCII face is
        // encoded in that font's code page; ';' is removed because it ends the entry.
        CharFormat face;
        face.szFaceName = f.face;
        face.bCharSet = f.charSet;
        QString name = f.face;
        name.remove(QLatin1Char(';'));
        Text(name, face);
        Raw(";}");
    }
    // The empty entry before the first ';' is index 0, auto.
    Raw("}\r\n{\\colortbl ;");
    for (ColorRef c : colourOrder) {
        // Red is the low byte: 0x00FF8000 gives \red0\green128\blue255.
        Word("\\red", c & 0xFF);
        Word("\\green", (c >> 8) & 0xFF);
        Word("\\blue", (c >> 16) & 0xFF);
        Raw(";");
    }
    Raw("}\r\n{\\*\\generator Quillvex DX;}");
    Word("\\viewkind4");
    Word("\\uc1");
    Raw(" \r\n");
}

// \pard resets the paragraph properties, so with an unchanged format nothing is written and the
// paragraph keeps the previous one's.
void Writer::Paragraph(const RichParagraph& p, bool newFormat, int itemIndex) {
    if (newFormat) {
        Word("\\pard");
        ParagraphWords(p.format, p);
    }
    // A numbered paragraph always needs its own visible label with its itemIndex, even when its
    // format words are not repeated.
    if (!newFormat && p.format.wNumbering != PFN_NONE)
        NumberLabel(p.format, p, itemIndex, false); // a new format writes it with its words
    for (const RichRun& r : p.runs) {
        CharWords(r.format);
        Text(r.text, r.format);
    }
    if (p.runs.empty())
        CharWords(p.markFormat); // an empty paragraph keeps the format of its end
    Word("\\par");
    Raw("\r\n");
}

// Writes only values that differ from what \pard resets to: left alignment and zero indents or
// spacing write nothing.
void Writer::ParagraphWords(const ParaFormat& p, const RichParagraph& para) {
    if (p.wNumbering != PFN_NONE)
        NumberLabel(p, para, 0, true);
    switch (p.wAlignment) {
    case PFA_CENTER:
        Word("\\qc");
        break;
    case PFA_RIGHT:
        Word("\\qr");
        break;
    case PFA_JUSTIFY:
        Word("\\qj");
        break;
    default:
        break;
    }
    // The first line starts at li + fi, the later lines at li.
    const long long fi = -(long long)p.dxOffset;
    // dxStartIndent 720 and dxOffset 360 give \fi-360 and \li1080: the first line at 720, the rest
    // at 1080.
    const long long li = (long long)p.dxStartIndent + p.dxOffset;
    if (fi != 0)
        Word("\\fi", fi);
    if (li != 0)
        Word("\\li", li);
    if (p.dxRightIndent != 0)
        Word("\\ri", p.dxRightIndent);
    if (p.dySpaceBefore != 0)
        Word("\\sb", p.dySpaceBefore);
    if (p.dySpaceAfter != 0)
        Word("\\sa", p.dySpaceAfter);
    // One and a half and double are fixed values with \slmult1; at least writes dyLineSpacing
    // positive and exactly writes it negative, both with \slmult0. The rules that read
    // dyLineSpacing write nothing when it is not positive.
    switch (p.bLineSpacingRule) {
    case kLineOneAndHalf:
        Word("\\sl", -360);
        Word("\\slmult", 1);
        break;
    case kLineDouble:
        Word("\\sl", -480);
        Word("\\slmult", 1);
        break;
    case kLineAtLeast:
        if (p.dyLineSpacing > 0) {
            Word("\\sl", p.dyLineSpacing);
            Word("\\slmult", 0);
        }
        break;
    case kLineExactly:
        if (p.dyLineSpacing > 0) {
            Word("\\sl", -(long long)p.dyLineSpacing);
            Word("\\slmult", 0);
        }
        break;
    case kLineMultiple:
        // dyLineSpacing 30 gives \sl360 with \slmult1.
        if (p.dyLineSpacing > 0) {
            Word("\\sl", (long long)p.dyLineSpacing * 12); // dyLineSpacing/20 lines of 240
            Word("\\slmult", 1);
        }
        break;
    default:
        break;
    }
}

// {\pntext ...} shows the label to readers that know no numbering; {\*\pn ...} describes it.
void Writer::NumberLabel(const ParaFormat& p, const RichParagraph& para, int itemIndex,
                         bool withDescription) {
    // Bullets use the Symbol font; numbers use the font of the first run, or of the paragraph mark
    // when the paragraph is empty.
    const bool bullet = p.wNumbering == PFN_BULLET;
    const int font =
        bullet ? symbolFont
               : (para.runs.empty() ? FontIndex(para.markFormat) : FontIndex(para.runs[0].format));
    Raw("{");
    Word("\\pntext");
    Word("\\f", font);
    if (bullet) {
        // The same byte is the label here and in \pntxtb below.
        Hex(0xB7);
    } else {
        // The label comes from the free function for this format and itemIndex; each unit is
        // written as its low byte through Literal.
        for (QChar c : richtext::NumberLabel(p, itemIndex))
            Literal(char(c.unicode()));
    }
    Word("\\tab");
    Raw("}");
    // Without the description only the label is written; the \pn group follows only together with
    // new paragraph words.
    if (!withDescription)
        return;
    Raw("{\\*");
    Word("\\pn");
    if (bullet) {
        Word("\\pnlvlblt");
        Word("\\pnf", font);
        Word("\\pnindent", 0);
        Raw("{");
        Word("\\pntxtb");
        Hex(0xB7);
        Raw("}}");
        return;
    }
    // Indexed by wNumbering; values above PFN_UCROMAN take PFN_ARABIC's word.
    static const char* kTypes[] = {"",          "",         "\\pndec", "\\pnlcltr",
                                   "\\pnucltr", "\\pnlcrm", "\\pnucrm"};
    Word("\\pnlvlbody");
    Word("\\pnf", font);
    Word("\\pnindent", 0);
    Word("\\pnstart", p.wNumberingStart);
    Word(kTypes[p.wNumbering <= PFN_UCROMAN ? p.wNumbering : PFN_ARABIC]);
    // The text around the number: parentheses on both sides, a period after, nothing for plain,
    // and a closing parenthesis after for any other style.
    switch (p.wNumberingStyle) {
    case PFNS_PARENS:
        Raw("{");
        Word("\\pntxtb");
        Literal('(');
        Raw("}{");
        Word("\\pntxta");
        Literal(')');
        Raw("}");
        break;
    case PFNS_PERIOD:
        Raw("{");
        Word("\\pntxta");
        Literal('.');
        Raw("}");
        break;
    case PFNS_PLAIN:
        break;
    default:
        Raw("{");
        Word("\\pntxta");
        Literal(')');
        Raw("}");
        break;
    }
    Raw("}");
}

// Builds the Written form of f, writes a word only for each field that differs from state, then
// makes it the new state, so a run in the previous run's format writes no words at all.
void Writer::CharWords(const CharFormat& f) {
    Written w;
    w.font = FontIndex(f);
    w.halfPoints = HalfPoints(f.yHeight);
    // Heights that round below one half-point are written as 1: yHeight 4 gives (4 + 5) / 10 = 0,
    // then 1.
    if (w.halfPoints < 1)
        w.halfPoints = 1;
    w.effects = f.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_STRIKEOUT | CFE_ALLCAPS | CFE_PROTECTED |
                               CFE_SUBSCRIPT | CFE_SUPERSCRIPT);
    // With both set, superscript wins, since \super and \sub are written as one setting.
    if (w.effects & CFE_SUPERSCRIPT)
        w.effects &= ~CFE_SUBSCRIPT;
    // Dotted underline is kept; any other underline type is written as a plain underline.
    w.underline =
        (f.dwEffects & CFE_UNDERLINE)
            ? (f.bUnderlineType == CFU_UNDERLINEDOTTED ? CFU_UNDERLINEDOTTED : CFU_UNDERLINE)
            : CFU_UNDERLINENONE;
    w.offsetHalfPoints = HalfPoints(f.yOffset);
    w.colour = (f.dwEffects & CFE_AUTOCOLOR) ? 0 : ColourIndex(f.crTextColor);
    w.backColour = (f.dwEffects & CFE_AUTOBACKCOLOR) ? 0 : ColourIndex(f.crBackColor);

    if (w.font != state.font)
        Word("\\f", w.font);
    if (w.halfPoints != state.halfPoints)
        Word("\\fs", w.halfPoints);
    for (size_t i = 0; i < std::size(kToggles); ++i) {
        const bool on = w.effects & kToggles[i];
        if (on != bool(state.effects & kToggles[i])) {
            if (on)
                Word(kToggleWords[i]);
            else
                Word(kToggleWords[i], 0);
        }
    }
    if (w.underline != state.underline)
        Word(w.underline == CFU_UNDERLINE         ? "\\ul"
             : w.underline == CFU_UNDERLINEDOTTED ? "\\uld"
                                                  : "\\ulnone");
    const uint32_t script = CFE_SUBSCRIPT | CFE_SUPERSCRIPT;
    if ((w.effects & script) != (state.effects & script))
        Word((w.effects & CFE_SUPERSCRIPT) ? "\\super"
             : (w.effects & CFE_SUBSCRIPT) ? "\\sub"
                                           : "\\nosupersub");
    if (w.offsetHalfPoints != state.offsetHalfPoints) {
        if (w.offsetHalfPoints < 0)
            Word("\\dn", -w.offsetHalfPoints);
        else
            Word("\\up", w.offsetHalfPoints);
    }
    if (w.colour != state.colour)
        Word("\\cf", w.colour);
    if (w.backColour != state.backColour)
        Word("\\highlight", w.backColour);
    state = w;
}

void Writer::Text(const QString& text, const CharFormat& f) {
    // Characters are encoded in the code page of the run's character set, with kDocumentCodePage
    // passed as the fallback.
    const int codePage = CodePageForCharSet(f.bCharSet, RtfWriter::kDocumentCodePage);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        // ASCII never goes through the code page: backslash and braces are escaped, tab and 0x0B
        // become words, printable characters are literal, 0x7F is hex, and other control
        // characters, CR and LF among them, are dropped.
        if (u < 0x80) {
            switch (u) {
            case '\\':
            case '{':
            case '}':
                out += '\\';
                out += char(u);
                delimit = false;
                break;
            case 0x09:
                Word("\\tab");
                break;
            case 0x0B:
                Word("\\line");
                break;
            default:
                if (u >= 0x20 && u < 0x7F)
                    Literal(char(u));
                else if (u == 0x7F)
                    Hex(0x7F);
                break; // other controls are no text
            }
            continue;
        }
        // U+2028 is written as a line break like 0x0B.
        if (u == 0x2028) {
            Word("\\line");
            continue;
        }
        char32_t ch = u;
        if (QChar::isHighSurrogate(u) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            ch = QChar::surrogateToUcs4(u, text[i + 1].unicode());
            ++i;
        }
        EncodedChar(ch, codePage);
    }
}

// A character the font's code page holds is written as its bytes, trail bytes included, as the
// Windows control writes it; anything else as \uN? (a pair of them above the BMP).
void Writer::EncodedChar(char32_t ch, int codePage) {
    std::string bytes;
    if (ch < 0xD800 || (ch >= 0xE000 && ch != 0xFFFD)) {
        if (codePages.Get(codePage).Encode(ch, bytes)) {
            for (char b : bytes)
                Hex(uint8_t(b));
            return;
        }
    }
    if (ch >= 0x10000) {
        Unicode(char16_t(0xD800 + ((ch - 0x10000) >> 10)));
        Unicode(char16_t(0xDC00 + ((ch - 0x10000) & 0x3FF)));
    } else {
        Unicode(char16_t(ch));
    }
}

} // namespace

QByteArray RtfWriter::Write(const RichDocument& doc) {
    Writer writer(doc);
    return writer.Run();
}

QByteArray RtfWriter::Write(const QTextDocument& doc) {
    // Extracts a RichDocument first, then takes the same path.
    return Write(RichDocument::Extract(doc));
}

} // namespace richtext
