// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A project's rooms in the order of the sketch selection, each with its
// summary, and the project's totals. Reading a project writes nothing.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "project/Raumsumme.h"
#include "sketch/Ablage.h"
#include "sketch/Zazore.h"

struct ProjektRaum {
    ZazorenZeile Zeile;
    // Set when the file was read: its figures only. The report reads the
    // file again for the room's page (RaumLesen).
    std::optional<RaumZahlen> Summe;
    // Why the file could not be read; empty when it was.
    QString Fehler;
    // The bytes read, as a size and a hash, so that reading the file again
    // finds it changed since.
    qsizetype Groesse = 0;
    std::size_t Pruefwert = 0;
};

struct ProjektSumme {
    QString Name;
    // The project folder, absolute, with a final separator.
    QString Ordner;
    Abrechnung Regel = Abrechnung::Standard;
    std::vector<ProjektRaum> Raeume;
    // Conflict copies of rooms left by a sync service: counted nowhere, but
    // the figures wait for someone to choose between the versions.
    std::vector<Konfliktkopie> Konflikte;
    // Sums over the rooms where the value is known and ZahlGueltig, exact.
    double Wand = 0, Fenster = 0, Tuer = 0, Boden = 0, Umfang = 0;
    // Sum of the rooms' ceilings (DeckeText).
    double Decke = 0;
    // The painter's quantities beyond the table's columns, summed alike.
    double Sockel = 0, LeibungFlaeche = 0, LeibungLaenge = 0;
    // True when a floor area in the sum was taken from a drawing; the same
    // for a ceiling that is such a floor.
    bool BodenUngefaehr = false;
    bool DeckeUngefaehr = false;

    int lesbareRaeume() const;
};

// Called after each room read with (done, all); false stops the reading.
using Fortschritt = std::function<bool(int, int)>;

// A project folder that cannot be listed. what() is the German message.
class ProjektFehler : public std::runtime_error {
public:
    explicit ProjektFehler(const QString& meldung);
    QString meldung() const;
};

// A readable room, whole.
struct GelesenerRaum {
    TZazore Zazore;
    RaumSumme Summe;
};

// Called with each room that was read, before its sketch is let go; its
// summary then has the rows behind the totals (RaumSumme::Zeilen).
using JeRaum = std::function<void(const ProjektRaum&, const GelesenerRaum&)>;

// Reads every listed file of the folder. A file that cannot be read is a row
// with its error and counts nowhere. Throws ProjektFehler when the folder
// cannot be read; returns nothing when `fortschritt` stopped it.
std::optional<ProjektSumme> ProjektSummeLesen(const QString& projektOrdner, int nachKomma,
                                              Abrechnung abrechnung = Abrechnung::Standard,
                                              const Fortschritt& fortschritt = {},
                                              const JeRaum& jeRaum = {});

// Reads `raum` of `projekt` again. Throws ProjektFehler when it cannot be read
// or is no longer what the summary read.
std::unique_ptr<GelesenerRaum> RaumLesen(const ProjektSumme& projekt, const ProjektRaum& raum,
                                         int nachKomma);

// One file of the folder read as the project reads its rooms (for comparing
// two versions of a room): its summary, or its error in Fehler.
ProjektRaum EinenRaumLesen(const QString& projektOrdner, const QString& datei, int nachKomma,
                           Abrechnung abrechnung);

// A readable room's row of the table (TabellenZeilen); nothing for another.
QStringList RaumTabellenZeile(const ProjektRaum& raum, int nachKomma);

// The billing rule as the report, the table and the spreadsheet name it.
QString AbrechnungText(Abrechnung abrechnung);

// The project's name: the folder's own name.
QString ProjektNameAusOrdner(const QString& projektOrdner);

// A figure as the tables and the report show it: empty when unknown,
// "Fehler" when not ZahlGueltig.
QString ZahlText(const std::optional<double>& wert, int nachKomma);

// A room's ceiling as the tables and the report show it: the one ceiling
// figure of MengeDerArt (the box's total, else the floor; "Fehler" for a box
// in error), with "≈ " where it is a floor taken from a drawing.
QString DeckeText(const RaumZahlen& summe, int nachKomma);

// The columns of the project table, as the spreadsheet's header names them.
QStringList TabellenKopf();

// The table's rows: one per readable room, then "Summe". Numbers in the fixed
// form (ZahlText); a floor area taken from a drawing starts with "≈ ", in
// the PDF, the text table and the CSV alike.
std::vector<QStringList> TabellenZeilen(const ProjektSumme& projekt, int nachKomma);

// Notes on the rooms' outlines, e.g. "0010 Küche: Umriss schließt nicht: 12 cm".
QStringList UmrissHinweise(const ProjektSumme& projekt);

// The spreadsheet file: UTF-8 with BOM, ";" between fields, CR LF, a header
// (the table's columns, then "Sockel (m)", "Leibungsfläche (m²)",
// "Leibungslänge (m)" and "Fehler"),
// one line per room in the order listed, a line "Summe" and a last line with
// the billing rule (AbrechnungText) in the designation's column. A room that
// could not be read has no figures and its reason in the last column, "Fehler".
// A text cell that a spreadsheet would take for a formula (starting with
// "=", "+", "-", "@", a tab or a carriage return) starts with "'".
QByteArray ProjektCsv(const ProjektSumme& projekt, int nachKomma);

// The same table as aligned text for a terminal, with the billing rule and
// the notes on outlines below it.
QString ProjektTabelle(const ProjektSumme& projekt, int nachKomma);

// One line per room that could not be read: file name and error.
QStringList NichtGeleseneRaeume(const ProjektSumme& projekt);
