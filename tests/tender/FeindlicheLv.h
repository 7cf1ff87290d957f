#pragma once
// Tenders made to harm their reader: nesting deep enough to exhaust a stack
// read by recursion, an entity flood, a short text of megabytes, and files
// whose bytes or entities a byte-wise reader gets wrong. One table for the
// reader, `aufmass lv` and the import.

#include <QByteArray>
#include <QString>
#include <QStringConverter>
#include <vector>

namespace feindlich {

inline QByteArray lv(const QByteArray& item, const QByteArray& vorspann = {},
                     const QByteArray& dp = "83") {
    return "<?xml version='1.0' encoding='UTF-8'?>\n" + vorspann +
           "<GAEB xmlns='http://www.gaeb.de/GAEB_DA_XML/DA83/3.3'><Award><DP>" + dp +
           "</DP><BoQ><BoQInfo><BoQBkdn><Type>Item</Type><Length>4</Length></BoQBkdn></BoQInfo>"
           "<BoQBody><Itemlist>" +
           item + "</Itemlist></BoQBody></BoQ></Award></GAEB>\n";
}

inline QByteArray kurztext(const QByteArray& text) {
    return "<Item RNoPart='10'><Qty>5.000</Qty><QU>m2</QU><Description><CompleteText>"
           "<OutlineText><OutlTxt><TextOutlTxt><p>" +
           text + "</p></TextOutlTxt></OutlTxt></OutlineText></CompleteText></Description></Item>";
}

inline QByteArray tief(const char* element, int ebenen) {
    return QByteArray("<").append(element).append('>').repeated(ebenen) + "1" +
           QByteArray("</").append(element).append('>').repeated(ebenen);
}

struct Fall {
    const char* name;
    QByteArray inhalt;
    // Refused: the message's text after the file's name; else empty.
    QString meldung;
    // Read: the one position's short text.
    QString kurz;
};

inline std::vector<Fall> faelle() {
    std::vector<Fall> f;
    // About 58,000 levels sufficed to crash a reader that recursed per level.
    f.push_back({"tief_menge.x83",
                 lv("<Item RNoPart='10'><Qty>" + tief("x", 100000) + "</Qty></Item>"),
                 QStringLiteral("ist beschädigt: Elemente mehr als 256 Ebenen tief geschachtelt"),
                 {}});
    f.push_back({"tief_dp.x83",
                 lv(kurztext("Wand"), {}, tief("d", 100000)),
                 QStringLiteral("ist beschädigt: Elemente mehr als 256 Ebenen tief geschachtelt"),
                 {}});
    {
        QByteArray gliederung = lv(kurztext("Wand"));
        gliederung.replace("<Length>4</Length>", "<Length>" + tief("l", 100000) + "</Length>");
        f.push_back(
            {"tief_gliederung.x83",
             gliederung,
             QStringLiteral("ist beschädigt: Elemente mehr als 256 Ebenen tief geschachtelt"),
             {}});
    }
    // 4,000 characters a hundred thousand times: 400 million.
    f.push_back({"entitaeten.x83",
                 lv(kurztext(QByteArray("&e;").repeated(100000)),
                    "<!DOCTYPE GAEB [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]>\n"),
                 QStringLiteral("ist beschädigt: seine Entitäten ergeben mehr als 16 MiB Text."),
                 {}});
    {
        const QByteArray riesig(15 * 1024 * 1024 + 900 * 1024, 'w');
        f.push_back(
            {"riesig.x83", lv(kurztext(riesig)), {}, QString(999, u'w') + QStringLiteral("…")});
    }
    {
        const QByteArray gut = lv(kurztext("Wände streichen"));
        QByteArray kaputt = gut;
        kaputt.replace("Wände", "W\xE4nde"); // Windows-1252 in a UTF-8 file
        f.push_back({"latin1.x83",
                     kaputt,
                     QStringLiteral("ist beschädigt: ungültige Zeichen bei Byte %1.")
                         .arg(kaputt.indexOf('\xE4') + 1),
                     {}});
    }
    {
        // "&" and ";" as bytes inside a CJK character; a byte-wise pass took them for an entity.
        const QString text = QStringLiteral("Wand&nbsp;streichen 塗装 ⼦&amp;");
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        QByteArray inhalt = lv(kurztext(text.toUtf8()));
        inhalt.replace("UTF-8", "UTF-16");
        f.push_back({"utf16.x83",
                     utf16(QString::fromUtf8(inhalt)),
                     {},
                     QStringLiteral("Wand streichen 塗装 ⼦&")});
    }
    f.push_back({"doctype.x83",
                 lv(kurztext("Wand&nbsp;streichen, 2&times;"),
                    "<!DOCTYPE GAEB SYSTEM \"GAEB_DA_XML.dtd\">\n"),
                 {},
                 QStringLiteral("Wand streichen, 2×")});
    return f;
}

} // namespace feindlich
