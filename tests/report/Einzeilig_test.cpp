#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "GuiAnwendung.h"
#include "report/Einzeilig.h"

// The quick answer must never differ from laying the text out: a line it
// calls safe takes one line of the line spacing, and its width bound is
// never below the real width.
TEST(Einzeilig, StimmtMitDemSatzUeberein) {
    guiAnwendung();
    QTemporaryDir ordner;
    QPdfWriter writer(ordner.filePath(QStringLiteral("t.pdf")));
    writer.setResolution(720);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(9.5);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
    const QFontMetricsF masse(f, &writer);
    const Einzeilig einzeilig(f, &writer);

    struct Fall {
        const char* text;
        bool sicherBeiViel; // safe when the width is four times the text's
    };
    const Fall faelle[] = {
        {"Wand 1", true},
        {"(0,8+0,2)*[2,4-0,3] = Sturz2", true},
        {"≈ Bodenfläche „Küche“ – 12,50 m² × 2 €", true},
        {"WAVAWAVA fi fl ffi Tj To", true},
        {"zwei\nZeilen", false},
        {"zwei\u2028Zeilen", false},
        {"mit\tTab", false},
        {"Fremd 中文", false},
        {"Akzent e\u0301", false},
        {"weich\u00ADer Trenner", false},
    };
    for (const Fall& fall : faelle) {
        const QString text = QString::fromUtf8(fall.text);
        const double breite = masse.horizontalAdvance(text);
        EXPECT_GE(einzeilig.hoechstBreite(text), breite) << fall.text;
        EXPECT_EQ(einzeilig.sicher(text, 4 * breite), fall.sicherBeiViel) << fall.text;
        // Safe at some width: then the layout there agrees, down to the bit.
        for (double faktor : {0.9, 1.0, 1.5, 2.0, 4.0}) {
            if (!einzeilig.sicher(text, faktor * breite))
                continue;
            const QRectF r =
                masse.boundingRect(QRectF(0, 0, faktor * breite, 1e9), Qt::TextWordWrap, text);
            EXPECT_LE(r.height(), masse.lineSpacing()) << fall.text;
            EXPECT_GE(faktor, 1.0) << fall.text;
        }
    }
    // A long sentence is unsure at its own width, where it may wrap.
    const QString lang =
        QStringLiteral("Sockelleisten aus Eiche geölt, Anschlussfugen dauerelastisch");
    EXPECT_FALSE(einzeilig.sicher(lang, masse.horizontalAdvance(lang)));
}
