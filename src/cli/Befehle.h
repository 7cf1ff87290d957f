// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The subcommands of `aufmass`. Each gets the arguments after its name and
// returns the exit code: 0 done, 1 failed, 2 usage error.

#include <QStringList>
#include <cstdio>
#include <optional>

#include "project/Projektsumme.h"

#include "quantities/Aufmass.h"

int befehlFormel(const QStringList& argumente);
int befehlBaum(const QStringList& argumente);
int befehlSumme(const QStringList& argumente);
int befehlBericht(const QStringList& argumente); // needs a QGuiApplication
int befehlLv(const QStringList& argumente);      // 2 also for a file that is no tender
// 1 also when written but rooms were unreadable; 2 when nothing was written
// for want of a bill, an assignment, or a position the bill lacks.
int befehlGaeb(const QStringList& argumente);

// Reads a project folder for summe and bericht. Names every room that could
// not be read on standard error; nothing, with the message there, when the
// folder cannot be read, and nothing when `fortschritt` stopped it.
std::optional<ProjektSumme> projektLesen(const QString& ordner, int nachKomma,
                                         Abrechnung abrechnung, const Fortschritt& fortschritt = {},
                                         const JeRaum& jeRaum = {});

// Names every open conflict copy of a room in the folder on standard error;
// true when there is one. Such a copy is counted nowhere, but until someone
// chooses between the versions the figures may lack a tablet's edit.
bool konflikteMelden(const QString& ordner);

// Prints the usage to standard error and returns 2.
int nutzungZeigen();

// Writes text for a terminal as UTF-8: what comes from a file or folder name
// may not steer the terminal, so control characters but line ends become "?".
// False when it cannot be written.
bool ausgeben(std::FILE* ziel, const QString& text);
// Writes the bytes as they are (--csv, for a spreadsheet file).
bool schreiben(std::FILE* ziel, const QByteArray& bytes);

// Takes "--vob" and "--standard" out of the arguments: the rule they
// choose, nothing without either. False, with a message on standard error,
// when both are there.
bool abrechnungLesen(QStringList& argumente, std::optional<Abrechnung>& wahl);

// The rule a project is billed by: the chosen one, else its project file's.
// A project file that cannot be used is named on standard error and the
// standard rule is used.
Abrechnung abrechnungFuer(const QString& projektOrdner, std::optional<Abrechnung> wahl);

// Reads "--nachkomma N" out of the arguments (N 0 … 20). Leaves the rest in
// `rest`. Returns false on a usage error.
bool nachKommaLesen(const QStringList& argumente, int& nachKomma, QStringList& rest);

// Both of the above, as baum, summe, bericht and gaeb take them. False on a
// usage error.
bool optionenLesen(const QStringList& argumente, int& nachKomma, std::optional<Abrechnung>& wahl,
                   QStringList& rest);
