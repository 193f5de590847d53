/*
 * Finds which attributes two complete character formats disagree on, as CFM_ mask bits, and builds
 * the plain format for new text; dwMask and bPitchAndFamily take no part in the comparison.
 */
#include "richtext/CharFormat.h"

namespace richtext {

namespace {

// Differs when only one side is automatic, or both are explicit with different values; two
// automatic colours are equal whatever values they hold.
bool ColourDiffers(const CharFormat& a, const CharFormat& b, uint32_t autoBit, ColorRef ca,
                   ColorRef cb) {
    bool autoA = a.dwEffects & autoBit;
    bool autoB = b.dwEffects & autoBit;
    if (autoA != autoB)
        return true;
    return !autoA && ca != cb;
}

} // namespace

uint32_t CharFormat::DifferingMask(const CharFormat& a, const CharFormat& b) {
    uint32_t mask = 0;
    // XOR leaves set just the effect bits in which a and b disagree.
    const uint32_t effects = a.dwEffects ^ b.dwEffects;
    for (uint32_t bit :
         {CFE_BOLD, CFE_ITALIC, CFE_UNDERLINE, CFE_STRIKEOUT, CFE_PROTECTED, CFE_ALLCAPS}) {
        if (effects & bit)
            mask |= bit; // each of these effect bits equals its mask bit
    }
    // Either script bit differing sets the one shared two-bit mask.
    if (effects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT))
        mask |= CFM_SUBSCRIPT;
    if (a.bUnderlineType != b.bUnderlineType)
        mask |= CFM_UNDERLINETYPE;
    if (ColourDiffers(a, b, CFE_AUTOCOLOR, a.crTextColor, b.crTextColor))
        mask |= CFM_COLOR;
    if (ColourDiffers(a, b, CFE_AUTOBACKCOLOR, a.crBackColor, b.crBackColor))
        mask |= CFM_BACKCOLOR;
    if (a.bCharSet != b.bCharSet)
        mask |= CFM_CHARSET;
    if (a.szFaceName != b.szFaceName)
        mask |= CFM_FACE;
    if (a.yHeight != b.yHeight)
        mask |= CFM_SIZE;
    if (a.yOffset != b.yOffset)
        mask |= CFM_OFFSET;
    return mask;
}

CharFormat CharFormat::Plain(const QString& face, int32_t heightTwips) {
    CharFormat cf;
    cf.dwMask = CFM_ALL_KNOWN;
    // Automatic colours make the zero colour values count for nothing in DifferingMask.
    cf.dwEffects = CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR;
    cf.yHeight = heightTwips;
    cf.szFaceName = face.left(kFaceNameMax);
    return cf;
}

} // namespace richtext
