/*
 * Reads RTF tokens from RtfLexer into a stack of Group states, one per open brace; each group
 * inherits its parent's state and drops it when it closes. Each group's destination routes words
 * and bytes: to document text, to the font or colour table, to paragraph numbering, or nowhere.
 * Text bytes wait in pending and are decoded in one piece with the group's code page whenever a
 * token, brace or paragraph end intervenes. Runs of equal formatting build the current paragraph,
 * EndParagraph files it, and Run hands all paragraphs to the document.
 */
#include "richtext/RtfParser.h"

#include "richtext/CodePage.h"
#include "richtext/RtfKeywords.h"
#include "richtext/RtfLexer.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace richtext {

namespace {

// Where the content of a group goes. A new group starts with its parent's destination, and
// destination words change it.
enum class Dest : uint8_t {
    Text,       // document text
    Skip,       // ignored with everything inside
    Upr,        // \upr: only its \ud part counts
    FontTable,  // \fonttbl
    ColorTable, // \colortbl
    Pn,         // {\*\pn ...}: numbering of the paragraph
    PnAfter,    // {\pntxta ...}
    PnBefore,   // {\pntxtb ...}
};

constexpr int32_t kTwipsLimit = 31680; // 22 inches: larger indents and spacings are clamped
// 24 half-points; times 10 this gives 240 twips, the 12 pt used by \fs without a usable size and
// by PlainChars.
constexpr int kDefaultHalfPoints = 24;

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) {
    return std::min(std::max(v, lo), hi);
}

// One \fonttbl entry, kept in fonts under its \f number. pitchAndFamily holds the pitch in its low
// four bits and the family in its high four.
struct FontEntry {
    QString name;
    int charSet = -1; // -1: none given
    int codePage = -1;
    uint8_t pitchAndFamily = 0;
};

// Stays auto until a \red, \green or \blue word is seen. Red is the low byte of rgb, green the
// next and blue the third.
struct Colour {
    bool isAuto = true;
    ColorRef rgb = 0;
};

// Indents and line spacing are kept raw in twips; ParagraphFormat converts them only when a
// paragraph ends.
struct ParaState {
    ParaFormat format;
    int32_t li = 0, fi = 0, ri = 0;
    int32_t sl = 0;
    bool slMult = false;
};

// Formatting and routing state. OpenGroup copies the top one and CloseGroup pops it, so anything
// set inside braces ends with them.
struct Group {
    Dest dest = Dest::Text;
    Dest uprOuter = Dest::Text;
    CharFormat chars;
    int font = -1;
    int codePage = 1252;
    // A fresh number from versionCounter each time chars changes. AppendText extends the last run
    // while the number is unchanged.
    uint64_t charVersion = 0;
    ParaState para;
    int uc = 1;
    bool hasText = false; // text was read in this group: it is no destination any more
};

// Single-use reader: construct it over the input, then call Run once.
class Parser {
public:
    explicit Parser(std::string_view input) : lexer(input) {}
    void Run(RichDocument& doc);

private:
    Group& Top() { return stack.back(); }
    void Token(const RtfToken& t);
    void OpenGroup();
    void CloseGroup();
    void ControlWord(const RtfToken& t);
    void TextWord(RtfWord kw, const RtfWordEntry& entry, const RtfToken& t);
    void FontTableWord(RtfWord kw, const RtfToken& t);
    void PnWord(RtfWord kw, const RtfToken& t);
    void Symbol(char c);
    void Bytes(std::string_view bytes);
    void FlushBytes();
    void AppendText(const QString& text);
    void AppendChar(char16_t c) { AppendText(QString(QChar(c))); }
    void UnicodeChar(int32_t n);
    void EndParagraph();
    void FinishFontEntry();
    void SelectFont(Group& g, int number);
    void SetDocumentCodePage(int codePage);
    // Stamps only the top group, and with a number no earlier change has had.
    void CharsChanged() { Top().charVersion = ++versionCounter; }
    CharFormat PlainChars() const;
    ParaFormat ParagraphFormat(const ParaState& p) const;
    ColorRef ColourAt(int index, bool& isAuto) const;

