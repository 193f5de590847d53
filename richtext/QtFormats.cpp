/*
 * Translates between the CharFormat and ParaFormat records and Qt's character, block and list
 * formats. Qt holds points and pixels, so each Apply function also stores the exact twips in
 * custom properties beside the Qt value. The FromQt functions return those exact twips while the
 * Qt value still equals the one derived from them, and otherwise convert Qt's value back. Apply
 * functions change only what the record's mask names; the FromQt functions fill every field and
 * set the full mask.
 */
#include "richtext/QtFormats.h"

#include <QBrush>
#include <QColor>
#include <QTextList>
#include <cmath>

namespace richtext {

namespace {

// The exact value kept beside a Qt value, as long as Qt's value is still the one derived from
// it; otherwise Qt's value was changed by someone else and is converted back.
int32_t ExactOr(const QTextFormat& format, int exactProperty, double qtValue, double unitsPerQt) {
    // Example with 20 units per point: exact 241 stored next to a point size of 12.05 returns 241;
    // if the size was later set to 14, the result is 280.
    if (format.hasProperty(exactProperty)) {
        const int32_t exact = format.intProperty(exactProperty);
        if (exact / unitsPerQt == qtValue)
            return exact;
    }
    return int32_t(std::lround(qtValue * unitsPerQt));
}

ColorRef FromQColor(const QColor& c) {
    return MakeColorRef(c.red(), c.green(), c.blue());
}

QColor ToQColor(ColorRef c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// False for a missing brush or one with no style, which the callers report as an automatic colour.
bool BrushColour(const QTextFormat& format, int property, ColorRef& colour) {
    if (!format.hasProperty(property))
        return false;
    const QBrush brush = format.brushProperty(property);
    if (brush.style() == Qt::NoBrush)
        return false;
    colour = FromQColor(brush.color());
    return true;
}

// Qt's underline style for an underline type; 0 means none.
QTextCharFormat::UnderlineStyle UnderlineStyleFor(uint8_t type) {
    if (type == CFU_UNDERLINENONE)
        return QTextCharFormat::NoUnderline;
    // Every non-zero type other than dotted draws a single line.
    return type == CFU_UNDERLINEDOTTED ? QTextCharFormat::DotLine
                                       : QTextCharFormat::SingleUnderline;
}

uint8_t UnderlineTypeOf(const QTextCharFormat& format) {
    QTextCharFormat::UnderlineStyle style = format.underlineStyle();
    // A format with only the FontUnderline flag and no underline style still counts as a single
    // underline.
    if (!format.hasProperty(QTextFormat::TextUnderlineStyle) &&
        format.boolProperty(QTextFormat::FontUnderline))
        style = QTextCharFormat::SingleUnderline;
    switch (style) {
    case QTextCharFormat::NoUnderline:
    // SpellCheckUnderline reads as no underline, and any other style, such as dashes or waves, as
    // a single underline.
    case QTextCharFormat::SpellCheckUnderline:
        return CFU_UNDERLINENONE;
    case QTextCharFormat::DotLine:
        return CFU_UNDERLINEDOTTED;
    default:
        return CFU_UNDERLINE;
    }
}

void SetUnderline(QTextCharFormat& format, const CharFormat& record) {
    // CFM_UNDERLINE carries on or off in the effect bit and CFM_UNDERLINETYPE carries the kind;
    // either may come alone.
    const bool maskOn = record.dwMask & CFM_UNDERLINE;
    const bool maskType = record.dwMask & CFM_UNDERLINETYPE;
    if (!maskOn && !maskType)
        return;
    uint8_t type = UnderlineTypeOf(format);
    if (maskOn && maskType) {
        const bool on = record.dwEffects & CFE_UNDERLINE;
        // With both bits, an effect that is on with type 0 still gives a single underline.
        type = on ? (record.bUnderlineType ? record.bUnderlineType : CFU_UNDERLINE)
                  : CFU_UNDERLINENONE;
    } else if (maskOn) {
        const bool on = record.dwEffects & CFE_UNDERLINE;
        // Effect bit only: the current kind is kept when switching on, so a dotted underline stays
        // dotted.
        type = on ? (type ? type : CFU_UNDERLINE) : CFU_UNDERLINENONE;
    } else {
        type = record.bUnderlineType; // a type alone switches underline on or, with 0, off
    }
    format.setUnderlineStyle(UnderlineStyleFor(type));
}

// Qt's rendering of a raised or lowered baseline, in percent of the font height.
void UpdateBaselineOffset(QTextCharFormat& format) {
    // The offset is kept in twips, but Qt's baseline offset is a percentage of the font height, so
    // it needs both values. Example: 60 twips at 12 points gives 60*100/240 = 25 percent.
    const int32_t offset = format.intProperty(PropOffsetTwips);
    const double points = format.doubleProperty(QTextFormat::FontPointSize);
    if (offset != 0 && points > 0)
        format.setBaselineOffset(offset * 100.0 / (points * 20.0));
    else
        format.clearProperty(QTextFormat::TextBaselineOffset);
}

void SetLineSpacing(QTextBlockFormat& format, uint8_t rule, int32_t value) {
    switch (rule) {
    case kLineOneAndHalf:
        format.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
        break;
    case kLineDouble:
        format.setLineHeight(200, QTextBlockFormat::ProportionalHeight);
        break;
    case kLineAtLeast:
        format.setLineHeight(value / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
        break;
    case kLineExactly:
        format.setLineHeight(value / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
        break;
    case kLineMultiple:
        // dyLineSpacing counts twentieths of a line, so times 5 gives percent: 30 means 1.5 lines,
        // 150 percent. Zero or negative falls through to single.
        if (value > 0) {
            format.setLineHeight(value * 5.0, QTextBlockFormat::ProportionalHeight);
            break;
        }
        [[fallthrough]];
    default:
        format.setLineHeight(0, QTextBlockFormat::SingleHeight);
        break;
    }
}

void LineSpacingFromQt(const QTextBlockFormat& format, ParaFormat& record) {
    // The exact rule and value stand as long as Qt's line height is still theirs.
    if (format.hasProperty(PropLineRule)) {
        QTextBlockFormat expected;
        const auto rule = uint8_t(format.intProperty(PropLineRule));
        const int32_t value = format.intProperty(PropLineValue);
        SetLineSpacing(expected, rule, value);
        if (expected.lineHeightType() == format.lineHeightType() &&
            expected.lineHeight() == format.lineHeight()) {
            record.bLineSpacingRule = rule;
            record.dyLineSpacing = value;
            return;
        }
    }
    // Inferred from Qt alone: a proportional 120 becomes rule multiple with value 24; 100 or less
    // becomes single.
    const double height = format.lineHeight();
    record.dyLineSpacing = 0;
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        if (height == 150) {
            record.bLineSpacingRule = kLineOneAndHalf;
        } else if (height == 200) {
            record.bLineSpacingRule = kLineDouble;
        } else if (height == 100 || height <= 0) {
            record.bLineSpacingRule = kLineSingle;
        } else {
            record.bLineSpacingRule = kLineMultiple;
            record.dyLineSpacing = int32_t(std::lround(height / 5.0));
        }
        break;
    case QTextBlockFormat::MinimumHeight:
        record.bLineSpacingRule = kLineAtLeast;
        // Minimum and fixed heights are pixels, turned into rounded twips.
        record.dyLineSpacing = int32_t(std::lround(height * kTwipsPerPixel));
        break;
    case QTextBlockFormat::FixedHeight:
        record.bLineSpacingRule = kLineExactly;
        record.dyLineSpacing = int32_t(std::lround(height * kTwipsPerPixel));
        break;
    // SingleHeight and any other height type read as single spacing with value 0.
    default:
        record.bLineSpacingRule = kLineSingle;
        break;
    }
}

} // namespace

CharFormat CharFormatFromQt(const QTextCharFormat& format, const QFont& defaultFont) {
    CharFormat r;
    r.dwMask = CFM_ALL_KNOWN;
    const QStringList families = format.fontFamilies().toStringList();
    // The first family wins; with none set, the default font's family is used.
    r.szFaceName = families.isEmpty() ? defaultFont.family() : families.first();
    // Size sources in order: the point size (exact twips while still matching), the pixel size,
    // then the default font's point size, then its pixel size.
    if (format.hasProperty(QTextFormat::FontPointSize)) {
        r.yHeight = ExactOr(format, PropHeightTwips,
                            format.doubleProperty(QTextFormat::FontPointSize), 20.0);
    } else if (format.hasProperty(QTextFormat::FontPixelSize)) {
        r.yHeight = format.intProperty(QTextFormat::FontPixelSize) * int32_t(kTwipsPerPixel);
    } else if (defaultFont.pointSizeF() > 0) {
        r.yHeight = int32_t(std::lround(defaultFont.pointSizeF() * 20.0));
    } else {
        r.yHeight = int32_t(defaultFont.pixelSize() * kTwipsPerPixel);
    }
    const int weight = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight()
                                                                   : int(defaultFont.weight());
    // Any weight from DemiBold up reports as bold.
    if (weight >= QFont::DemiBold)
        r.dwEffects |= CFE_BOLD;
    const bool italic =
        format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : defaultFont.italic();
    if (italic)
        r.dwEffects |= CFE_ITALIC;
    // The underline effect follows the type, so the two never disagree in a reported record.
    r.bUnderlineType = UnderlineTypeOf(format);
    if (r.bUnderlineType != CFU_UNDERLINENONE)
        r.dwEffects |= CFE_UNDERLINE;
    if (format.fontStrikeOut())
        r.dwEffects |= CFE_STRIKEOUT;
    if (format.boolProperty(PropProtected))
        r.dwEffects |= CFE_PROTECTED;
    if (format.fontCapitalization() == QFont::AllUppercase)
        r.dwEffects |= CFE_ALLCAPS;
    // Qt holds one vertical alignment, so at most one of the two script bits is set.
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        r.dwEffects |= CFE_SUPERSCRIPT;
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        r.dwEffects |= CFE_SUBSCRIPT;
    // intProperty gives 0 for an absent property, so no stored offset reports an unmoved baseline.
    r.yOffset = format.intProperty(PropOffsetTwips);
    // A missing brush reports as automatic, matching ApplyCharFormat, which clears the brush for
    // an automatic colour.
    if (!BrushColour(format, QTextFormat::ForegroundBrush, r.crTextColor))
        r.dwEffects |= CFE_AUTOCOLOR;
    if (!BrushColour(format, QTextFormat::BackgroundBrush, r.crBackColor))
        r.dwEffects |= CFE_AUTOBACKCOLOR;
    r.bCharSet = format.hasProperty(PropCharSet) ? uint8_t(format.intProperty(PropCharSet))
                                                 : DEFAULT_CHARSET;
    r.bPitchAndFamily = uint8_t(format.intProperty(PropPitchAndFamily));
    return r;
}

void ApplyCharFormat(QTextCharFormat& format, const CharFormat& record) {
    const uint32_t mask = record.dwMask;
    const uint32_t fx = record.dwEffects;
    if (mask & CFM_FACE) {
        // The face is cut to 31 characters, and the pitch-and-family byte goes with it under the
        // same mask bit.
        format.setFontFamilies({record.szFaceName.left(kFaceNameMax)});
        format.setProperty(PropPitchAndFamily, int(record.bPitchAndFamily));
    }
    // A zero or negative height is ignored. Qt gets points (twips / 20) and the exact twips are
    // stored for CharFormatFromQt.
    if ((mask & CFM_SIZE) && record.yHeight > 0) {
        format.setFontPointSize(record.yHeight / 20.0);
        format.setProperty(PropHeightTwips, int(record.yHeight));
    }
    if (mask & CFM_BOLD)
        format.setFontWeight((fx & CFE_BOLD) ? QFont::Bold : QFont::Normal);
    if (mask & CFM_ITALIC)
        format.setFontItalic(fx & CFE_ITALIC);
    // SetUnderline reads the mask itself, since either of two mask bits can drive it.
    SetUnderline(format, record);
    if (mask & CFM_STRIKEOUT)
        format.setFontStrikeOut(fx & CFE_STRIKEOUT);
    if (mask & CFM_ALLCAPS)
        format.setFontCapitalization((fx & CFE_ALLCAPS) ? QFont::AllUppercase : QFont::MixedCase);
    if (mask & CFM_PROTECTED)
        format.setProperty(PropProtected, bool(fx & CFE_PROTECTED));
    if (mask & CFM_SUBSCRIPT) {
        // Superscript is tested first, so a record with both effect bits gives superscript;
        // neither gives the normal baseline.
        if (fx & CFE_SUPERSCRIPT)
            format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (fx & CFE_SUBSCRIPT)
            format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        else
            format.setVerticalAlignment(QTextCharFormat::AlignNormal);
    }
    // Only the twips are stored here; the Qt baseline is set at the end.
    if (mask & CFM_OFFSET)
        format.setProperty(PropOffsetTwips, int(record.yOffset));
    if (mask & CFM_COLOR) {
        // Clearing the brush rather than setting a colour keeps the colour automatic when read
        // back.
        if (fx & CFE_AUTOCOLOR)
            format.clearForeground();
        else
            format.setForeground(ToQColor(record.crTextColor));
    }
    if (mask & CFM_BACKCOLOR) {
        if (fx & CFE_AUTOBACKCOLOR)
            format.clearBackground();
        else
            format.setBackground(ToQColor(record.crBackColor));
    }
    if (mask & CFM_CHARSET)
        format.setProperty(PropCharSet, int(record.bCharSet));
    // Runs last, once size and offset are both in place, because the percentage depends on both.
    if (mask & (CFM_OFFSET | CFM_SIZE))
        UpdateBaselineOffset(format);
}

QTextCharFormat QtCharFormat(const CharFormat& record) {
    QTextCharFormat format;
    // The record's own mask is ignored: every known attribute is written into the fresh format.
    CharFormat full = record;
    full.dwMask = CFM_ALL_KNOWN;
    ApplyCharFormat(format, full);
    return format;
}

ParaFormat ParaFormatFromQt(const QTextBlockFormat& format, const QTextList* list) {
    ParaFormat r;
    r.dwMask = PFM_ALL_KNOWN;
    // Only the horizontal bits matter; left and anything unlisted map to PFA_LEFT.
    switch (format.alignment() & Qt::AlignHorizontal_Mask) {
    case Qt::AlignRight:
        r.wAlignment = PFA_RIGHT;
        break;
    case Qt::AlignHCenter:
        r.wAlignment = PFA_CENTER;
        break;
    case Qt::AlignJustify:
        r.wAlignment = PFA_JUSTIFY;
        break;
    default:
        r.wAlignment = PFA_LEFT;
        break;
    }
    // leftMargin = start + offset and textIndent = -offset; the exact pair stands while both
    // Qt values are still the ones derived from it.
    const double left = format.leftMargin();
    const double indent = format.textIndent();
    bool exact = false;
    if (format.hasProperty(PropStartIndent) && format.hasProperty(PropParaOffset)) {
        const int32_t s = format.intProperty(PropStartIndent);
        const int32_t o = format.intProperty(PropParaOffset);
        // Example in twips: start 720 and offset 360 give a left margin worth 1080 and a text
        // indent worth -360, so the first line sits at 720 and later lines at 1080.
        if ((s + o) / kTwipsPerPixel == left && -o / kTwipsPerPixel == indent) {
            r.dxStartIndent = s;
            r.dxOffset = o;
            exact = true;
        }
    }
    if (!exact) {
        // The same relation inverted: offset from the text indent, then start = left margin minus
        // offset.
        r.dxOffset = -int32_t(std::lround(indent * kTwipsPerPixel));
        r.dxStartIndent = int32_t(std::lround(left * kTwipsPerPixel)) - r.dxOffset;
    }
    // Right indent and spacings take the stored twips while Qt's pixel value still matches them.
    r.dxRightIndent = ExactOr(format, PropRightIndent, format.rightMargin(), kTwipsPerPixel);
    r.dySpaceBefore = ExactOr(format, PropSpaceBefore, format.topMargin(), kTwipsPerPixel);
    r.dySpaceAfter = ExactOr(format, PropSpaceAfter, format.bottomMargin(), kTwipsPerPixel);
    LineSpacingFromQt(format, r);
    // Numbering fields stay at none unless a list is given.
    if (list)
        NumberingFromQt(list->format(), r);
    return r;
}

void ApplyParaFormat(QTextBlockFormat& format, const ParaFormat& record) {
    const uint32_t mask = record.dwMask;
    // Values outside 1 to 4 leave the alignment unchanged; the table is indexed from PFA_LEFT = 1.
    if ((mask & PFM_ALIGNMENT) && record.wAlignment >= PFA_LEFT &&
        record.wAlignment <= PFA_JUSTIFY) {
        static const Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                                               Qt::AlignJustify};
        format.setAlignment(kAlign[record.wAlignment - 1]);
    }
    if (mask & (PFM_STARTINDENT | PFM_OFFSET)) {
        // When only one of start and offset is in the mask, the other is read from the current
        // format (exact twips if still valid), because Qt holds the two as one mixed pair of
        // margin and indent.
        const ParaFormat now = ParaFormatFromQt(format, nullptr);
        const int32_t s = (mask & PFM_STARTINDENT) ? record.dxStartIndent : now.dxStartIndent;
        const int32_t o = (mask & PFM_OFFSET) ? record.dxOffset : now.dxOffset;
        format.setLeftMargin((s + o) / kTwipsPerPixel);
        format.setTextIndent(-o / kTwipsPerPixel);
        // Both exact values are stored together, since ParaFormatFromQt accepts them only as a
        // pair.
        format.setProperty(PropStartIndent, int(s));
        format.setProperty(PropParaOffset, int(o));
    }
    if (mask & PFM_RIGHTINDENT) {
        format.setRightMargin(record.dxRightIndent / kTwipsPerPixel);
        format.setProperty(PropRightIndent, int(record.dxRightIndent));
    }
    if (mask & PFM_SPACEBEFORE) {
        format.setTopMargin(record.dySpaceBefore / kTwipsPerPixel);
        format.setProperty(PropSpaceBefore, int(record.dySpaceBefore));
    }
    if (mask & PFM_SPACEAFTER) {
        format.setBottomMargin(record.dySpaceAfter / kTwipsPerPixel);
        format.setProperty(PropSpaceAfter, int(record.dySpaceAfter));
    }
    // A rule above kLineMultiple is ignored. Rule and value are stored so LineSpacingFromQt can
    // tell multiple 30 from one-and-a-half.
    if ((mask & PFM_LINESPACING) && record.bLineSpacingRule <= kLineMultiple) {
        SetLineSpacing(format, record.bLineSpacingRule, record.dyLineSpacing);
        format.setProperty(PropLineRule, int(record.bLineSpacingRule));
        format.setProperty(PropLineValue, int(record.dyLineSpacing));
    }
}

QTextListFormat QtListFormat(const ParaFormat& record) {
    QTextListFormat format;
    format.setIndent(0); // the paragraph's own indents place it, as in the Windows control
    // Bullets, PFN_NONE and unknown kinds all get a disc and return before the start and affixes,
    // which only numbered lists carry.
    switch (record.wNumbering) {
    case PFN_ARABIC:
        format.setStyle(QTextListFormat::ListDecimal);
        break;
    case PFN_LCLETTER:
        format.setStyle(QTextListFormat::ListLowerAlpha);
        break;
    case PFN_UCLETTER:
        format.setStyle(QTextListFormat::ListUpperAlpha);
        break;
    case PFN_LCROMAN:
        format.setStyle(QTextListFormat::ListLowerRoman);
        break;
    case PFN_UCROMAN:
        format.setStyle(QTextListFormat::ListUpperRoman);
        break;
    default:
        format.setStyle(QTextListFormat::ListDisc);
        return format;
    }
    // Qt 6.4 lists always count from 1: the start is kept for the record and the RTF.
    format.setProperty(PropNumberingStart, int(record.wNumberingStart));
    // The default, PFNS_PAREN, gives no prefix and a ')' suffix.
    switch (record.wNumberingStyle) {
    case PFNS_PARENS:
        format.setNumberPrefix(QStringLiteral("("));
        format.setNumberSuffix(QStringLiteral(")"));
        break;
    case PFNS_PERIOD:
        format.setNumberPrefix(QString());
        format.setNumberSuffix(QStringLiteral("."));
        break;
    case PFNS_PLAIN:
        format.setNumberPrefix(QString());
        format.setNumberSuffix(QString());
        break;
    default:
        format.setNumberPrefix(QString());
        format.setNumberSuffix(QStringLiteral(")"));
        break;
    }
    return format;
}

void NumberingFromQt(const QTextListFormat& format, ParaFormat& record) {
    // Style and start are reset first, so a bullet or an unnumbered list leaves them at their
    // defaults.
    record.wNumberingStyle = PFNS_PAREN;
    record.wNumberingStart = 1;
    switch (format.style()) {
    case QTextListFormat::ListDecimal:
        record.wNumbering = PFN_ARABIC;
        break;
    case QTextListFormat::ListLowerAlpha:
        record.wNumbering = PFN_LCLETTER;
        break;
    case QTextListFormat::ListUpperAlpha:
        record.wNumbering = PFN_UCLETTER;
        break;
    case QTextListFormat::ListLowerRoman:
        record.wNumbering = PFN_LCROMAN;
        break;
    case QTextListFormat::ListUpperRoman:
        record.wNumbering = PFN_UCROMAN;
        break;
    // An undefined style means no list style at all, so no numbering.
    case QTextListFormat::ListStyleUndefined:
        record.wNumbering = PFN_NONE;
        return;
    default:
        record.wNumbering = PFN_BULLET; // disc, circle and square are all bullets here
        return;
    }
    // Without the stored start, numbering reads as starting at 1.
    if (format.hasProperty(PropNumberingStart))
        record.wNumberingStart = uint16_t(format.intProperty(PropNumberingStart));
    const QString prefix = format.numberPrefix();
    const QString suffix = format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix()
                                                                             : QStringLiteral(".");
    // A '(' prefix means PFNS_PARENS whatever the suffix; then ')' means PFNS_PAREN and '.'
    // PFNS_PERIOD; anything else, an empty suffix included, is PFNS_PLAIN. Example: no prefix with
    // suffix ':' reads as plain.
    if (prefix == QLatin1String("("))
        record.wNumberingStyle = PFNS_PARENS;
    else if (suffix == QLatin1String(")"))
        record.wNumberingStyle = PFNS_PAREN;
    else if (suffix == QLatin1String("."))
        record.wNumberingStyle = PFNS_PERIOD;
    else
        record.wNumberingStyle = PFNS_PLAIN;
}

} // namespace richtext
