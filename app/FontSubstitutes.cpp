/*
 * Maps Windows Japanese face names to whichever of their candidate faces are installed, asking
 * QFontDatabase on every lookup. InstallFontSubstitutes registers each name that has at least one
 * installed candidate with QFont. AvailableWindowsFaces applies the same test to the first
 * kListedNames entries only. JapaneseUiFaces returns the installed faces from the proportional
 * gothic list.
 */
#include "app/FontSubstitutes.h"

#include <QFont>
#include <QFontDatabase>

namespace {

struct Substitute {
    const char* windowsName;
    const char* faces; // installed candidates, best first, separated by "|"
};

// Several Windows names share one of these lists, so a list's order decides the substitute for all
// of them.
constexpr const char* kProportionalGothic = "IPAPGothic|IPA Pゴシック|Noto Sans CJK JP|IPAGothic";
constexpr const char* kFixedGothic = "IPAGothic|IPAゴシック|Noto Sans Mono CJK JP|Noto Sans CJK JP";
constexpr const char* kProportionalMincho = "IPAPMincho|IPA P明朝|Noto Serif CJK JP|IPAMincho";
constexpr const char* kFixedMincho = "IPAMincho|IPA明朝|Noto Serif CJK JP";

// The Japanese spellings are the names a Japanese Windows lists; they come first so the name
// box offers them.
constexpr Substitute kSubstitutes[] = {
    {"ＭＳ Ｐゴシック", kProportionalGothic}, {"ＭＳ ゴシック", kFixedGothic},
    {"ＭＳ Ｐ明朝", kProportionalMincho},     {"ＭＳ 明朝", kFixedMincho},
    {"メイリオ", kProportionalGothic},        {"Yu Gothic", kProportionalGothic},
    {"MS PGothic", kProportionalGothic},      {"MS Gothic", kFixedGothic},
    {"MS PMincho", kProportionalMincho},      {"MS Mincho", kFixedMincho},
    {"Meiryo", kProportionalGothic},          {"MS UI Gothic", kProportionalGothic},
};

// How many leading entries of kSubstitutes the name box shows.
constexpr int kListedNames = 6;

// The result keeps the table's order and spelling, not the database's, and the match ignores case.
// An empty result means no candidate is installed, and both callers then skip the name.
QStringList InstalledOf(const char* faces) {
    const QStringList installed = QFontDatabase::families();
    QStringList found;
    for (const QString& face : QString::fromUtf8(faces).split(u'|'))
        if (installed.contains(face, Qt::CaseInsensitive))
            found.append(face);
    return found;
}

} // namespace

void InstallFontSubstitutes() {
    for (const Substitute& s : kSubstitutes) {
        const QStringList faces = InstalledOf(s.faces);
        if (!faces.isEmpty())
            QFont::insertSubstitutions(QString::fromUtf8(s.windowsName), faces);
    }
}

QStringList AvailableWindowsFaces() {
    QStringList names;
    // Only the leading entries are checked, so kListedNames must stay within the table's twelve
    // entries.
    for (int i = 0; i < kListedNames; ++i)
        if (!InstalledOf(kSubstitutes[i].faces).isEmpty())
            names.append(QString::fromUtf8(kSubstitutes[i].windowsName));
    return names;
}

QStringList JapaneseUiFaces() {
    return InstalledOf(kProportionalGothic);
}