    RtfLexer lexer;
    std::vector<Group> stack;
    int overflow = 0;  // groups open beyond kMaxDepth, skipped
    bool star = false; // \* seen: the next word is an optional destination
    int ucSkip = 0;    // fallback units still to skip after \u
    bool done = false; // the outermost group has closed
    // Set by \ansi, \mac, \pc, \pca and \ansicpg. Used for fonts without charset or \cpg, and for
    // text before any font is selected.
    int ansiCodePage = 1252;
    int defaultFont = 0;
    uint64_t versionCounter = 0;

    // Filled while the font table is read; SelectFont looks numbers up here.
    std::map<int, FontEntry> fonts;
    int fontEntry = -1; // the font table entry being read
    std::string fontBytes;
    QString fontName;
    std::vector<Colour> colours;
    Colour colour;

    ParaFormat pn; // the numbering group being read
    std::string pnBefore, pnAfter;

    CodePageSet codePages;
    std::string pending; // bytes of the current text, decoded together so that pairs join
    int pendingCodePage = 0;

    std::vector<RichParagraph> paragraphs;
    RichParagraph current;
    uint64_t lastRunVersion = 0;
    bool cellTab = false; // a \cell waits for more text before its tab is written
};

// Reads tokens until the root group closes or the input ends. Unclosed groups at the end are
// simply left open.
void Parser::Run(RichDocument& doc) {
    Group root;
    root.chars = PlainChars();
    root.para.format = ParaFormat::Plain();
    root.charVersion = ++versionCounter;
    stack.push_back(root);
    // The first token is not checked; Parse lets only input starting with "{" reach here.
    bool first = true;
    while (!done) {
        const RtfToken t = lexer.Next();
        if (t.kind == RtfToken::End)
            break;
        if (first) { // the opening brace of the document is the root group
            first = false;
            continue;
        }
        Token(t);
    }
    // Bytes still pending at the end of the input would otherwise be lost.
    FlushBytes();
    // Whatever was typed after the last paragraph end is a paragraph of its own; an empty
    // remainder is the end of the document, not an empty paragraph.
    if (!current.runs.empty() || paragraphs.empty())
        EndParagraph();
    doc.paragraphs = std::move(paragraphs);
}

void Parser::Token(const RtfToken& t) {
    if (overflow > 0) {
        if (t.kind == RtfToken::GroupOpen)
            ++overflow;
        else if (t.kind == RtfToken::GroupClose)
            --overflow;
        return;
    }
    switch (t.kind) {
    case RtfToken::GroupOpen:
        // Pending bytes are decoded before the group changes, so they use the code page of the
        // group they were read in.
        FlushBytes();
        OpenGroup();
        return;
    case RtfToken::GroupClose:
        FlushBytes();
        CloseGroup();
        return;
    case RtfToken::Text:
        Bytes(t.word);
        return;
    case RtfToken::HexByte:
        if (ucSkip > 0) {
            --ucSkip;
            return;
        }
        // A one-byte view of t.byte, valid because t outlives the call.
        Bytes(std::string_view(reinterpret_cast<const char*>(&t.byte), 1));
        return;
    case RtfToken::Binary:
        FlushBytes();
        if (ucSkip > 0)
            --ucSkip;
        return; // pictures and objects only
    case RtfToken::Symbol:
        FlushBytes();
        if (ucSkip > 0) {
            --ucSkip;
            return;
        }
        Symbol(t.symbol);
        return;
    case RtfToken::Word:
        FlushBytes();
        if (ucSkip > 0) {
            --ucSkip;
            return;
        }
        ControlWord(t);
        return;
    case RtfToken::End:
        return;
    }
}

void Parser::OpenGroup() {
    ucSkip = 0;
    star = false;
    // The stack includes the root group, so it never holds more than kMaxDepth groups. overflow
    // starts at 1 for this brace, and Token counts it back down.
    if (int(stack.size()) >= RtfParser::kMaxDepth) {
        overflow = 1;
        return;
    }
    stack.push_back(stack.back());
    // Cleared so that a destination word may start the new group even when the parent already has
    // text.
    stack.back().hasText = false;
}

