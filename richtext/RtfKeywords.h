// The control words the RTF reader knows, looked up by name: what each one is to the reader.
#pragma once

#include <cstdint>
#include <string_view>

namespace richtext {

// What a control word is to the reader.
enum class RtfWord : uint8_t {
    // header
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    // destinations (kept together: the reader takes FontTable to Ud as the destination words)
    FontTable,
    ColorTable,
    SkipDest,
    Field,
    FldInst,
    FldRslt,
    Pn,
    PnTxtA,
    PnTxtB,
    Upr,
    Ud,
    // font table entries
    Font,
    FamNil,
    FamRoman,
    FamSwiss,
    FamModern,
    FamScript,
    FamDecor,
    FamTech,
    FamBidi,
    FCharset,
    Fprq,
    Cpg,
    // colour table
    Red,
    Green,
    Blue,
    // character format
    Plain,
    Bold,
    Italic,
    Strike,
    Caps,
    Underline,
    UnderlineDotted,
    UnderlineNone,
    Sub,
    Super,
    NoSuperSub,
    Up,
    Dn,
    Protect,
    Cf,
    Highlight,
    FontSize,
    Uc,
    U,
    // paragraph format
    Pard,
    Ql,
    Qc,
    Qr,
    Qj,
    Fi,
    Li,
    Ri,
    Sb,
    Sa,
    Sl,
    SlMult,
    PnLvlBlt,
    PnLvlBody,
    PnLvl,
    PnDec,
    PnLcLtr,
    PnUcLtr,
    PnLcRm,
    PnUcRm,
    PnStart,
    // special characters and breaks
    Par,
    Line,
    Tab,
    Cell,
    Row,
    Char,
};

struct RtfWordEntry {
    RtfWord kw;
    char16_t ch = 0; // for RtfWord::Char
};

// The entry of a control word, or none for a word the reader does not know.
const RtfWordEntry* LookUpRtfWord(std::string_view word);

} // namespace richtext
