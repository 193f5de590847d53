// The tables shared by the formatting commands, their check marks and the formatting dialogs:
// the seven character effects with their dialog controls, and the order of the alignments.
#pragma once

#include "richtext/CharFormat.h"
#include "richtext/ParaFormat.h"

#include <cstdint>

struct EffectRow {
    int control;     // check box in the effects dialog; 0 ends the table
    uint32_t mask;   // CFM_ bits
    uint32_t effect; // CFE_ bit
};

// Rows 0 to 3 also serve the bold, italic, underline and strikeout switches (row = command -
// 40029). Subscript and superscript share one two-bit mask.
inline constexpr EffectRow EffectTable[] = {
    {1003, richtext::CFM_BOLD, richtext::CFE_BOLD},
    {1004, richtext::CFM_ITALIC, richtext::CFE_ITALIC},
    {1005, richtext::CFM_UNDERLINE, richtext::CFE_UNDERLINE},
    {1006, richtext::CFM_STRIKEOUT, richtext::CFE_STRIKEOUT},
    {1007, richtext::CFM_ALLCAPS, richtext::CFE_ALLCAPS},
    {1008, richtext::CFM_SUBSCRIPT, richtext::CFE_SUBSCRIPT},
    {1009, richtext::CFM_SUPERSCRIPT, richtext::CFE_SUPERSCRIPT},
    {0, 0, 0},
};
inline constexpr int kEffectCount = 7;

// Left, centre, right, then the end marker; index = command - 40033 = alignment list index.
inline constexpr uint16_t AlignmentTable[] = {richtext::PFA_LEFT, richtext::PFA_CENTER,
                                              richtext::PFA_RIGHT, 0xFFFF};
inline constexpr int kAlignmentCount = 3;