void Parser::CloseGroup() {
    ucSkip = 0;
    star = false;
    // Copied before popping, because the rules below look at the closed group and at its parent.
    const Group closed = std::move(stack.back());
    stack.pop_back();
    if (stack.empty()) {
        done = true;
        // Run leaves its loop on done. Its last EndParagraph then still needs a Top().
        stack.push_back(closed); // keep a state for the last paragraph
        return;
    }
    switch (closed.dest) {
    case Dest::FontTable:
        FinishFontEntry();
        if (Top().dest != Dest::FontTable && Top().dest != Dest::Upr) {
            // The table is complete: the text so far and to come uses its default font.
            for (Group& g : stack)
                SelectFont(g, g.font < 0 ? defaultFont : g.font);
            CharsChanged();
        }
        break;
    case Dest::Pn:
        // Numbering reaches the enclosing paragraph only from a text group, and only after a
        // numbering kind was seen. For example, \pntxtb "(" gives PFNS_PARENS, and \pntxta ")"
        // gives PFNS_PAREN. Bullets are forced to PFNS_PAREN starting at 1.
        if (Top().dest == Dest::Text && pn.wNumbering != PFN_NONE) {
            ParaFormat& p = Top().para.format;
            p.wNumbering = pn.wNumbering;
            p.wNumberingStart = pn.wNumberingStart;
            if (pnBefore.find('(') != std::string::npos)
                p.wNumberingStyle = PFNS_PARENS;
            else if (!pnAfter.empty() && pnAfter[0] == ')')
                p.wNumberingStyle = PFNS_PAREN;
            else if (!pnAfter.empty() && pnAfter[0] == '.')
                p.wNumberingStyle = PFNS_PERIOD;
            else
                p.wNumberingStyle = PFNS_PLAIN;
            if (p.wNumbering == PFN_BULLET) {
                p.wNumberingStyle = PFNS_PAREN;
                p.wNumberingStart = 1;
            }
        }
        break;
    default:
        break;
    }
}

// A \* applies only to the word right after it. A skipped group inherits Skip into its nested
// groups, so nothing inside it counts.
void Parser::ControlWord(const RtfToken& t) {
    const bool optional = star;
    star = false;
    Group& g = Top();
    if (g.dest == Dest::Skip)
        return;
    const RtfWordEntry* entry = LookUpRtfWord(t.word);
    if (!entry) {
        if (optional)
            g.dest = Dest::Skip; // an optional destination we do not know
        return;
    }
    const RtfWord kw = entry->kw;
    if (g.dest == Dest::Upr) {
        if (kw == RtfWord::Ud)
            g.dest = g.uprOuter;
        return;
    }
    // Destinations start groups; one named after text would swallow what follows, so it is
    // ignored there.
    if (g.hasText && kw >= RtfWord::FontTable && kw <= RtfWord::Ud)
        return;
    switch (kw) {
    case RtfWord::SkipDest:
    case RtfWord::FldInst:
        g.dest = Dest::Skip;
        return;
    case RtfWord::FontTable:
        g.dest = Dest::FontTable;
        // No entry is open until the first \f in the table.
        fontEntry = -1;
        return;
    case RtfWord::ColorTable:
        g.dest = Dest::ColorTable;
        // A second colour table replaces the first.
        colours.clear();
        colour = Colour();
        return;
    case RtfWord::Upr:
        g.uprOuter = g.dest;
        g.dest = Dest::Upr;
        return;
    // These words leave the destination alone, so a field's result is read as document text.
    case RtfWord::Ud:
    case RtfWord::Field:
    case RtfWord::FldRslt:
        return;
    case RtfWord::Pn:
        // Numbering is read only where text goes; elsewhere the whole group is dropped.
        if (g.dest != Dest::Text) {
            g.dest = Dest::Skip;
            return;
        }
        g.dest = Dest::Pn;
        pn = ParaFormat();
        pnBefore.clear();
        pnAfter.clear();
        return;
    default:
        break;
    }
    // A known word reaching here after \* has no destination case above.
    if (optional && g.dest == Dest::Text) {
        g.dest = Dest::Skip; // a known word after \* is no destination of ours
        return;
    }
    switch (g.dest) {
    case Dest::Text:
        TextWord(kw, *entry, t);
        return;
    case Dest::FontTable:
        FontTableWord(kw, t);
        return;
    case Dest::ColorTable: {
        // A missing parameter is 0; \red300 gives 255.
        const int v = Clamp(t.param, 0, 255);
        if (kw == RtfWord::Red)
            colour.rgb = (colour.rgb & ~0xFFu) | ColorRef(v);
        else if (kw == RtfWord::Green)
            colour.rgb = (colour.rgb & ~0xFF00u) | ColorRef(v) << 8;
        else if (kw == RtfWord::Blue)
            colour.rgb = (colour.rgb & ~0xFF0000u) | ColorRef(v) << 16;
        else
            return;
        // Reached only for the three colour words, so any one of them makes the entry a real
        // colour.
        colour.isAuto = false;
        return;
    }
    case Dest::Pn:
        PnWord(kw, t);
        return;
    default:
        return;
    }
}

