// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch/Textbausteine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <algorithm>

#include "sketch/Ablage.h"
#include "sketch/Dateizugriff.h"
#include "sketch/Windows1252.h"
#include "sketch/ZazoreDatei.h"

// The path is built from the current directory at each call, so a later change of directory moves
// the file.
QString TextbausteinPfad() {
    return QDir::toNativeSeparators(QDir::currentPath() +
                                    QStringLiteral("/Temp/Aufmaß-AutoformelRaum.txt"));
}

Textbausteine TextbausteineLesen(const QString& pfad) {
    Textbausteine b;
    QByteArray bytes;
    try {
        // A result without a value leaves the bytes, and so the list, empty. A thrown read error
        // fills only Lesefehler, which keeps the file from being written over.
        bytes = DateiLesen(pfad).value_or(QByteArray());
    } catch (const DateiZugriffsFehler& f) {
        b.Lesefehler = f.grund();
        return b;
    }
    // A byte order mark decides the encoding to write back. Without one, the Windows1252 default
    // stays.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        b.Kodierung = TextKodierung::Utf8;
    else if (bytes.startsWith("\xFF\xFE"))
        b.Kodierung = TextKodierung::Utf16LE;
    else if (bytes.startsWith("\xFE\xFF"))
        b.Kodierung = TextKodierung::Utf16BE;
    for (const QString& zeile : ZazoreTextZeilen(bytes)) {
        if (!zeile.isEmpty())
            b.Texte << zeile;
    }
    // The stable sort keeps equal texts in file order. Sorting here keeps TextbausteinEinfuegen's
    // binary search right even for a hand-edited file.
    std::stable_sort(b.Texte.begin(), b.Texte.end(), TextVorText);
    return b;
}

QByteArray TextbausteinBytes(const Textbausteine& bausteine) {
    QString text;
    // Each text, the last included, ends in CR LF.
    for (const QString& t : bausteine.Texte)
        text += t + QStringLiteral("\r\n");
    // The mark is written first, so the next read finds the same encoding again.
    const auto unicode = [&text](QStringConverter::Encoding kodierung, const char* bom) {
        QStringEncoder kodierer(kodierung);
        return QByteArray(bom) + QByteArray(kodierer.encode(text));
    };
    switch (bausteine.Kodierung) {
    case TextKodierung::Utf8:
        return unicode(QStringConverter::Utf8, "\xEF\xBB\xBF");
    case TextKodierung::Utf16LE:
        return unicode(QStringConverter::Utf16LE, "\xFF\xFE");
    case TextKodierung::Utf16BE:
        return unicode(QStringConverter::Utf16BE, "\xFE\xFF");
    case TextKodierung::Windows1252:
        break;
    }
    // Windows1252 and any other value end here.
    return windows1252Kodieren(text);
}

bool TextbausteineSchreiben(const QString& pfad, const Textbausteine& bausteine, QString* grund) {
    // Nothing to keep: succeeds when no file is there or it could be removed.
    if (bausteine.Texte.isEmpty())
        return !QFileInfo::exists(pfad) || QFile::remove(pfad);
    if (!QDir().mkpath(QFileInfo(pfad).absolutePath())) {
        if (grund)
            *grund = QStringLiteral("Der Ordner lässt sich nicht anlegen.");
        return false;
    }
    try {
        DateiErsetzen(pfad, TextbausteinBytes(bausteine));
    } catch (const DateiZugriffsFehler& f) {
        if (grund)
            *grund = f.grund();
        return false;
    }
    return true;
}

qsizetype TextbausteinEinfuegen(QStringList& texte, const QString& text) {
    // upper_bound places the text after any equal ones. Inserting "Diele" into ["Bad", "Flur"]
    // gives index 1.
    const auto stelle = std::upper_bound(texte.begin(), texte.end(), text, TextVorText);
    const qsizetype index = stelle - texte.begin();
    texte.insert(index, text);
    return index;
}
