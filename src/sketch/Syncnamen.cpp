// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch/Syncnamen.h"

#include <QRegularExpression>
#include <optional>

#include "sketch/Ablage.h"

namespace {

// The room extension, compared in any case by ZazorenEndung.
const QString Endung = QStringLiteral(".skz");

// The extension a copy keeps after its mark: from the last "." on, as the
// services split a name; may be missing.
const QString EndungMuster = QStringLiteral("(\\.[^.]*)?$");

// Removes day stamps ("2026-12-17"), an optional time after them (" 101112" or " 10-11-12"), and
// counters such as "(1)", then collapses the spaces. For example " Tablet 2026-12-17 (1)" becomes
// "Tablet", and " 2026-12-17 101112" becomes empty.
QString ohneDatum(QString text) {
    static const QRegularExpression datum(
        QStringLiteral("\\d{4}-\\d{2}-\\d{2}( \\d{6}| \\d{2}[-.:]\\d{2}[-.:]\\d{2})?|\\(\\d+\\)"));
    text.remove(datum);
    return text.simplified();
}

// Drops a trailing "'s", with either apostrophe, after trimming. "Tom's " becomes "Tom", while
// "Tomas" stays unchanged.
QString ohneBesitz(QString name) {
    name = name.simplified();
    for (const QString& s : {QStringLiteral("'s"), QStringLiteral("\u2019s")}) {
        if (name.endsWith(s))
            name.chop(s.size());
    }
    return name.simplified();
}

// Group 1 is the name before the mark, group 2 the device id and group 3 the extension.
// "0010#Küche.sync-conflict-20261218-000120-YQOB5SN.skz" gives Original "0010#Küche.skz" and
// Geraet "YQOB5SN".
std::optional<SyncName> syncthingKopie(const QString& datei) {
    static const QRegularExpression muster(QStringLiteral("^(.*)\\.sync-conflict-\\d{8}-\\d{6}-"
                                                          "([A-Za-z0-9]+)") +
                                           EndungMuster);
    const auto treffer = muster.match(datei);
    if (!treffer.hasMatch())
        return std::nullopt;
    return SyncName{SyncArt::Konfliktkopie, treffer.captured(1) + treffer.captured(3),
                    treffer.captured(2)};
}

// Nextcloud, ownCloud and Dropbox put their mark in brackets before the
// extension: " (conflicted copy 2026-12-17 101112)", " (Tom's conflicted
// copy 2026-12-17)", " (Tablet 2 in Konflikt stehende Kopie 2026-12-17)",
// a second one of the same day with " (1)" inside.
std::optional<SyncName> klammerKopie(const QString& datei) {
    // The lazy group 1 ends at the first " (" that opens a mark. Group 2 holds what stands before
    // the mark words (owner or device), and group 4 what follows them up to the closing bracket,
    // with room for one nested "(n)".
    static const QRegularExpression muster(
        QStringLiteral("^(.+?) \\(([^()]*?)(conflicted copy|in Konflikt stehende Kopie)"
                       "([^()]*(?:\\(\\d+\\)[^()]*)?)\\)") +
            EndungMuster,
        QRegularExpression::CaseInsensitiveOption);
    const auto treffer = muster.match(datei);
    if (!treffer.hasMatch())
        return std::nullopt;
    // The owner or device comes before the mark words. Without one, the text after them, stripped
    // of dates and counters, is used. "Plan (conflicted copy 2026-12-17 101112).skz" gives
    // Original "Plan.skz" and an empty Geraet.
    QString geraet = ohneBesitz(treffer.captured(2));
    if (geraet.isEmpty())
        geraet = ohneDatum(treffer.captured(4));
    return SyncName{SyncArt::Konfliktkopie, treffer.captured(1) + treffer.captured(5), geraet};
}

std::optional<SyncName> unterstrichKopie(const QString& datei) {
    // Group 2 runs from "_conflict-" up to the first "." and must hold six digits in a row.
    static const QRegularExpression muster(QStringLiteral("^(.+?)_conflict-([^.]*\\d{6}[^.]*)") +
                                           EndungMuster);
    const auto treffer = muster.match(datei);
    if (!treffer.hasMatch())
        return std::nullopt;
    // ownCloud writes a user before the time: "_conflict-anna-20261217-101112".
    static const QRegularExpression zeit(QStringLiteral("-?\\d{8}-\\d{6}$"));
    // "anna-20261217-101112" loses its time stamp and leaves "anna". "20261217-101112" leaves
    // nothing.
    QString geraet = treffer.captured(2);
    geraet.remove(zeit);
    // A remainder that begins with a digit is given as no device.
    if (!geraet.isEmpty() && geraet.front().isDigit())
        geraet.clear();
    return SyncName{SyncArt::Konfliktkopie, treffer.captured(1) + treffer.captured(3), geraet};
}

// Syncthing's names count as temporary only with both the prefix and ".tmp". Every other name is
// judged by SpeicherRest.
bool temporaer(const QString& datei) {
    if (datei.endsWith(QStringLiteral(".tmp"), Qt::CaseInsensitive) &&
        (datei.startsWith(QStringLiteral("~syncthing~")) ||
         datei.startsWith(QStringLiteral(".syncthing."))))
        return true;
    return SpeicherRest(datei);
}

} // namespace

bool ZazorenEndung(const QString& datei) {
    return datei.endsWith(Endung, Qt::CaseInsensitive);
}

// Temporary names are tested first, then the three copy forms, and rooms last. A conflict copy
// ending in ".skz" therefore never counts as a room. A name that passes a substring guard but
// fails its pattern falls through to the later tests.
SyncName SyncNameDeuten(const QString& datei) {
    if (temporaer(datei))
        return {SyncArt::Temporaer, {}, {}};
    // Cheap tests first: a project folder may hold thousands of rooms.
    if (datei.contains(QStringLiteral(".sync-conflict-"))) {
        if (auto kopie = syncthingKopie(datei))
            return *kopie;
    }
    if (datei.contains(QStringLiteral(" (")) &&
        (datei.contains(QStringLiteral("conflicted copy"), Qt::CaseInsensitive) ||
         datei.contains(QStringLiteral("Konflikt stehende Kopie"), Qt::CaseInsensitive))) {
        if (auto kopie = klammerKopie(datei))
            return *kopie;
    }
    if (datei.contains(QStringLiteral("_conflict-"))) {
        if (auto kopie = unterstrichKopie(datei))
            return *kopie;
    }
    // A ".skz" name beginning with "." is not a room and ends as Anderes.
    if (ZazorenEndung(datei) && !datei.startsWith(u'.'))
        return {SyncArt::Zazore, {}, {}};
    // Default members: Art is Anderes, and both texts are empty.
    return {};
}

// The device part is added only when the copy's name held one.
QString KonfliktText(const Konfliktkopie& kopie) {
    QString text = QStringLiteral("%1: Konfliktkopie von %2").arg(kopie.Datei, kopie.Original);
    if (!kopie.Geraet.isEmpty())
        text += QStringLiteral(" (Gerät %1)").arg(kopie.Geraet);
    return text;
}