void Parser::TextWord(RtfWord kw, const RtfWordEntry& entry, const RtfToken& t) {
    Group& g = Top();
    CharFormat& c = g.chars;
    ParaState& p = g.para;
    // A word with no parameter, or a non-zero one, turns its effect on; "\b0" turns bold off.
    const bool on = !t.hasParam || t.param != 0;
    auto effect = [&](uint32_t bit, bool set) {
        c.dwEffects = set ? (c.dwEffects | bit) : (c.dwEffects & ~bit);
        CharsChanged();
    };
    switch (kw) {
    case RtfWord::Ansi:
        SetDocumentCodePage(1252);
        return;
    case RtfWord::Mac:
        SetDocumentCodePage(10000);
        return;
    case RtfWord::Pc:
        SetDocumentCodePage(437);
        return;
    case RtfWord::Pca:
        SetDocumentCodePage(850);
        return;
    case RtfWord::AnsiCpg:
        if (t.hasParam && t.param > 0 && t.param < 65536)
            SetDocumentCodePage(codePages.Get(t.param).CodePage()); // 1252 when iconv lacks it
        return;
    case RtfWord::Deff:
        // Only the number is recorded. Fonts are selected when the table closes, or by \plain.
        defaultFont = t.hasParam ? t.param : 0;
        return;
    case RtfWord::Font:
        SelectFont(g, t.hasParam ? t.param : 0);
        CharsChanged();
        return;
    case RtfWord::Plain:
        // \plain resets size and effects, then takes the face and code page of \deff.
        c = PlainChars();
        SelectFont(g, defaultFont);
        CharsChanged();
        return;
    case RtfWord::Bold:
        effect(CFE_BOLD, on);
        return;
    case RtfWord::Italic:
        effect(CFE_ITALIC, on);
        return;
    case RtfWord::Strike:
        effect(CFE_STRIKEOUT, on);
        return;
    case RtfWord::Caps:
        effect(CFE_ALLCAPS, on);
        return;
    case RtfWord::Protect:
        effect(CFE_PROTECTED, on);
        return;
    case RtfWord::Underline:
    case RtfWord::UnderlineDotted:
        effect(CFE_UNDERLINE, on);
        c.bUnderlineType = !on                              ? CFU_UNDERLINENONE
                           : kw == RtfWord::UnderlineDotted ? CFU_UNDERLINEDOTTED
                                                            : CFU_UNDERLINE;
        return;
    case RtfWord::UnderlineNone:
        effect(CFE_UNDERLINE, false);
        c.bUnderlineType = CFU_UNDERLINENONE;
        return;
    case RtfWord::Sub:
        // Subscript and superscript exclude each other, so the other bit is cleared first.
        c.dwEffects &= ~CFE_SUPERSCRIPT;
        effect(CFE_SUBSCRIPT, on);
        return;
    case RtfWord::Super:
        c.dwEffects &= ~CFE_SUBSCRIPT;
        effect(CFE_SUPERSCRIPT, on);
        return;
    case RtfWord::NoSuperSub:
        effect(CFE_SUBSCRIPT | CFE_SUPERSCRIPT, false);
        return;
    case RtfWord::Up:
    case RtfWord::Dn: {
        const int32_t halfPoints = Clamp(t.hasParam ? t.param : 6, -3276, 3276);
        c.yOffset = (kw == RtfWord::Up ? halfPoints : -halfPoints) * 10;
        CharsChanged();
        return;
    }
    case RtfWord::FontSize:
        // \fs0, a negative value or a missing value gives 24 half-points; \fs20 gives 200.
        c.yHeight = Clamp(t.hasParam && t.param > 0 ? t.param : kDefaultHalfPoints, 1, 3276) * 10;
        CharsChanged();
        return;
    case RtfWord::Cf:
    case RtfWord::Highlight: {
        bool isAuto = true;
        const ColorRef rgb = ColourAt(t.hasParam ? t.param : 0, isAuto);
        const uint32_t autoBit = kw == RtfWord::Cf ? CFE_AUTOCOLOR : CFE_AUTOBACKCOLOR;
        (kw == RtfWord::Cf ? c.crTextColor : c.crBackColor) = isAuto ? 0 : rgb;
        effect(autoBit, isAuto);
        return;
    }
    case RtfWord::Uc:
        g.uc = Clamp(t.hasParam ? t.param : 1, 0, 16);
        return;
    case RtfWord::U:
        UnicodeChar(t.param);
        ucSkip = g.uc;
        return;
    case RtfWord::Pard:
        // Resets paragraph settings only; character format is untouched.
        p = ParaState();
        p.format = ParaFormat::Plain();
        return;
    case RtfWord::Ql:
        p.format.wAlignment = PFA_LEFT;
        return;
    case RtfWord::Qc:
        p.format.wAlignment = PFA_CENTER;
        return;
    case RtfWord::Qr:
        p.format.wAlignment = PFA_RIGHT;
        return;
    case RtfWord::Qj:
        p.format.wAlignment = PFA_JUSTIFY;
        return;
    case RtfWord::Fi:
        // Indents may be negative; spacing before and after may not.
        p.fi = Clamp(t.param, -kTwipsLimit, kTwipsLimit);
        return;
    case RtfWord::Li:
        p.li = Clamp(t.param, -kTwipsLimit, kTwipsLimit);
        return;
    case RtfWord::Ri:
        p.ri = Clamp(t.param, -kTwipsLimit, kTwipsLimit);
        return;
    case RtfWord::Sb:
        p.format.dySpaceBefore = Clamp(t.param, 0, kTwipsLimit);
        return;
    case RtfWord::Sa:
        p.format.dySpaceAfter = Clamp(t.param, 0, kTwipsLimit);
        return;
    case RtfWord::Sl:
        p.sl = Clamp(t.param, -kTwipsLimit, kTwipsLimit);
        return;
    case RtfWord::SlMult:
        p.slMult = t.hasParam && t.param != 0;
        return;
    case RtfWord::Par:
        // A \cell just before the paragraph end writes no tab.
        cellTab = false;
        EndParagraph();
        return;
    case RtfWord::Row:
        cellTab = false; // the last cell of a row needs no tab
        EndParagraph();
        return;
    case RtfWord::Cell:
        // The tab is written only if more text follows. "a\cell b\cell\row" gives "a", tab, "b".
        cellTab = true;
        return;
    case RtfWord::Line:
        // Kept by AppendText as a line break within the paragraph.
        AppendChar(0x000B);
        return;
    case RtfWord::Tab:
        AppendChar(0x0009);
        return;
    case RtfWord::Char:
        AppendChar(entry.ch);
        return;
    default:
        return;
    }
}

