/*
 * Converts the classic pipe-separated filter pairs into one Qt name-filter string, with the
 * filters joined by ";;".
 */
#include "app/FileDialogs.h"

#include <QStringList>

QString FileDialogs::ToQtFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Walks the text and pattern pairs, and a trailing part without a partner is dropped. The
    // first empty text (the "||" end) stops it. For example, "Text|*.a;*.*||" gives "Text (*.a
    // *)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}
