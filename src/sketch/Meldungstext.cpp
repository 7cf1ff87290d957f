// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch/Meldungstext.h"

#include <cerrno>

// Turns an errno into the German phrase set in parentheses by DateiZugriffsFehler; any number not
// listed gives "Systemfehler" with the number.
QString SystemFehlerText(int fehlernummer) {
    switch (fehlernummer) {
    case EACCES:
    case EPERM:
        return QStringLiteral("keine Berechtigung");
    case ENOSPC:
#ifdef EDQUOT
    // Not every platform defines EDQUOT; a full quota reads like a full disk.
    case EDQUOT:
#endif
        return QStringLiteral("kein Platz mehr auf dem Datenträger");
    case EFBIG:
        return QStringLiteral("die Datei wird zu groß");
    case ENAMETOOLONG:
        return QStringLiteral("der Name ist zu lang");
    case EISDIR:
        return QStringLiteral("das ist ein Ordner");
    case ENOENT:
        return QStringLiteral("die Datei oder ihr Ordner fehlt");
    case ENOTDIR:
        return QStringLiteral("ein Teil des Pfades ist kein Ordner");
    case ELOOP:
        return QStringLiteral("die Verknüpfungen führen im Kreis");
    case EROFS:
        return QStringLiteral("der Datenträger ist schreibgeschützt");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler des Datenträgers");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("zu viele offene Dateien");
    case EEXIST:
        return QStringLiteral("es gibt schon eine Datei dieses Namens");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("die Datei wird gerade benutzt");
    default:
        return QStringLiteral("Systemfehler %1").arg(fehlernummer);
    }
}

// Keeps the start and end around an ellipsis, the result exactly max characters long: for max 10,
// hinten is 3, so 6 characters, "…", then the last 3. Below 2 the name stays whole.
QString NameGekuerzt(const QString& name, qsizetype max) {
    if (name.size() <= max || max < 2)
        return name;
    const qsizetype hinten = (max - 1) / 3;
    return name.left(max - 1 - hinten) + QStringLiteral("…") + name.right(hinten);
}

// Cuts only at the end: for max 5, the first 4 characters and "…".
QString TextGekuerzt(const QString& text, qsizetype max) {
    if (text.size() <= max || max < 1)
        return text;
    return text.left(max - 1) + QStringLiteral("…");
}

// Every control character but the newline, tabs included, becomes "?".
QString Druckbar(const QString& text) {
    QString aus = text;
    for (QChar& c : aus) {
        if (c != u'\n' && c.category() == QChar::Other_Control)
            c = u'?';
    }
    return aus;
}