// Each \fN finishes the previous entry and starts a new one. A repeated number replaces the
// earlier entry.
void Parser::FontTableWord(RtfWord kw, const RtfToken& t) {
    if (kw == RtfWord::Font) {
        FinishFontEntry();
        fontEntry = t.hasParam ? t.param : 0;
        fonts[fontEntry] = FontEntry();
        return;
    }
    // Words before the first \f of the table are dropped.
    if (fontEntry < 0)
        return;
    FontEntry& f = fonts[fontEntry];
    // Indexed by the word's offset from FamNil, so it relies on the eight family words being in
    // this order. The last two give the same value as FamNil.
    static const uint8_t kFamily[] = {0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x00, 0x00};
    switch (kw) {
    case RtfWord::FamNil:
    case RtfWord::FamRoman:
    case RtfWord::FamSwiss:
    case RtfWord::FamModern:
    case RtfWord::FamScript:
    case RtfWord::FamDecor:
    case RtfWord::FamTech:
    case RtfWord::FamBidi:
        f.pitchAndFamily =
            uint8_t((f.pitchAndFamily & 0x0F) | kFamily[int(kw) - int(RtfWord::FamNil)]);
        return;
    case RtfWord::Fprq:
        // Keeps the family in the high bits; the pitch is limited to 0–2.
        f.pitchAndFamily = uint8_t((f.pitchAndFamily & 0xF0) | (Clamp(t.param, 0, 2)));
        return;
    case RtfWord::FCharset:
        f.charSet = Clamp(t.param, 0, 255);
        return;
    case RtfWord::Cpg:
        // An out-of-range \cpg counts as none given.
        f.codePage = t.param > 0 && t.param < 65536 ? t.param : -1;
        return;
    case RtfWord::U:
        if (!fontBytes.empty()) {
            codePages.Get(CodePageForCharSet(f.charSet, ansiCodePage))
                .Decode(fontBytes.data(), fontBytes.size(), fontName);
            fontBytes.clear();
        }
        fontName += QChar(char16_t(t.param < 0 ? t.param + 65536 : Clamp(t.param, 0, 0xFFFF)));
        ucSkip = Top().uc;
        return;
    default:
        return;
    }
}

