// Draws the formatting dialogs and the find and replace dialogs into PNG files for the
// documentation: dialog_shots <folder>. Run it on a real display or under Xvfb.
#include "app/dialogs/CharEffectDialog.h"
#include "app/dialogs/DateTimeDialog.h"
#include "app/dialogs/FindReplaceDialog.h"
#include "app/dialogs/ListFormatDialog.h"
#include "app/dialogs/ParagraphDialog.h"
#include "app/dialogs/TextMatch.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPixmap>
#include <QTest>
#include <cstdio>

using namespace richtext;

namespace {

// Shows the dialog and waits until the window system reports it exposed, so that grab() captures
// painted content. It writes the PNG under `name` inside `folder`, prints "wrote" or "FAILED" with
// the path, and hides the dialog again. If exposure times out it returns false and writes nothing.
bool Save(QWidget& dialog, const QDir& folder, const char* name) {
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return false;
    // Lets pending layout and paint events run before the grab.
    QApplication::processEvents();
    const QString path = folder.filePath(QLatin1String(name));
    const bool saved = dialog.grab().save(path, "PNG");
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    dialog.hide();
    return saved;
}

} // namespace

// Exits with 1 on a wrong argument count, 0 when every shot was saved, and 2 if any save failed.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: dialog_shots <folder>\n");
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The window maps the Windows face to an installed Japanese one; do the same here.
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                               {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});

    // Each result is folded in with &=, so one failure still sets exit code 2 while the remaining
    // dialogs are drawn anyway.
    bool ok = true;
    CharFormat effects;
    // The mask also names italic, strikeout, all caps, subscript and underline type. Of those
    // effects only underline is set, so the others show as off, and the underline type shows as
    // dotted.
    effects.dwMask = CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_ALLCAPS | CFM_SUBSCRIPT |
                     CFM_UNDERLINETYPE; // bold mixed over the selection
    effects.dwEffects = CFE_UNDERLINE;
    effects.bUnderlineType = CFU_UNDERLINEDOTTED;
    CharEffectDialog effectDialog(effects);
    ok &= Save(effectDialog, folder, "char-effects.png");

    ParaFormat paragraph;
    // Start 400 with offset -400 is a hanging indent. Multiple spacing 30 is shown by the
    // paragraph dialog as 1.50, as its test below expects.
    paragraph.dwMask = PFM_ALL_KNOWN;
    paragraph.dxStartIndent = 400;
    paragraph.dxOffset = -400;
    paragraph.dxRightIndent = 200;
    paragraph.dySpaceBefore = 120;
    paragraph.wAlignment = PFA_CENTER;
    paragraph.bLineSpacingRule = kLineMultiple;
    paragraph.dyLineSpacing = 30;
    ParagraphDialog paragraphDialog(paragraph);
    ok &= Save(paragraphDialog, folder, "paragraph.png");

    ParaFormat bullets;
    bullets.dwMask = PFM_NUMBERING;
    bullets.wNumbering = PFN_BULLET;
    ListFormatDialog listDialog(bullets);
    ok &= Save(listDialog, folder, "bullets.png");

    // Uses the current time, so this image differs from run to run.
    DateTimeDialog dateDialog(nullptr, QDateTime::currentDateTime(),
                              QLocale(QLocale::Japanese, QLocale::Japan));
    ok &= Save(dateDialog, folder, "date-time.png");

    // The replace dialog opens prefilled with both the search and the replacement text.
    FindReplaceDialog replaceDialog(FindReplaceDialog::kFindReplace, QStringLiteral("色"),
                                    QStringLiteral("カラー"), FR_DOWN, nullptr);
    ok &= Save(replaceDialog, folder, "replace.png");

    FindReplaceDialog findDialog(FindReplaceDialog::kFindOnly, QStringLiteral("Quillvex"), {},
                                 FR_DOWN | FR_MATCHCASE, nullptr);
    ok &= Save(findDialog, folder, "find.png");
    return ok ? 0 : 2;
}
