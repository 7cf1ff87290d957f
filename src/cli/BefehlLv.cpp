// SPDX-License-Identifier: GPL-3.0-or-later
// aufmass lv DATEI: the positions of a client's GAEB tender, one a line,
// tab-separated: number, unit, tender quantity with all its digits, short
// text after the bill's flags ("[Eventual] ").

#include "cli/Befehle.h"

#include <cstdio>

#include "quantities/Zahlentext.h"
#include "sketch/Meldungstext.h"
#include "tender/Leistungsverzeichnis.h"

int befehlLv(const QStringList& argumente) {
    if (argumente.size() != 1 || argumente.first().startsWith(u'-'))
        return nutzungZeigen();
    Leistungsverzeichnis lv;
    try {
        lv = LvLesen(argumente.first());
    } catch (const LvFehler& fehler) {
        ausgeben(stderr, fehler.grund() + u'\n');
        return 2;
    }
    QString text;
    for (const LvPosition& p : lv.Positionen) {
        // Only the separators are tabs, and nothing from the file steers the terminal.
        const auto feld = [](QString s) { return Druckbar(s.replace(u'\t', u' ')); };
        text += feld(p.Oz) + u'\t' + feld(p.Einheit) + u'\t' +
                (p.Menge ? DezimalText(*p.Menge, 3) : QString()) + u'\t' +
                feld(LvMerkmale(p) + p.Kurztext) + u'\n';
    }
    if (!schreiben(stdout, text.toUtf8())) {
        std::fputs("Die Ausgabe lässt sich nicht schreiben.\n", stderr);
        return 1;
    }
    return 0;
}