void Parser::PnWord(RtfWord kw, const RtfToken& t) {
    switch (kw) {
    case RtfWord::PnLvlBlt:
        pn.wNumbering = PFN_BULLET;
        return;
    case RtfWord::PnLvlBody:
    case RtfWord::PnLvl:
        // \pnlvlbody and \pnlvlN give arabic unless a kind other than bullet is already set.
        if (pn.wNumbering == PFN_NONE || pn.wNumbering == PFN_BULLET)
            pn.wNumbering = PFN_ARABIC;
        return;
    case RtfWord::PnDec:
        pn.wNumbering = PFN_ARABIC;
        return;
    case RtfWord::PnLcLtr:
        pn.wNumbering = PFN_LCLETTER;
        return;
    case RtfWord::PnUcLtr:
        pn.wNumbering = PFN_UCLETTER;
        return;
    case RtfWord::PnLcRm:
        pn.wNumbering = PFN_LCROMAN;
        return;
    case RtfWord::PnUcRm:
        pn.wNumbering = PFN_UCROMAN;
        return;
    case RtfWord::PnStart:
        pn.wNumberingStart = uint16_t(Clamp(t.param, 0, 0xFFFF));
        return;
    case RtfWord::PnTxtA:
        // From here on, the group's bytes go to pnAfter rather than being dropped.
        Top().dest = Dest::PnAfter;
        return;
    case RtfWord::PnTxtB:
        Top().dest = Dest::PnBefore;
        return;
    default:
        return;
    }
}

// Escaped braces and backslashes go through Bytes as literal bytes, so they can also land in font
// names. Other symbols count only in text.
void Parser::Symbol(char c) {
    if (c == '*') {
        star = true;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        Bytes(std::string_view(&c, 1));
        return;
    default:
        break;
    }
    if (Top().dest != Dest::Text)
        return;
    switch (c) {
    case '~':
        // ~ is a non-breaking space, _ a non-breaking hyphen and - an optional hyphen.
        AppendChar(0x00A0);
        return;
    case '_':
        AppendChar(0x2011);
        return;
    case '-':
        AppendChar(0x00AD);
        return;
    case '\t':
        AppendChar(0x0009);
        return;
    default:
        return;
    }
}

