#include "app/dialogs/TextMatch.h"

#include <QChar>
#include <algorithm>

namespace {

// Words are runs of letters, digits and underscores of one kind of script: a change between
// Latin, kanji, hiragana and katakana also ends a word, so a whole-word search works in Japanese
// text that has no spaces.
enum class WordClass { None, Alphanumeric, Han, Hiragana, Katakana };

WordClass ClassOf(char32_t c) {
    if (c == u'_')
        return WordClass::Alphanumeric;
    if (c == 0x30FC || (c >= 0xFF70 && c <= 0xFF9F)) // prolonged sound mark, half-width katakana
        return WordClass::Katakana;
    if (!QChar::isLetterOrNumber(c))
        return WordClass::None;
    switch (QChar::script(c)) {
    case QChar::Script_Han:
        return WordClass::Han;
    case QChar::Script_Hiragana:
        return WordClass::Hiragana;
    case QChar::Script_Katakana:
        return WordClass::Katakana;
    default:
        return WordClass::Alphanumeric;
    }
}

char32_t CodePointAt(QStringView text, qsizetype i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    return text[i].unicode();
}

char32_t CodePointBefore(QStringView text, qsizetype i) {
    if (text[i - 1].isLowSurrogate() && i >= 2 && text[i - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[i - 2], text[i - 1]);
    return text[i - 1].unicode();
}

// True when position pos lies inside a word, between two word characters of one class.
bool CutsWord(QStringView text, qsizetype pos) {
    if (pos <= 0 || pos >= text.size())
        return false;
    const WordClass before = ClassOf(CodePointBefore(text, pos));
    return before != WordClass::None && before == ClassOf(CodePointAt(text, pos));
}

} // namespace

TextRange FindInText(QStringView text, QStringView what, TextRange range, uint32_t flags) {
    const auto length = int(text.size());
    const auto size = int(what.size());
    if (size == 0)
        return {};
    const Qt::CaseSensitivity cs = (flags & FR_MATCHCASE) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool wholeWord = flags & FR_WHOLEWORD;
    const auto acceptable = [&](qsizetype pos) {
        return !wholeWord || (!CutsWord(text, pos) && !CutsWord(text, pos + size));
    };
    const int start = std::clamp(range.cpMin, 0, length);

    if (flags & FR_DOWN) {
        const int end = (range.cpMax < 0 || range.cpMax > length) ? length : range.cpMax;
        if (end < start)
            return {};
        const QStringView inside = text.first(end);
        for (qsizetype from = start;;) {
            const qsizetype pos = inside.indexOf(what, from, cs);
            if (pos < 0)
                return {};
            if (acceptable(pos))
                return {int(pos), int(pos) + size};
            from = pos + 1;
        }
    }

    // Upwards the match has to end at or before the start and begin at or after cpMax.
    const int end = std::clamp(range.cpMax, 0, length);
    if (end > start)
        return {};
    const QStringView inside = text.first(start);
    for (qsizetype from = start - size; from >= end;) {
        const qsizetype pos = inside.lastIndexOf(what, from, cs);
        if (pos < end)
            return {};
        if (acceptable(pos))
            return {int(pos), int(pos) + size};
        from = pos - 1;
    }
    return {};
}

bool SameText(QStringView a, QStringView b, bool matchCase) {
    return a.size() == b.size() &&
           a.compare(b, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}
