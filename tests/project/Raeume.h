#pragma once
// Rooms and projects for the report tests.

#include <QDir>
#include <QFile>
#include <QString>
#include <initializer_list>
#include <utility>

#include "GuiAnwendung.h"

#include "sketch/Vorlagen.h"
#include "sketch/Zazore.h"
#include "sketch/ZazoreDatei.h"

inline TWand wandVon(double x1, double y1, double x2, double y2, double laenge) {
    return {x1, y1, x2, y2, laenge, 0, 0};
}

// An outline through the points, closing back to the first, with the lengths.
inline TZazore umriss(std::initializer_list<std::pair<double, double>> punkte,
                      std::initializer_list<double> laengen, double massstab = 100) {
    TZazore z;
    z.RaumHoehe = QStringLiteral("2,50");
    z.Massstab = massstab;
    const std::vector<std::pair<double, double>> p(punkte);
    const std::vector<double> l(laengen);
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        z.Waende[i] = wandVon(a.first, a.second, b.first, b.second, l[i]);
    }
    z.AnzahlWaende = int(p.size());
    z.FormelFelder.resize(p.size());
    return z;
}

// 0010#Küche: a rectangle 4,00 × 3,00, room height 2,50, a window
// 1,20 × 1,40 with reveal 0,25 on wall 1 and a door 0,90 × 2,10 on wall 3.
inline TZazore kueche() {
    TZazore z = umriss({{100, 100}, {900, 100}, {900, 700}, {100, 700}}, {4, 3, 4, 3}, 200);
    z.VorlageRechteck = true;
    z.MassstabOffen = false;
    z.Oeffnungen[0] = {900, 200, 900, 440, 1, 1.2, 1.4, 0.25, ArtFenster};
    z.Oeffnungen[1] = {100, 600, 100, 420, 3, 0.9, 2.1, 0, ArtTuer};
    z.AnzahlOeffnungen = 2;
    return z;
}

inline void dateiSchreiben(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    if (f.open(QIODevice::WriteOnly))
        f.write(inhalt);
}

// A project of three readable rooms (listed 0005 Flur, 0010 Küche, 0020 Bad)
// and a broken file; returns the folder with a final separator.
inline QString dreiRaeume(const QString& wurzel, const QString& name = QStringLiteral("Haus")) {
    const QString ordner = wurzel + u'/' + name + u'/';
    QDir().mkpath(ordner);
    ZazoreSpeichern(ordner + QStringLiteral("0010#Küche.skz"), kueche());
    TZazore bad = umriss({{100, 100}, {400, 100}, {400, 300}, {100, 300}}, {2.5, 2, 2.5, 2});
    bad.Decke = TFormelFeld{TagDecke, QStringLiteral("2,5*2=\nGefälle"), 0, 0, 100, 50};
    bad.Notiz = TFormelFeld{TagNotiz, {QStringLiteral("Fliesen bis 2,00 m")}, 0, 0, 100, 50};
    ZazoreSpeichern(ordner + QStringLiteral("0020#Bad.skz"), bad);
    ZazoreSpeichern(ordner + QStringLiteral("5#Flur.skz"),
                    umriss({{100, 100}, {700, 100}, {700, 200}, {100, 200}}, {6, 1.2, 6, 1.2}));
    dateiSchreiben(ordner + QStringLiteral("0030#Kaputt.skz"), "2,5\r\nkeine Zahl\r\nRechteck\r\n");
    return ordner;
}