void Parser::Bytes(std::string_view bytes) {
    if (ucSkip > 0) {
        const size_t skip = std::min(bytes.size(), size_t(ucSkip));
        ucSkip -= int(skip);
        bytes.remove_prefix(skip);
    }
    if (bytes.empty())
        return;
    Group& g = Top();
    switch (g.dest) {
    case Dest::Text:
        // Pending bytes share one code page; a change decodes what came before.
        if (!pending.empty() && pendingCodePage != g.codePage)
            FlushBytes();
        pendingCodePage = g.codePage;
        pending.append(bytes);
        return;
    case Dest::FontTable:
        for (char b : bytes) {
            if (b == ';')
                FinishFontEntry();
            else if (fontEntry >= 0)
                fontBytes += b;
        }
        return;
    case Dest::ColorTable:
        for (char b : bytes) {
            if (b == ';') {
                // Each ';' closes an entry, so a bare ';' first makes index 0 the auto colour.
                colours.push_back(colour);
                colour = Colour();
            }
        }
        return;
    case Dest::PnAfter:
        // Grows by at most 16 bytes per call, and only while shorter than 16, so it stays under
        // 32.
        if (pnAfter.size() < 16)
            pnAfter.append(bytes.substr(0, 16));
        return;
    case Dest::PnBefore:
        if (pnBefore.size() < 16)
            pnBefore.append(bytes.substr(0, 16));
        return;
    default:
        return;
    }
}

// The bytes are decoded as one piece, so a multibyte character split across \'hh escapes and text
// comes out whole.
void Parser::FlushBytes() {
    if (pending.empty())
        return;
    QString text;
    codePages.Get(pendingCodePage).Decode(pending.data(), pending.size(), text);
    pending.clear();
    AppendText(text);
}

// Writes only in a text group; a tab owed by \cell goes before the text.
void Parser::AppendText(const QString& text) {
    if (Top().dest != Dest::Text)
        return;
    QString clean;
    clean.reserve(text.size() + 1);
    if (cellTab) {
        clean += QChar(0x0009);
        cellTab = false;
    }
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x20 && u != 0x09 && u != 0x0B)
            continue; // line ends and other controls are no text of a paragraph
        if (u == 0xFFFC || u == 0xFDD0 || u == 0xFDD1)
            continue; // the document model's own object and frame marks
        if (u == 0x2028 || u == 0x2029) {
            clean += QChar(0x000B); // line and paragraph separators break the line
            continue;
        }
        clean += ch;
    }
    if (clean.isEmpty())
        return;
    Group& g = Top();
    g.hasText = true;
    // The last run is extended if the format is unchanged or has the same attributes. Otherwise a
    // new run starts with the group's format.
    if (!current.runs.empty() &&
        (lastRunVersion == g.charVersion || current.runs.back().format.SameAttributes(g.chars))) {
        current.runs.back().text += clean;
    } else {
        current.runs.push_back({clean, g.chars});
    }
    lastRunVersion = g.charVersion;
}

void Parser::UnicodeChar(int32_t n) {
    char16_t unit;
    if (n < 0 && n >= -32768)
        unit = char16_t(n + 65536);
    else if (n >= 0 && n <= 0xFFFF)
        unit = char16_t(n);
    else
        unit = 0xFFFD;
    AppendChar(unit);
}

// Unpaired surrogates (a \u pair split or half lost) cannot stand in the text.
void MendSurrogates(QString& s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            s[i] = QChar(0xFFFD);
        }
    }
}

// Pending bytes are flushed first, so they belong to this paragraph. Paragraph and mark formats
// come from the group open when the paragraph ends.
void Parser::EndParagraph() {
    FlushBytes();
    cellTab = false;
    const Group& g = Top();
    current.format = ParagraphFormat(g.para);
    current.markFormat = g.chars;
    for (RichRun& run : current.runs)
        MendSurrogates(run.text);
    paragraphs.push_back(std::move(current));
    current = RichParagraph();
    // Versions start at 1, so 0 matches no group, and the next paragraph starts a new run.
    lastRunVersion = 0;
}

// Only groups without a selected font follow the new code page.
void Parser::SetDocumentCodePage(int codePage) {
    ansiCodePage = codePage;
    for (Group& g : stack) {
        if (g.font < 0)
            g.codePage = codePage; // text before any font is read in the document's code page
    }
}

