#include "richtext/ListNumbering.h"

#include "richtext/QtFormats.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace richtext {

namespace {

// Pixels a list label needs left of the text.
constexpr double kLabelRoomPixels = 20.0;

struct Key {
    uint16_t numbering = PFN_NONE;
    uint16_t style = PFNS_PAREN;
    uint16_t start = 1;
    bool operator==(const Key&) const = default;
};

Key KeyOf(const ParaFormat& p) {
    if (p.wNumbering == PFN_NONE)
        return {};
    if (p.wNumbering == PFN_BULLET)
        return {PFN_BULLET, PFNS_PAREN, 1}; // style and start mean nothing for bullets
    return {p.wNumbering, p.wNumberingStyle, p.wNumberingStart};
}

Key KeyOfBlock(const QTextBlock& block) {
    ParaFormat p;
    if (const QTextList* list = block.textList())
        NumberingFromQt(list->format(), p);
    return KeyOf(p);
}

ParaFormat RecordOf(const Key& key) {
    ParaFormat p;
    p.wNumbering = key.numbering;
    p.wNumberingStyle = key.style;
    p.wNumberingStart = key.start;
    return p;
}

QString Letters(int n, char first) {
    QString s; // 1 -> a, 26 -> z, 27 -> aa
    while (n > 0) {
        --n;
        s.prepend(QChar(first + n % 26));
        n /= 26;
    }
    return s;
}

QString Roman(int n, bool upper) {
    if (n <= 0 || n >= 4000)
        return QString::number(n);
    static const struct {
        int value;
        const char* text;
    } kParts[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                  {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                  {5, "v"},    {4, "iv"},   {1, "i"}};
    QString s;
    for (const auto& part : kParts) {
        while (n >= part.value) {
            s += QLatin1String(part.text);
            n -= part.value;
        }
    }
    return upper ? s.toUpper() : s;
}

} // namespace

void SetNumbering(QTextDocument& document, int firstBlock, const std::vector<ParaFormat>& records) {
    if (records.empty())
        return;
    const int lastBlock = firstBlock + int(records.size()) - 1;
    auto wanted = [&](const QTextBlock& block) {
        const int n = block.blockNumber();
        return (n >= firstBlock && n <= lastBlock) ? KeyOf(records[size_t(n - firstBlock)])
                                                   : KeyOfBlock(block);
    };
    // Widen over the numbered paragraphs on either side: they are regrouped too, so that no
    // list is left shared by two runs.
    QTextBlock lo = document.findBlockByNumber(firstBlock);
    QTextBlock hi = document.findBlockByNumber(lastBlock);
    if (!lo.isValid() || !hi.isValid())
        return;
    while (lo.previous().isValid() && lo.previous().textList())
        lo = lo.previous();
    while (hi.next().isValid() && hi.next().textList())
        hi = hi.next();

    std::vector<std::pair<QTextBlock, Key>> blocks;
    for (QTextBlock b = lo; b.isValid(); b = b.next()) {
        blocks.emplace_back(b, wanted(b));
        if (b == hi)
            break;
    }
    for (auto& [block, key] : blocks) {
        if (QTextList* list = block.textList()) {
            const int indent = block.blockFormat().indent();
            list->remove(block);
            QTextBlockFormat format = block.blockFormat();
            format.setIndent(indent); // remove() adds the list's indent to the block's
            QTextCursor(block).setBlockFormat(format);
        }
    }
    QTextList* current = nullptr;
    Key currentKey;
    for (auto& [block, key] : blocks) {
        if (key.numbering == PFN_NONE) {
            current = nullptr;
            continue;
        }
        if (current && key == currentKey) {
            current->add(block);
            continue;
        }
        QTextCursor cursor(block);
        QTextListFormat listFormat = QtListFormat(RecordOf(key));
        // Qt draws the label left of the first line; with no room there the label would fall
        // off the page, while the Windows control shows it at the start indent and moves the
        // text aside. A list indent gives the label that room without touching the twips.
        const QTextBlockFormat blockFormat = block.blockFormat();
        if (blockFormat.leftMargin() + blockFormat.textIndent() < kLabelRoomPixels) {
            listFormat.setIndent(1);
        }
        current = cursor.createList(listFormat);
        currentKey = key;
    }
}

QString NumberLabel(const ParaFormat& record, int index) {
    const int n = record.wNumberingStart + index;
    QString number;
    switch (record.wNumbering) {
    case PFN_BULLET:
        return QString(QChar(0x00B7));
    case PFN_ARABIC:
        number = QString::number(n);
        break;
    case PFN_LCLETTER:
        number = Letters(n, 'a');
        break;
    case PFN_UCLETTER:
        number = Letters(n, 'A');
        break;
    case PFN_LCROMAN:
        number = Roman(n, false);
        break;
    case PFN_UCROMAN:
        number = Roman(n, true);
        break;
    default:
        return QString();
    }
    switch (record.wNumberingStyle) {
    case PFNS_PARENS:
        return QLatin1Char('(') + number + QLatin1Char(')');
    case PFNS_PERIOD:
        return number + QLatin1Char('.');
    case PFNS_PLAIN:
        return number;
    default:
        return number + QLatin1Char(')');
    }
}

} // namespace richtext
