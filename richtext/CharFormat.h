// A character format record with the fields, bits and units of Rich Edit's CHARFORMAT2:
// the mask tells which attributes are meant (or, when reported, the same over a whole selection).
#pragma once

#include <QString>
#include <cstdint>

namespace richtext {

// Mask bits (CFM_*), with Rich Edit's values so the editor's bit arithmetic reads as written.
inline constexpr uint32_t CFM_BOLD = 0x00000001;
inline constexpr uint32_t CFM_ITALIC = 0x00000002;
inline constexpr uint32_t CFM_UNDERLINE = 0x00000004;
inline constexpr uint32_t CFM_STRIKEOUT = 0x00000008;
inline constexpr uint32_t CFM_PROTECTED = 0x00000010;
inline constexpr uint32_t CFM_ALLCAPS = 0x00000080;
inline constexpr uint32_t CFM_SUBSCRIPT = 0x00030000; // one two-bit mask for both
inline constexpr uint32_t CFM_SUPERSCRIPT = 0x00030000;
inline constexpr uint32_t CFM_UNDERLINETYPE = 0x00800000;
inline constexpr uint32_t CFM_BACKCOLOR = 0x04000000;
inline constexpr uint32_t CFM_CHARSET = 0x08000000;
inline constexpr uint32_t CFM_OFFSET = 0x10000000;
inline constexpr uint32_t CFM_FACE = 0x20000000;
inline constexpr uint32_t CFM_COLOR = 0x40000000;
inline constexpr uint32_t CFM_SIZE = 0x80000000;
// Every attribute this layer knows.
inline constexpr uint32_t CFM_ALL_KNOWN = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT |
                                          CFM_PROTECTED | CFM_ALLCAPS | CFM_SUBSCRIPT |
                                          CFM_UNDERLINETYPE | CFM_BACKCOLOR | CFM_CHARSET |
                                          CFM_OFFSET | CFM_FACE | CFM_COLOR | CFM_SIZE;

// Effect bits (CFE_*).
inline constexpr uint32_t CFE_BOLD = 0x00000001;
inline constexpr uint32_t CFE_ITALIC = 0x00000002;
inline constexpr uint32_t CFE_UNDERLINE = 0x00000004;
inline constexpr uint32_t CFE_STRIKEOUT = 0x00000008;
inline constexpr uint32_t CFE_PROTECTED = 0x00000010;
inline constexpr uint32_t CFE_ALLCAPS = 0x00000080;
inline constexpr uint32_t CFE_SUBSCRIPT = 0x00010000;
inline constexpr uint32_t CFE_SUPERSCRIPT = 0x00020000;
inline constexpr uint32_t CFE_AUTOBACKCOLOR = 0x04000000;
inline constexpr uint32_t CFE_AUTOCOLOR = 0x40000000;

// Underline types (bUnderlineType).
inline constexpr uint8_t CFU_UNDERLINENONE = 0;
inline constexpr uint8_t CFU_UNDERLINE = 1;
inline constexpr uint8_t CFU_UNDERLINEDOTTED = 4;

// Character sets used by the editor.
inline constexpr uint8_t ANSI_CHARSET = 0;
inline constexpr uint8_t DEFAULT_CHARSET = 1;
inline constexpr uint8_t SYMBOL_CHARSET = 2;
inline constexpr uint8_t SHIFTJIS_CHARSET = 128;

// Flags of the get and set operations (SCF_*).
inline constexpr uint32_t SCF_SELECTION = 0x0001;
inline constexpr uint32_t SCF_WORD = 0x0002;

// A COLORREF: 0x00bbggrr.
using ColorRef = uint32_t;
constexpr ColorRef MakeColorRef(int r, int g, int b) {
    return ColorRef(r & 0xFF) | ColorRef(g & 0xFF) << 8 | ColorRef(b & 0xFF) << 16;
}

struct CharFormat {
    uint32_t dwMask = 0;
    uint32_t dwEffects = 0;
    int32_t yHeight = 0; // twips
    int32_t yOffset = 0; // twips, positive raises the baseline
    ColorRef crTextColor = 0;
    uint8_t bCharSet = DEFAULT_CHARSET;
    uint8_t bPitchAndFamily = 0;
    QString szFaceName; // at most 31 characters, as LF_FACESIZE allows
    ColorRef crBackColor = 0;
    uint8_t bUnderlineType = CFU_UNDERLINENONE; // 0 when not underlined

    // The mask bits of the attributes in which two complete formats differ.
    static uint32_t DifferingMask(const CharFormat& a, const CharFormat& b);
    // Equal in every attribute (masks are not compared).
    bool SameAttributes(const CharFormat& other) const { return DifferingMask(*this, other) == 0; }
    // The plain format of new text: 10 points, automatic colours, no effects.
    static CharFormat Plain(const QString& face, int32_t heightTwips);
};

inline constexpr int kFaceNameMax = 31;

} // namespace richtext
