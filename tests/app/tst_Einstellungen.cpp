#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "app/Einstellungen.h"
#include "dialogs/Modalhelfer.h"

class TestEinstellungen : public QObject {
    Q_OBJECT
    QTemporaryDir m_ordner;

private Q_SLOTS:
    void init() {
        // A clean user for every test: the store lives in a folder of our own.
        QVERIFY(m_ordner.isValid());
        const QString pfad = m_ordner.path() + QStringLiteral("/") + QTest::currentTestFunction();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, pfad);
    }

    void sauberenBenutzerGibtVorgaben() {
        for (const QString& name :
             {Einstellungen::AutoUpdate, Einstellungen::NachKomma, Einstellungen::AutoDisto,
              Einstellungen::OpenDisto, Einstellungen::Disto})
            QCOMPARE(Einstellungen::lesen(name), QString());
        QVERIFY(Einstellungen::updatePruefungAn());
        QCOMPARE(Einstellungen::nachKommaStellen(), 2);
        QVERIFY(!Einstellungen::distoVerbindungAn());
        QVERIFY(!Einstellungen::distoGestartet());
    }

    void alleFuenfWerteKommenZurueck() {
        Einstellungen::schreiben(Einstellungen::AutoUpdate, QStringLiteral("0"));
        Einstellungen::schreiben(Einstellungen::NachKomma, QStringLiteral("3"));
        Einstellungen::schreiben({{Einstellungen::Disto, QStringLiteral("/opt/disto/Disto ä.exe")},
                                  {Einstellungen::AutoDisto, QStringLiteral("0")},
                                  {Einstellungen::OpenDisto, QStringLiteral("0")}});
        QCOMPARE(Einstellungen::lesen(Einstellungen::AutoUpdate), QStringLiteral("0"));
        QCOMPARE(Einstellungen::lesen(Einstellungen::NachKomma), QStringLiteral("3"));
        QCOMPARE(Einstellungen::lesen(Einstellungen::Disto),
                 QStringLiteral("/opt/disto/Disto ä.exe"));
        QVERIFY(!Einstellungen::updatePruefungAn());
        QCOMPARE(Einstellungen::nachKommaStellen(), 3);
        QVERIFY(Einstellungen::distoVerbindungAn());
        QVERIFY(Einstellungen::distoGestartet());

        // Another opening of the store sees the same values: nothing is cached.
        const QSettings direkt(QSettings::NativeFormat, QSettings::UserScope,
                               QStringLiteral("Bralo-Soft"), QStringLiteral("BraloZazore"));
        QCOMPARE(direkt.value(QStringLiteral("AutoDisto")).toString(), QStringLiteral("0"));

        Einstellungen::schreiben(Einstellungen::AutoUpdate, QStringLiteral("1"));
        QVERIFY(Einstellungen::updatePruefungAn());
    }

    void nachKommaNurVonNullBisZwanzig_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stellen");
        QTest::newRow("leer") << QString() << 2;
        QTest::newRow("null") << QStringLiteral("0") << 0;
        QTest::newRow("zwanzig") << QStringLiteral("20") << 20;
        QTest::newRow("einundzwanzig") << QStringLiteral("21") << 2;
        QTest::newRow("negativ") << QStringLiteral("-1") << 2;
        QTest::newRow("keine Zahl") << QStringLiteral("zwei") << 2;
        QTest::newRow("Bruch") << QStringLiteral("1,5") << 2;
    }
    void nachKommaNurVonNullBisZwanzig() {
        QFETCH(QString, text);
        QFETCH(int, stellen);
        QCOMPARE(Einstellungen::nachKommaAusText(text), stellen);
        Einstellungen::schreiben(Einstellungen::NachKomma, text);
        QCOMPARE(Einstellungen::lesen(Einstellungen::NachKomma), text);
        QCOMPARE(Einstellungen::nachKommaStellen(), stellen);
    }

    void abrechnungJeProjekt() {
        // Names the store could read as paths stay apart.
        const QString schraeg = QStringLiteral("Haus\\Süd");
        const QStringList andere{QStringLiteral("Haus"), QStringLiteral("Haus/Süd"),
                                 QStringLiteral("Haus%5CSüd"), QString()};
        for (const QString& name : andere + QStringList{schraeg})
            QCOMPARE(Einstellungen::abrechnung(name), Abrechnung::Standard);
        Einstellungen::abrechnungSchreiben(schraeg, Abrechnung::VobC);
        Einstellungen::abrechnungSchreiben(QString(), Abrechnung::VobC);
        QCOMPARE(Einstellungen::abrechnung(schraeg), Abrechnung::VobC);
        for (const QString& name : andere)
            QCOMPARE(Einstellungen::abrechnung(name), Abrechnung::Standard);
        // Another value than "1", for instance one typed into the registry, is off.
        Einstellungen::schreiben(QStringLiteral("AbrechnungVobC/Haus"), QStringLiteral("ja"));
        QCOMPARE(Einstellungen::abrechnung(QStringLiteral("Haus")), Abrechnung::Standard);

        Einstellungen::abrechnungSchreiben(schraeg, Abrechnung::Standard);
        QCOMPARE(Einstellungen::abrechnung(schraeg), Abrechnung::Standard);
        Einstellungen::abrechnungSchreiben(schraeg, Abrechnung::VobC);
        Einstellungen::abrechnungVergessen(schraeg);
        QCOMPARE(Einstellungen::abrechnung(schraeg), Abrechnung::Standard);
    }

    // Last: the message comes once per run.
    void nichtSchreibbarMeldetEinmal() {
        // A file where the store's folder would go stops root as well.
        const QString datei = m_ordner.filePath(QStringLiteral("datei"));
        QFile f(datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           datei + QStringLiteral("/innen"));
        const auto erste = MeldungBeantworten(QMessageBox::Ok);
        QVERIFY(!Einstellungen::schreiben(Einstellungen::NachKomma, QStringLiteral("3")));
        QVERIFY(erste->gesehen);
        QCOMPARE(erste->titel, QStringLiteral("Warnung"));
        QVERIFY2(erste->text.startsWith(QStringLiteral("Die Einstellungen lassen sich nicht "
                                                       "speichern (") +
                                        datei),
                 qPrintable(erste->text));
        const auto zweite = MeldungBeantworten(QMessageBox::Ok);
        QVERIFY(!Einstellungen::schreiben(Einstellungen::AutoUpdate, QStringLiteral("0")));
        QVERIFY(!zweite->gesehen);
    }
};

QTEST_MAIN(TestEinstellungen)
#include "tst_Einstellungen.moc"
