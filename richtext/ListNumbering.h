// Bullets and numbering over Qt lists: each maximal run of consecutive paragraphs with the same
// numbering is one QTextList of its own, so numbers count as the Windows control counts them.
#pragma once

#include "richtext/ParaFormat.h"

#include <QString>
#include <vector>

class QTextDocument;

namespace richtext {

// Gives the blocks first, first+1, ... the numbering fields (wNumbering, wNumberingStyle,
// wNumberingStart) of the records, one record per block, and regroups the lists around them.
void SetNumbering(QTextDocument& document, int firstBlock, const std::vector<ParaFormat>& records);

// The label of the item at index (0 for the first) of a numbered run: "1)", "b.", "(iv)"; the
// bullet is U+00B7, the character the Symbol font shows as a bullet.
QString NumberLabel(const ParaFormat& record, int index);

} // namespace richtext
