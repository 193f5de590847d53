// A paragraph format record with the fields, bits and units of Rich Edit's PARAFORMAT2:
// indents and spacings in twips, alignment, line-spacing rule and numbering.
#pragma once

#include <cstdint>

namespace richtext {

// Mask bits (PFM_*).
inline constexpr uint32_t PFM_STARTINDENT = 0x00000001;
inline constexpr uint32_t PFM_RIGHTINDENT = 0x00000002;
inline constexpr uint32_t PFM_OFFSET = 0x00000004;
inline constexpr uint32_t PFM_ALIGNMENT = 0x00000008;
inline constexpr uint32_t PFM_NUMBERING = 0x00000020;
inline constexpr uint32_t PFM_SPACEBEFORE = 0x00000040;
inline constexpr uint32_t PFM_SPACEAFTER = 0x00000080;
inline constexpr uint32_t PFM_LINESPACING = 0x00000100;
inline constexpr uint32_t PFM_NUMBERINGSTYLE = 0x00002000;
inline constexpr uint32_t PFM_NUMBERINGSTART = 0x00008000;
inline constexpr uint32_t PFM_ALL_KNOWN =
    PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_NUMBERING |
    PFM_SPACEBEFORE | PFM_SPACEAFTER | PFM_LINESPACING | PFM_NUMBERINGSTYLE | PFM_NUMBERINGSTART;

// Alignment (PFA_*).
inline constexpr uint16_t PFA_LEFT = 1;
inline constexpr uint16_t PFA_RIGHT = 2;
inline constexpr uint16_t PFA_CENTER = 3;
inline constexpr uint16_t PFA_JUSTIFY = 4;

// Numbering kinds, as the bullets and numbering dialog numbers them.
inline constexpr uint16_t PFN_NONE = 0;
inline constexpr uint16_t PFN_BULLET = 1;
inline constexpr uint16_t PFN_ARABIC = 2;
inline constexpr uint16_t PFN_LCLETTER = 3;
inline constexpr uint16_t PFN_UCLETTER = 4;
inline constexpr uint16_t PFN_LCROMAN = 5;
inline constexpr uint16_t PFN_UCROMAN = 6;

// Numbering styles (PFNS_*): what surrounds each number. The editor's default is PFNS_PAREN.
inline constexpr uint16_t PFNS_PAREN = 0x0000;  // 1)
inline constexpr uint16_t PFNS_PARENS = 0x0100; // (1)
inline constexpr uint16_t PFNS_PERIOD = 0x0200; // 1.
inline constexpr uint16_t PFNS_PLAIN = 0x0300;  // 1

// Line-spacing rules (bLineSpacingRule), as the paragraph dialog lists them.
inline constexpr uint8_t kLineSingle = 0;
inline constexpr uint8_t kLineOneAndHalf = 1;
inline constexpr uint8_t kLineDouble = 2;
inline constexpr uint8_t kLineAtLeast = 3;  // dyLineSpacing twips at least
inline constexpr uint8_t kLineExactly = 4;  // dyLineSpacing twips exactly
inline constexpr uint8_t kLineMultiple = 5; // dyLineSpacing / 20 lines

struct ParaFormat {
    uint32_t dwMask = 0;
    uint16_t wNumbering = PFN_NONE;
    int32_t dxStartIndent = 0; // first line, from the left edge
    int32_t dxRightIndent = 0;
    int32_t dxOffset = 0; // second and later lines, relative to the first line
    uint16_t wAlignment = PFA_LEFT;
    int32_t dySpaceBefore = 0;
    int32_t dySpaceAfter = 0;
    int32_t dyLineSpacing = 0;
    uint8_t bLineSpacingRule = kLineSingle;
    uint16_t wNumberingStyle = PFNS_PAREN;
    uint16_t wNumberingStart = 1;

    // The mask bits of the attributes in which two complete formats differ.
    static uint32_t DifferingMask(const ParaFormat& a, const ParaFormat& b);
    bool SameAttributes(const ParaFormat& other) const { return DifferingMask(*this, other) == 0; }
    // Two paragraphs belong to one numbered run when this is equal (and numbering is on).
    bool SameNumbering(const ParaFormat& other) const {
        return wNumbering == other.wNumbering && wNumberingStyle == other.wNumberingStyle &&
               wNumberingStart == other.wNumberingStart;
    }
    // A left-aligned paragraph with no indents, spacing or numbering, every mask bit set.
    static ParaFormat Plain();
};

} // namespace richtext
