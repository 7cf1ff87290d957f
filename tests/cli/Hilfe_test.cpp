/*
 * Checks that --help, -h and --version print to stdout with exit 0. Any further argument, or an
 * unknown option such as --hilfe, is a wrong call with exit 2 and the usage on stderr.
 */
#include <gtest/gtest.h>

#include "QtDrucken.h"
#include "cli/AufmassLauf.h"

TEST(AufmassHilfe, HilfeUndVersionAufDieStandardausgabe) {
    const Lauf hilfe = aufmass({"--help"});
    EXPECT_EQ(hilfe.code, 0);
    EXPECT_TRUE(hilfe.fehler.isEmpty());
    for (const char* zeile : {"  aufmass formel TEXT [--nachkomma N]", "  aufmass baum DATEI",
                              "  aufmass --version", "N: Nachkommastellen, 0 bis 20"})
        EXPECT_TRUE(hilfe.aus.contains(QString::fromUtf8(zeile))) << zeile;
    EXPECT_EQ(aufmass({"-h"}).aus, hilfe.aus);

    const Lauf version = aufmass({"--version"});
    EXPECT_EQ(version.code, 0);
    // ZR_VERSION is a string literal joined at compile time, so the version line must match the
    // build exactly.
    EXPECT_EQ(version.aus, QStringLiteral("aufmass (Zimmerriss) " ZR_VERSION "\n"));
}

TEST(AufmassHilfe, MitWeiterenArgumentenEinFalscherAufruf) {
    for (const QStringList& argumente :
         {QStringList{"--help", "formel"}, QStringList{"--version", "x"}, QStringList{"--hilfe"}}) {
        const Lauf lauf = aufmass(argumente);
        EXPECT_EQ(lauf.code, 2) << argumente.join(' ').toStdString();
        EXPECT_TRUE(lauf.aus.isEmpty());
        EXPECT_TRUE(lauf.fehler.startsWith(QStringLiteral("Aufruf:\n")));
    }
}
