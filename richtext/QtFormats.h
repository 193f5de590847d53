// Translation between the Rich Edit format records and Qt's text formats. Exact twips are kept as
// user properties beside Qt's own values, so a value read back is the value written.
#pragma once

#include "richtext/CharFormat.h"
#include "richtext/ParaFormat.h"

#include <QFont>
#include <QTextFormat>

class QTextList;

namespace richtext {

// Qt's document units are pixels at 96 dpi: 15 twips to the pixel.
inline constexpr double kTwipsPerPixel = 15.0;

// User properties this layer keeps on Qt formats.
enum FormatProperty : int {
    PropHeightTwips = QTextFormat::UserProperty + 0x5100,
    PropOffsetTwips,
    PropCharSet,
    PropPitchAndFamily,
    PropProtected,
    PropStartIndent,
    PropParaOffset,
    PropRightIndent,
    PropSpaceBefore,
    PropSpaceAfter,
    PropLineRule,
    PropLineValue,
    PropNumberingStart,
};

// The complete record of a Qt character format, every mask bit set. What the format leaves
// unset (family, size) comes from the document's default font.
CharFormat CharFormatFromQt(const QTextCharFormat& format, const QFont& defaultFont);
// Writes the attributes named in record.dwMask into format; the others stay.
void ApplyCharFormat(QTextCharFormat& format, const CharFormat& record);
// The Qt format that holds exactly the complete record.
QTextCharFormat QtCharFormat(const CharFormat& record);

// The complete record of a paragraph, numbering taken from the list the block belongs to.
ParaFormat ParaFormatFromQt(const QTextBlockFormat& format, const QTextList* list);
// Writes the masked attributes except numbering (lists are kept by ListNumbering).
void ApplyParaFormat(QTextBlockFormat& format, const ParaFormat& record);

// The list format of a numbered paragraph record (numbering 1 to 6).
QTextListFormat QtListFormat(const ParaFormat& record);
// Fills wNumbering, wNumberingStyle and wNumberingStart from a list format.
void NumberingFromQt(const QTextListFormat& format, ParaFormat& record);

} // namespace richtext
