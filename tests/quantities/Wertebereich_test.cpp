/*
 * Checks the plausibility limits for measured values. WertPlausibel decides per Messgroesse
 * whether a value is acceptable, and WertbereichMeldung must return a German message exactly for
 * the values it rejects. BreiterAlsWandFrage and HoeherAlsRaumFrage return a confirmation question
 * only when an opening exceeds its wall's measured length or the room height; they return nothing
 * when there is nothing to compare with or no such opening exists.
 */
#include <gtest/gtest.h>

#include <limits>

#include "QtDrucken.h"
#include "quantities/Wertebereich.h"

TEST(Wertebereich, GrenzenJeMessgroesse) {
    // Laenge is expected to allow more than 0 up to 1000 inclusive, and Oeffnungsmass more than 0
    // up to 100 inclusive. Zero, negatives, NaN and infinity fail.
    const struct {
        double wert;
        Messgroesse art;
        bool plausibel;
    } faelle[] = {
        {0.01, Messgroesse::Laenge, true},
        {1000, Messgroesse::Laenge, true},
        {1000.001, Messgroesse::Laenge, false},
        {99999999, Messgroesse::Laenge, false},
        {0, Messgroesse::Laenge, false},
        {-2, Messgroesse::Laenge, false},
        {std::numeric_limits<double>::quiet_NaN(), Messgroesse::Laenge, false},
        {std::numeric_limits<double>::infinity(), Messgroesse::Laenge, false},
        {100, Messgroesse::Oeffnungsmass, true},
        {100.5, Messgroesse::Oeffnungsmass, false},
        {0.25, Messgroesse::Oeffnungsmass, true},
    };
    // For each row, the message must exist exactly when WertPlausibel rejects the value, so the
    // two functions cannot drift apart.
    for (const auto& f : faelle) {
        EXPECT_EQ(WertPlausibel(f.wert, f.art), f.plausibel) << f.wert;
        EXPECT_EQ(WertbereichMeldung(f.wert, f.art, QStringLiteral("Länge")).has_value(),
                  !f.plausibel)
            << f.wert;
    }
}

TEST(Wertebereich, MeldungNenntWertFeldUndGrenze) {
    // The message carries the value, the field label passed in, the unit m and both limits, and
    // ends by saying that nothing was taken over.
    EXPECT_EQ(WertbereichMeldung(99999999, Messgroesse::Laenge, QStringLiteral("Länge")),
              QStringLiteral("99999999 m im Feld Länge ist nicht möglich: erlaubt sind mehr als "
                             "0 und höchstens 1000 m. Es wurde nichts übernommen."));
    EXPECT_EQ(WertbereichMeldung(150, Messgroesse::Oeffnungsmass, QStringLiteral("Höhe")),
              QStringLiteral("150 m im Feld Höhe ist nicht möglich: erlaubt sind mehr als 0 "
                             "und höchstens 100 m. Es wurde nichts übernommen."));
}

// The expected texts tie opening 0, a door, to wall 1 with length 4, and opening 1 to wall 2,
// whose length is still 0.
TEST(Wertebereich, OeffnungBreiterAlsIhreWand) {
    TZazore z;
    z.Waende[0] = TWand{0, 0, 400, 0, 4, 0, 0};
    z.Waende[1] = TWand{400, 0, 400, 300, 0, 0, 0}; // not measured yet
    z.AnzahlWaende = 2;
    z.Oeffnungen[0] = TFenster{0, 0, 100, 0, 0, 0, 0, 0, ArtTuer};
    z.Oeffnungen[1] = TFenster{400, 0, 400, 100, 1, 0, 0, 0, ArtFenster};
    z.AnzahlOeffnungen = 2;
    // The last argument is the decimal count, so 5 and 4 appear as 5,00 and 4,00. The opening is
    // named "Tür" because it has type ArtTuer.
    EXPECT_EQ(BreiterAlsWandFrage(z, 0, 5, 2),
              QStringLiteral("Die Tür ist mit 5,00 m breiter als Wand 1 (4,00 m). "
                             "Trotzdem übernehmen?"));
    EXPECT_FALSE(BreiterAlsWandFrage(z, 0, 4, 2));  // exactly as wide fits
    EXPECT_FALSE(BreiterAlsWandFrage(z, 1, 50, 2)); // nothing to compare with
    EXPECT_FALSE(BreiterAlsWandFrage(z, 2, 50, 2)); // no such opening

    // RaumHoehe is text and is read as 2,55 for the comparison. Opening 1, a window, exactly as
    // high as the room, asks nothing. Clearing the text removes the limit.
    z.RaumHoehe = QStringLiteral("2,55");
    EXPECT_EQ(HoeherAlsRaumFrage(z, 0, 5, 2),
              QStringLiteral("Die Tür ist mit 5,00 m höher als der Raum (2,55 m). "
                             "Trotzdem übernehmen?"));
    EXPECT_FALSE(HoeherAlsRaumFrage(z, 1, 2.55, 2)); // exactly as high fits
    EXPECT_FALSE(HoeherAlsRaumFrage(z, 2, 5, 2));
    z.RaumHoehe.clear();
    EXPECT_FALSE(HoeherAlsRaumFrage(z, 0, 5, 2)); // nothing to compare with
}
