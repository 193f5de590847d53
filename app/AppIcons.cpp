/*
 * Maps command ids to toolbar button images and builds the program icon. Each button image is
 * looked up by its theme name first. QIcon::fromTheme falls back to the bundled PNG set when the
 * current theme lacks that name.
 */
#include "app/AppIcons.h"

#include "app/CommandIds.h"

namespace {

struct IconEntry {
    int id;
    const char* themeName; // freedesktop icon naming
    const char* bundled;   // file under :/icons/<size>/
};

// One row per command with a button; a command missing from this table gets a null icon from
// CommandIcon.
constexpr IconEntry kIcons[] = {
    {cmd::New, "document-new", "new"},
    {cmd::Open, "document-open", "open"},
    {cmd::Save, "document-save", "save"},
    {cmd::Find, "edit-find", "find"},
    {cmd::ViewOnly, "changes-prevent", "viewonly"},
    {cmd::Cut, "edit-cut", "cut"},
    {cmd::Copy, "edit-copy", "copy"},
    {cmd::Paste, "edit-paste", "paste"},
    {cmd::Undo, "edit-undo", "undo"},
    {cmd::Redo, "edit-redo", "redo"},
    {cmd::DateTime, "x-office-calendar", "datetime"},
    {cmd::Bold, "format-text-bold", "bold"},
    {cmd::Italic, "format-text-italic", "italic"},
    {cmd::Underline, "format-text-underline", "underline"},
    {cmd::Strikeout, "format-text-strikethrough", "strikeout"},
    {cmd::AlignLeft, "format-justify-left", "alignleft"},
    {cmd::AlignCenter, "format-justify-center", "center"},
    {cmd::AlignRight, "format-justify-right", "alignright"},
    {cmd::Numbering, "format-list-ordered", "numbering"},
    {cmd::Bullets, "format-list-unordered", "bullets"},
    {cmd::IndentLess, "format-indent-less", "indentless"},
    {cmd::IndentMore, "format-indent-more", "indentmore"},
    {cmd::TextColor, "format-text-color", "textcolor"},
    {cmd::BackColor, "format-fill-color", "backcolor"},
};

// Puts one PNG per size into a single icon so Qt can pick the nearest size; for name "new" and
// sizes 16 and 32 the files are :/icons/16/new.png and :/icons/32/new.png.
QIcon Bundled(const char* name, std::initializer_list<int> sizes) {
    QIcon icon;
    for (int size : sizes)
        icon.addFile(QString(":/icons/%1/%2.png").arg(size).arg(QLatin1String(name)),
                     QSize(size, size));
    return icon;
}

} // namespace

QIcon CommandIcon(int id) {
    // A linear search over the table; the first matching id wins.
    for (const IconEntry& e : kIcons)
        if (e.id == id)
            return QIcon::fromTheme(QLatin1String(e.themeName), Bundled(e.bundled, {16, 32}));
    return {};
}

QIcon ApplicationIcon() {
    return Bundled("quillvex", {16, 32, 48, 64});
}
