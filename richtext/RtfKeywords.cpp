/*
 * Maps RTF control word names to an RtfWord kind, and for symbol words also to the character they
 * stand for. The table is a function-local static. It is built once, on the first call to
 * LookUpRtfWord, and after that it is only read. Many spellings share one kind, so callers see the
 * kind and not the exact word. Keys are string_views of string literals, which live as long as the
 * program, so the map's keys never dangle.
 */
#include "richtext/RtfKeywords.h"

#include <unordered_map>

namespace richtext {

namespace {

const std::unordered_map<std::string_view, RtfWordEntry>& Keywords() {
    static const std::unordered_map<std::string_view, RtfWordEntry> table = [] {
        std::unordered_map<std::string_view, RtfWordEntry> t;
        // add assigns through operator[], so a name added twice keeps its last entry. Every entry
        // that is not Char gets the character 0.
        auto add = [&t](std::string_view w, RtfWord k, char16_t ch = 0) {
            t[w] = RtfWordEntry{k, ch};
        };
        add("ansi", RtfWord::Ansi);
        add("mac", RtfWord::Mac);
        add("pc", RtfWord::Pc);
        add("pca", RtfWord::Pca);
        add("ansicpg", RtfWord::AnsiCpg);
        add("deff", RtfWord::Deff);
        add("fonttbl", RtfWord::FontTable);
        add("colortbl", RtfWord::ColorTable);
        // All of these names share the single kind SkipDest.
        for (std::string_view w : {"stylesheet",   "info",       "pict",
                                   "object",       "header",     "headerl",
                                   "headerr",      "headerf",    "footer",
                                   "footerl",      "footerr",    "footerf",
                                   "footnote",     "annotation", "atnid",
                                   "atnauthor",    "pntext",     "listtext",
                                   "xe",           "tc",         "txe",
                                   "rxe",          "bkmkstart",  "bkmkend",
                                   "comment",      "author",     "operator",
                                   "title",        "subject",    "keywords",
                                   "doccomm",      "company",    "creatim",
                                   "revtim",       "printim",    "buptim",
                                   "nonshppict",   "shp",        "shpinst",
                                   "shppict",      "listtable",  "listoverridetable",
                                   "revtbl",       "rsidtbl",    "filetbl",
                                   "private",      "template",   "userprops",
                                   "docvar",       "ftnsep",     "ftnsepc",
                                   "ftncn",        "aftnsep",    "aftnsepc",
                                   "aftncn",       "objdata",    "result",
                                   "generator",    "themedata",  "colorschememapping",
                                   "latentstyles", "datastore",  "xmlnstbl",
                                   "mmathPr",      "panose",     "falt",
                                   "fname",        "pgdsctbl",   "sp",
                                   "sn",           "sv"})
            add(w, RtfWord::SkipDest);
        // The field words have kinds of their own, while "result" is in the SkipDest list above.
        add("field", RtfWord::Field);
        add("fldinst", RtfWord::FldInst);
        add("fldrslt", RtfWord::FldRslt);
        add("pn", RtfWord::Pn);
        add("pntxta", RtfWord::PnTxtA);
        add("pntxtb", RtfWord::PnTxtB);
        add("upr", RtfWord::Upr);
        add("ud", RtfWord::Ud);
        add("f", RtfWord::Font);
        add("fnil", RtfWord::FamNil);
        add("froman", RtfWord::FamRoman);
        add("fswiss", RtfWord::FamSwiss);
        add("fmodern", RtfWord::FamModern);
        add("fscript", RtfWord::FamScript);
        add("fdecor", RtfWord::FamDecor);
        add("ftech", RtfWord::FamTech);
        add("fbidi", RtfWord::FamBidi);
        add("fcharset", RtfWord::FCharset);
        add("fprq", RtfWord::Fprq);
        add("cpg", RtfWord::Cpg);
        add("red", RtfWord::Red);
        add("green", RtfWord::Green);
        add("blue", RtfWord::Blue);
        add("plain", RtfWord::Plain);
        add("b", RtfWord::Bold);
        add("i", RtfWord::Italic);
        add("strike", RtfWord::Strike);
        // "striked" shares Strike with "strike".
        add("striked", RtfWord::Strike);
        add("caps", RtfWord::Caps);
        // Every underline style in this list collapses into the one kind Underline, so the style
        // names are not told apart here.
        for (std::string_view w :
             {"ul", "uldb", "ulw", "uldash", "uldashd", "uldashdd", "ulhwave", "ulldash", "ulth",
              "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulwave"})
            add(w, RtfWord::Underline);
        // The two dotted styles form a kind of their own, separate from the other underlines.
        add("uld", RtfWord::UnderlineDotted);
        add("ulthd", RtfWord::UnderlineDotted);
        add("ulnone", RtfWord::UnderlineNone);
        add("sub", RtfWord::Sub);
        add("super", RtfWord::Super);
        add("nosupersub", RtfWord::NoSuperSub);
        add("up", RtfWord::Up);
        add("dn", RtfWord::Dn);
        add("protect", RtfWord::Protect);
        add("cf", RtfWord::Cf);
        // "highlight", "cb" and "chcbpat" all give the same kind.
        add("highlight", RtfWord::Highlight);
        add("cb", RtfWord::Highlight);
        add("chcbpat", RtfWord::Highlight);
        add("fs", RtfWord::FontSize);
        add("uc", RtfWord::Uc);
        add("u", RtfWord::U);
        add("pard", RtfWord::Pard);
        add("ql", RtfWord::Ql);
        add("qc", RtfWord::Qc);
        add("qr", RtfWord::Qr);
        add("qj", RtfWord::Qj);
        // "qd" shares Qj with "qj".
        add("qd", RtfWord::Qj);
        add("fi", RtfWord::Fi);
        add("li", RtfWord::Li);
        // "lin" and "rin" share the kinds of "li" and "ri".
        add("lin", RtfWord::Li);
        add("ri", RtfWord::Ri);
        add("rin", RtfWord::Ri);
        add("sb", RtfWord::Sb);
        add("sa", RtfWord::Sa);
        add("sl", RtfWord::Sl);
        add("slmult", RtfWord::SlMult);
        add("pnlvlblt", RtfWord::PnLvlBlt);
        add("pnlvlbody", RtfWord::PnLvlBody);
        add("pnlvl", RtfWord::PnLvl);
        add("pndec", RtfWord::PnDec);
        // Ordinal and cardinal numbering words map to PnDec, the same kind as decimal numbering.
        add("pnord", RtfWord::PnDec);
        add("pnordt", RtfWord::PnDec);
        add("pncard", RtfWord::PnDec);
        add("pnlcltr", RtfWord::PnLcLtr);
        add("pnucltr", RtfWord::PnUcLtr);
        add("pnlcrm", RtfWord::PnLcRm);
        add("pnucrm", RtfWord::PnUcRm);
        add("pnstart", RtfWord::PnStart);
        add("par", RtfWord::Par);
        // Section and page breaks share Par, so this table gives them the same kind as a paragraph
        // break.
        add("sect", RtfWord::Par);
        add("page", RtfWord::Par);
        add("line", RtfWord::Line);
        add("tab", RtfWord::Tab);
        add("cell", RtfWord::Cell);
        // Nested cells and rows share the kinds of ordinary cells and rows.
        add("nestcell", RtfWord::Cell);
        add("row", RtfWord::Row);
        add("nestrow", RtfWord::Row);
        // Char entries carry the code point they stand for. For example, "emdash" yields U+2014.
        add("emdash", RtfWord::Char, 0x2014);
        add("endash", RtfWord::Char, 0x2013);
        add("lquote", RtfWord::Char, 0x2018);
        add("rquote", RtfWord::Char, 0x2019);
        add("ldblquote", RtfWord::Char, 0x201C);
        add("rdblquote", RtfWord::Char, 0x201D);
        add("bullet", RtfWord::Char, 0x2022);
        add("emspace", RtfWord::Char, 0x2003);
        add("enspace", RtfWord::Char, 0x2002);
        add("qmspace", RtfWord::Char, 0x2005);
        add("zwj", RtfWord::Char, 0x200D);
        add("zwnj", RtfWord::Char, 0x200C);
        add("ltrmark", RtfWord::Char, 0x200E);
        add("rtlmark", RtfWord::Char, 0x200F);
        return t;
    }();
    return table;
}

} // namespace

// The match is exact and case-sensitive, so "mmathPr" is found only with that capital P. The
// returned pointer points into the static table and stays valid for the program's life. An unknown
// word gives nullptr.
const RtfWordEntry* LookUpRtfWord(std::string_view word) {
    const auto& table = Keywords();
    const auto it = table.find(word);
    return it == table.end() ? nullptr : &it->second;
}

} // namespace richtext
