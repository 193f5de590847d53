/*
 * Classifies paths for the file commands: the extension decides the document format, links are
 * followed to their targets, and extensions are replaced to derive export names. Format lookup and
 * replacement share one helper that finds the extension. It counts a dot only when it comes after
 * the last slash. Link resolution handles symbolic links through QFileInfo and desktop files by
 * reading their entry.
 */
#include "app/DocumentPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// The position of the extension's dot in the last component, or npos.
size_t ExtensionStart(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory: in "/a.b/c" the dot at 2 lies before the
    // slash at 4, so there is no extension. A leading dot, as in "/x/.atx2", still counts as an
    // extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string::npos;
    return dot;
}

// The URL of a desktop entry of type Link, read as the desktop-entry format lays it out.
QString DesktopLinkUrl(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    bool inEntry = false;
    QString type;
    QString url;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Keys count only inside the [Desktop Entry] group; any other group header turns
            // reading off until that header appears again.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // A key that appears again overrides its earlier value.
        if (key == QLatin1String("Type"))
            type = value;
        else if (key == QLatin1String("URL"))
            url = value;
    }
    // A URL is returned only for Type=Link, so an entry of any other type gives empty even when it
    // carries a URL key.
    return type == QLatin1String("Link") ? url : QString();
}

} // namespace

DocumentFormat FormatFromExtension(const std::string& path) {
    const size_t dot = ExtensionStart(path);
    if (dot == std::string::npos)
        return DocumentFormat::Other;
    // The extension is compared lower-cased, so "NOTE.ATX2" is DX.
    const QString extension = QString::fromStdString(path.substr(dot)).toLower();
    if (extension == QLatin1String(".atx2"))
        return DocumentFormat::DX;
    if (extension == QLatin1String(".atxt"))
        return DocumentFormat::V1;
    if (extension == QLatin1String(".atxa"))
        return DocumentFormat::A;
    return DocumentFormat::Other;
}

bool ResolveShortcut(const std::string& path, std::string& target) {
    const QFileInfo info(QString::fromStdString(path));
    if (info.isSymLink()) {
        const QString resolved = info.symLinkTarget();
        // An empty target means the link could not be read, and it counts as no link.
        if (resolved.isEmpty())
            return false;
        target = resolved.toStdString();
        return true;
    }
    // compare returns 0 on a match, so any suffix other than "desktop" (in any case) is rejected.
    if (!info.isFile() || info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive))
        return false;
    const QUrl url(DesktopLinkUrl(info.filePath()));
    // An empty URL, from a missing or non-Link entry, or a URL that is not a file: URL is not
    // taken as a link to a document.
    if (!url.isLocalFile())
        return false;
    target = url.toLocalFile().toStdString();
    return true;
}

std::string ReplaceExtension(const std::string& path, const std::string& extension) {
    const size_t dot = ExtensionStart(path);
    // For "/d/notes.atx2" and ".atxt" this gives "/d/notes.atxt"; for "/d/notes" it gives
    // "/d/notes.atxt" as well.
    return (dot == std::string::npos ? path : path.substr(0, dot)) + extension;
}