// Called at ';', at the next \f and when the table closes. fontEntry becomes -1, so repeated calls
// do nothing.
void Parser::FinishFontEntry() {
    if (fontEntry < 0)
        return;
    FontEntry& f = fonts[fontEntry];
    if (!fontBytes.empty()) {
        codePages.Get(CodePageForCharSet(f.charSet, ansiCodePage))
            .Decode(fontBytes.data(), fontBytes.size(), fontName);
        fontBytes.clear();
    }
    // Controls cannot stand in a face name (nor be written back into one).
    fontName.removeIf([](QChar ch) { return ch.unicode() < 0x20; });
    // Trimmed again after the cut, because the cut can end on a space.
    f.name = fontName.trimmed().left(kFaceNameMax).trimmed();
    fontName.clear();
    fontEntry = -1;
}

// An unknown number keeps the group's face and uses the document code page. For a known one, \cpg
// wins over the charset.
void Parser::SelectFont(Group& g, int number) {
    g.font = number;
    const auto it = fonts.find(number);
    if (it == fonts.end()) {
        g.codePage = ansiCodePage;
        return;
    }
    const FontEntry& f = it->second;
    g.chars.szFaceName = f.name;
    g.chars.bCharSet = uint8_t(f.charSet < 0 ? DEFAULT_CHARSET : f.charSet);
    g.chars.bPitchAndFamily = f.pitchAndFamily;
    g.codePage = f.codePage > 0 ? f.codePage : CodePageForCharSet(f.charSet, ansiCodePage);
}

// An empty face name at 240 twips.
CharFormat Parser::PlainChars() const {
    CharFormat c = CharFormat::Plain(QString(), kDefaultHalfPoints * 10);
    return c;
}

// For example, li=720 and fi=-360 give a start of 360 and an offset of 360. With \slmult1, \sl360
// gives (360+6)/12 = 30, in twentieths of a line, so 1.5 lines. Without it, a positive \sl is at
// least that many twips and a negative one is exactly that many.
ParaFormat Parser::ParagraphFormat(const ParaState& p) const {
    ParaFormat f = p.format;
    f.dwMask = PFM_ALL_KNOWN;
    // The first line starts at li + fi; the later lines at li.
    f.dxStartIndent = p.li + p.fi;
    f.dxOffset = -p.fi;
    f.dxRightIndent = p.ri;
    f.bLineSpacingRule = kLineSingle;
    f.dyLineSpacing = 0;
    if (p.sl != 0) {
        if (p.slMult) {
            // Negative values name the fixed rules; others are multiples of 240 twips.
            if (p.sl == -240) {
                f.bLineSpacingRule = kLineSingle;
            } else if (p.sl == -360) {
                f.bLineSpacingRule = kLineOneAndHalf;
            } else if (p.sl == -480) {
                f.bLineSpacingRule = kLineDouble;
            } else {
                f.dyLineSpacing = (std::abs(p.sl) + 6) / 12;
                // Less than a twentieth of a line is no spacing the editor can hold.
                f.bLineSpacingRule = f.dyLineSpacing > 0 ? kLineMultiple : kLineSingle;
            }
        } else if (p.sl > 0) {
            f.bLineSpacingRule = kLineAtLeast;
            f.dyLineSpacing = p.sl;
        } else {
            f.bLineSpacingRule = kLineExactly;
            f.dyLineSpacing = -p.sl;
        }
    }
    return f;
}

// An index outside the table, including any index when there is no table, gives auto.
ColorRef Parser::ColourAt(int index, bool& isAuto) const {
    if (index < 0 || size_t(index) >= colours.size()) {
        isAuto = true;
        return 0;
    }
    isAuto = colours[size_t(index)].isAuto;
    return colours[size_t(index)].rgb;
}

} // namespace

// substr stops at the end, so shorter input compares unequal rather than reading past it.
bool RtfParser::LooksLikeRtf(std::string_view bytes) {
    return bytes.substr(0, 5) == "{\\rtf" || bytes.substr(0, 6) == "{\\urtf";
}

// On success, only doc.paragraphs is replaced.
bool RtfParser::Parse(std::string_view rtf, RichDocument& doc) {
    if (!LooksLikeRtf(rtf))
        return false;
    Parser parser(rtf);
    parser.Run(doc);
    return true;
}

} // namespace richtext
