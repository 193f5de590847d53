// Finding a text inside the editor's text the way the Windows control's find request does: a
// range whose first end is where the search begins, a direction, letter case and whole words.
#pragma once

#include <QStringView>
#include <cstdint>

// Flags of the find request and of the find dialogs' notifications, with the platform's values.
inline constexpr uint32_t FR_DOWN = 0x1;
inline constexpr uint32_t FR_WHOLEWORD = 0x2;
inline constexpr uint32_t FR_MATCHCASE = 0x4;
inline constexpr uint32_t FR_FINDNEXT = 0x8;
inline constexpr uint32_t FR_REPLACE = 0x10;
inline constexpr uint32_t FR_REPLACEALL = 0x20;
inline constexpr uint32_t FR_DIALOGTERM = 0x40;

// A range of character positions. In a search, cpMin is where the search starts and cpMax where
// it stops: downwards cpMin <= cpMax (cpMax -1 means the end of the text), upwards cpMin >= cpMax.
// As a result, the match [cpMin, cpMax), or -1, -1 when there is none.
struct TextRange {
    int cpMin = -1;
    int cpMax = -1;
    bool Found() const { return cpMin >= 0; }
};

// The occurrence of what inside range that lies nearest to range.cpMin in the search direction
// (FR_DOWN set: downwards; clear: upwards, ending at or before cpMin). FR_MATCHCASE compares
// letter case; FR_WHOLEWORD refuses a match that continues a word on either side. The match lies
// wholly inside the range; the whole-word test looks at the real neighbours outside it. An empty
// text is found nowhere.
TextRange FindInText(QStringView text, QStringView what, TextRange range, uint32_t flags);

// Equal texts of equal length, letter case compared only with matchCase.
bool SameText(QStringView a, QStringView b, bool matchCase);
