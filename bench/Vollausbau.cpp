#include "Vollausbau.h"

#include <QPointF>
#include <QTemporaryDir>
#include <cmath>

namespace {

constexpr double Massstab = 50; // pixels per metre

double laenge(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1) / Massstab;
}

} // namespace

TZazore VollerZazore(bool mitBoxen) {
    TZazore z;
    z.RaumHoehe = QStringLiteral("2,5");
    z.Massstab = Massstab;
    z.MassstabOffen = false;

    // A rectangle whose sides are notched inwards: 24 notches of four walls
    // each, the rest of every side between them, walked clockwise.
    QPointF p(160, 110);
    int i = 0;
    const auto wand = [&](QPointF schritt) {
        const QPointF q = p + schritt;
        z.Waende[std::size_t(i++)] = {
            p.x(), p.y(), q.x(), q.y(), laenge(p.x(), p.y(), q.x(), q.y()), 0, 0};
        p = q;
    };
    const auto seite = [&](QPointF richtung, double lang, int kerben) {
        const QPointF innen(-richtung.y(), richtung.x());
        const double breite = 30, tiefe = 20;
        const double stueck = (lang - kerben * breite) / (kerben + 1);
        for (int k = 0; k < kerben; ++k) {
            wand(richtung * stueck);
            wand(innen * tiefe);
            wand(richtung * breite);
            wand(innen * -tiefe);
        }
        wand(richtung * stueck);
    };
    seite({1, 0}, 700, 8);
    seite({0, 1}, 400, 4);
    seite({-1, 0}, 700, 8);
    seite({0, -1}, 400, 4);
    z.AnzahlWaende = i;

    // The middle third of every wall is a window or a door.
    for (int i = 0; i < MaxOeffnungen; ++i) {
        const TWand& w = z.Waende[std::size_t(i)];
        TFenster& o = z.Oeffnungen[std::size_t(i)];
        o.X1 = w.X1 + (w.X2 - w.X1) / 3;
        o.Y1 = w.Y1 + (w.Y2 - w.Y1) / 3;
        o.X2 = w.X1 + (w.X2 - w.X1) * 2 / 3;
        o.Y2 = w.Y1 + (w.Y2 - w.Y1) * 2 / 3;
        o.WandIndex = i;
        o.Breite = laenge(o.X1, o.Y1, o.X2, o.Y2);
        o.Art = i % 2 ? ArtTuer : ArtFenster;
        o.Hoehe = o.Art == ArtTuer ? 2.01 : 1.26;
        o.Leibung = i % 4 == 0 ? 0.2 : 0;
    }
    z.AnzahlOeffnungen = MaxOeffnungen;

    // Intermediate lines crowd the left half, so the right half stays free.
    for (int k = 0; k < MaxZwischenlinien; ++k) {
        TZwischenlinie& l = z.Zwischenlinien[std::size_t(k)];
        const int n = k / 2;
        if (k % 2 == 0)
            l = {double(200 + 19 * n), 150, double(200 + 19 * n), 470, 0, 0, -1};
        else
            l = {200, double(150 + 16 * n), 560, double(150 + 16 * n), 0, 0, k % 4 == 1 ? -1 : 2.1};
        l.Laenge = laenge(l.X1, l.Y1, l.X2, l.Y2);
    }
    z.AnzahlZwischenlinien = MaxZwischenlinien;

    if (mitBoxen) {
        // A grid of boxes over the drawing area that leaves the free point
        // farther than the hit tolerance from every box.
        z.FormelFelder.resize(MaxWaende);
        int platz = 0;
        for (int i = 0; i < MaxWaende; ++i, ++platz) {
            const auto spalte = [&] { return platz % 12; };
            const auto reihe = [&] { return platz / 12; };
            while ((spalte() == 7 || spalte() == 8) && (reihe() == 4 || reihe() == 5))
                ++platz;
            TFormelFeld f;
            f.Tag = i;
            f.Text = QStringLiteral("1,25*2,4 = Nische\n(0,8+0,2)*[2,4-0,3] = Sturz");
            f.Links = 290 + 85 * spalte();
            f.Oben = 2 + 68 * reihe();
            f.Breite = 80;
            f.Hoehe = 40;
            z.FormelFelder[std::size_t(i)] = f;
        }
        z.Decke = TFormelFeld{TagDecke, QStringLiteral("Decke\n4,5*3,2"), 10, 20, 250, 100};
        z.Notiz = TFormelFeld{
            TagNotiz, {QStringLiteral("Altbau, Stuck an der Decke")}, 30, 140, 250, 100};
    }
    return z;
}

QString FormelMitVierzigOperationen() {
    // Ten bracketed groups of three operations, nine joins and a last factor.
    QString formel;
    const char16_t* klammern[] = {u"()", u"[]", u"{}"};
    for (int g = 0; g < 10; ++g) {
        const QString k = QString::fromUtf16(klammern[g % 3]);
        if (g > 0)
            formel += g % 3 == 2 ? u'-' : u'+';
        formel += k[0] + QStringLiteral("%1,25*2,5-%2/4").arg(g + 3).arg(g + 1) + k[1];
    }
    return formel + QStringLiteral("*1,5");
}

QStringList ZazorenDateinamen(int anzahl) {
    const QString raeume[] = {QStringLiteral("Küche"),        QStringLiteral("Bad"),
                              QStringLiteral("Wohnzimmer"),   QStringLiteral("Flur"),
                              QStringLiteral("Schlafzimmer"), QStringLiteral("Kinderzimmer"),
                              QStringLiteral("Abstellraum"),  QStringLiteral("Büro")};
    QStringList namen;
    namen.reserve(anzahl);
    for (int i = 0; i < anzahl; ++i) {
        // A fixed shuffle: 7919 is prime to every count used here.
        const int n = int((i * 7919LL) % anzahl) + 1;
        QString nummer = QString::number(n * 10);
        if (n % 3 != 0 && nummer.size() < 4)
            nummer = nummer.rightJustified(4, u'0');
        namen << nummer + u'#' + raeume[n % 8] + u' ' + QString::number(n) + QStringLiteral(".skz");
    }
    return namen;
}

QString ArbeitsOrdner() {
    static const QTemporaryDir ordner;
    return ordner.path() + u'/';
}
