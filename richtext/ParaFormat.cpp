/*
 * Compares two complete paragraph formats field by field and builds the plain paragraph format;
 * dwMask itself is never compared.
 */
#include "richtext/ParaFormat.h"

namespace richtext {

uint32_t ParaFormat::DifferingMask(const ParaFormat& a, const ParaFormat& b) {
    uint32_t mask = 0;
    if (a.dxStartIndent != b.dxStartIndent)
        mask |= PFM_STARTINDENT;
    if (a.dxRightIndent != b.dxRightIndent)
        mask |= PFM_RIGHTINDENT;
    if (a.dxOffset != b.dxOffset)
        mask |= PFM_OFFSET;
    if (a.wAlignment != b.wAlignment)
        mask |= PFM_ALIGNMENT;
    if (a.wNumbering != b.wNumbering)
        mask |= PFM_NUMBERING;
    if (a.dySpaceBefore != b.dySpaceBefore)
        mask |= PFM_SPACEBEFORE;
    if (a.dySpaceAfter != b.dySpaceAfter)
        mask |= PFM_SPACEAFTER;
    // Rule and value share one mask bit, so a change in either sets PFM_LINESPACING.
    if (a.bLineSpacingRule != b.bLineSpacingRule || a.dyLineSpacing != b.dyLineSpacing)
        mask |= PFM_LINESPACING;
    if (a.wNumberingStyle != b.wNumberingStyle)
        mask |= PFM_NUMBERINGSTYLE;
    if (a.wNumberingStart != b.wNumberingStart)
        mask |= PFM_NUMBERINGSTART;
    return mask;
}

ParaFormat ParaFormat::Plain() {
    ParaFormat pf;
    // Every other field keeps the struct's defaults: left alignment, zero indents and spacing,
    // single spacing, no numbering.
    pf.dwMask = PFM_ALL_KNOWN;
    return pf;
}

} // namespace richtext
