// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The local side of a download: files are written below the download folder
// and nowhere else. Every step of a path is checked again, and a link met on
// the way is removed, never followed, so neither a hostile name nor a link
// planted in the folder can send a file elsewhere.

#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

// A local file or folder could not be made.
class AblageFehler : public std::runtime_error {
public:
    explicit AblageFehler(const QString& pfad)
        : std::runtime_error(pfad.toStdString()), m_pfad(pfad) {}
    QString pfad() const { return m_pfad; }

private:
    QString m_pfad;
};

// True when a name from a server listing may become a local name: not empty,
// not "." or "..", not over 255 bytes in UTF-8, and without "/", "\", "..",
// ":" or control characters.
bool UpdateNameZulaessig(const QString& name);

class TUpdateAblage {
public:
    explicit TUpdateAblage(QString downloadOrdner);

    QString downloadOrdner() const { return m_ordner; }

    // Opens a new, empty file at the "/"-separated path below the download
    // folder for writing, with the folders above it. Whatever lay there before
    // is replaced. Throws AblageFehler.
    std::unique_ptr<QFile> anlegen(const QString& relativ);

    // The local path of a relative one, with the platform's separators.
    QString lokalerPfad(const QString& relativ) const;

    // Removes every file anlegen made and then the folders it made, when empty.
    void aufraeumen();

    QStringList dateien() const { return m_dateien; }

private:
    QString m_ordner;
    QStringList m_dateien; // as made, for the clean-up
    QStringList m_ordnerAngelegt;
};
