#include "sketch/Textbausteine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>
#include <algorithm>

#include "sketch/Ablage.h"
#include "sketch/Windows1252.h"
#include "sketch/ZazoreDatei.h"

QString TextbausteinPfad() {
    return QDir::toNativeSeparators(QDir::currentPath() +
                                    QStringLiteral("/Temp/Aufmaß-AutoformelRaum.txt"));
}

Textbausteine TextbausteineLesen(const QString& pfad) {
    Textbausteine b;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return b;
    const QByteArray bytes = datei.readAll();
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
    std::stable_sort(b.Texte.begin(), b.Texte.end(), TextVorText);
    return b;
}

QByteArray TextbausteinBytes(const Textbausteine& bausteine) {
    QString text;
    for (const QString& t : bausteine.Texte)
        text += t + QStringLiteral("\r\n");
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
    return windows1252Kodieren(text);
}

bool TextbausteineSchreiben(const QString& pfad, const Textbausteine& bausteine) {
    if (bausteine.Texte.isEmpty())
        return !QFileInfo::exists(pfad) || QFile::remove(pfad);
    if (!QDir().mkpath(QFileInfo(pfad).absolutePath()))
        return false;
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        return false;
    datei.write(TextbausteinBytes(bausteine));
    return datei.commit();
}

qsizetype TextbausteinEinfuegen(QStringList& texte, const QString& text) {
    const auto stelle = std::upper_bound(texte.begin(), texte.end(), text, TextVorText);
    const qsizetype index = stelle - texte.begin();
    texte.insert(index, text);
    return index;
}
