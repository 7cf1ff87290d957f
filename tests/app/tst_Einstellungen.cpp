/*
 * Tests of the settings store: before each test, init points the user-scope store at a folder
 * named after that test, so no test sees another's values. The tests check defaults on an empty
 * store, a round trip of all five keys, the range rule for decimals, the move of each project's
 * billing rule from the store into a file in the project folder, and a one-time warning when the
 * store cannot be written. nichtSchreibbarMeldetEinmal must stay last, because once its warning
 * has been shown no later failure shows it again.
 */
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "app/Einstellungen.h"
#include "dialogs/Modalhelfer.h"
#include "sketch/Ablage.h"
#include "sketch/Projektdatei.h"

class TestEinstellungen : public QObject {
    Q_OBJECT
    QTemporaryDir m_ordner;

private Q_SLOTS:
    void init() {
        // A clean user for every test: the store lives in a folder of our own.
        QVERIFY(m_ordner.isValid());
        // Data-driven rows share one test function name, so all rows of
        // nachKommaNurVonNullBisZwanzig share one folder and each row overwrites the value the row
        // before it wrote.
        const QString pfad = m_ordner.path() + QStringLiteral("/") + QTest::currentTestFunction();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, pfad);
    }

    // An empty store returns an empty string for every key, and each derived getter falls back to
    // its default: update check on, 2 decimals, Disto connection and start off.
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
        // The overload taking a list of pairs writes several keys in one call.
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

        // Writing "1" again turns the check back on, so the getter reads the latest write each
        // time it is called.
        Einstellungen::schreiben(Einstellungen::AutoUpdate, QStringLiteral("1"));
        QVERIFY(Einstellungen::updatePruefungAn());
    }

    // Only whole numbers from 0 to 20 are accepted. Any other text falls back to 2, for example
    // "21", "-1", "zwei", "1,5" and the empty string.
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
        // The raw text is stored as written, even when it is invalid; the fallback is applied only
        // when the value is read back as a number.
        Einstellungen::schreiben(Einstellungen::NachKomma, text);
        QCOMPARE(Einstellungen::lesen(Einstellungen::NachKomma), text);
        QCOMPARE(Einstellungen::nachKommaStellen(), stellen);
    }

    void abrechnungZiehtInsProjekt() {
        // As the store held it before: "1" for VOB/C, a "%" in the name escaped.
        const QString vorher = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_ordner.path()));
        // Writes a billing rule the way the store used to hold it: under the key "AbrechnungVobC/"
        // plus the project name, with each "%" written as "%25".
        const auto alt = [](const QString& projekt, const char* wert) {
            QString name = projekt;
            name.replace(u'%', QStringLiteral("%25"));
            QVERIFY(Einstellungen::schreiben(QStringLiteral("AbrechnungVobC/") + name,
                                             QString::fromLatin1(wert)));
        };
        const auto altDa = [](const QString& projekt) {
            QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Bralo-Soft"),
                        QStringLiteral("BraloZazore"));
            return s.contains(QStringLiteral("AbrechnungVobC/") +
                              QString(projekt).replace(u'%', QStringLiteral("%25")));
        };
        const auto datei = [](const QString& projekt) {
            return ProjektAbrechnungLesen(ProjektOrdner(projekt));
        };
        // "100% Süd" tests both the "%" escaping and a non-ASCII name.
        const QString haus = QStringLiteral("100% Süd"), aus = QStringLiteral("Aus"),
                      kopie = QStringLiteral("Kopie"), verweis = QStringLiteral("Verweis"),
                      neu = QStringLiteral("Neu");
        for (const QString& p : {haus, aus, kopie, verweis, neu})
            QVERIFY(QDir().mkpath(ProjektOrdner(p)));
        alt(haus, "1");
        alt(aus, "0");
        alt(kopie, "1");
        alt(verweis, "1");
        // A copied folder brings its own rule, which wins over the old value.
        QCOMPARE(ProjektAbrechnungSchreiben(ProjektOrdner(kopie), Abrechnung::Standard), QString());
        // Makes the project file a symbolic link to a file that does not exist, so the rule cannot
        // be moved into that folder.
        QVERIFY(QFile::link(m_ordner.filePath(QStringLiteral("weg.ini")),
                            ProjektOrdner(verweis) + ProjektDateiName));

        // Expected results: haus moves "1" into its file as VobC; aus "0" gives Standard; kopie
        // keeps its own file over the old "1"; neu has no entry at all and gets Standard.
        QCOMPARE(Einstellungen::abrechnungDesProjekts(haus), Abrechnung::VobC);
        QCOMPARE(Einstellungen::abrechnungDesProjekts(aus), Abrechnung::Standard);
        QCOMPARE(Einstellungen::abrechnungDesProjekts(kopie), Abrechnung::Standard);
        QCOMPARE(Einstellungen::abrechnungDesProjekts(neu), Abrechnung::Standard);
        QCOMPARE(datei(haus).Regel, Abrechnung::VobC);
        // For "0" no file is written, yet the old key is still removed, as the loop below checks.
        QVERIFY(!datei(aus).Gespeichert);
        for (const QString& p : {haus, aus, kopie})
            QVERIFY2(!altDa(p), qPrintable(p));

        // Moved once: the file alone counts from now on.
        QVERIFY(QFile::remove(ProjektOrdner(haus) + ProjektDateiName));
        // The old key was deleted when the rule moved, so nothing brings VobC back once the file
        // is gone.
        QCOMPARE(Einstellungen::abrechnungDesProjekts(haus), Abrechnung::Standard);

        // Where it cannot be moved it still counts, until the project goes.
        QCOMPARE(Einstellungen::abrechnungDesProjekts(verweis), Abrechnung::VobC);
        QVERIFY(altDa(verweis));
        QVERIFY(!QFileInfo::exists(m_ordner.filePath(QStringLiteral("weg.ini"))));
        // Forgetting the project removes the old key that could not be moved.
        Einstellungen::abrechnungVergessen(verweis);
        QVERIFY(!altDa(verweis));
        QDir::setCurrent(vorher);
    }

    // Last: the message comes once per run.
    void nichtSchreibbarMeldetEinmal() {
        // A file where the store's folder would go stops root as well.
        const QString datei = m_ordner.filePath(QStringLiteral("datei"));
        // Makes an ordinary file, then points the store at a path beneath it, so every write to
        // the store fails.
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
        // A second failing write returns false but shows no message.
        const auto zweite = MeldungBeantworten(QMessageBox::Ok);
        QVERIFY(!Einstellungen::schreiben(Einstellungen::AutoUpdate, QStringLiteral("0")));
        QVERIFY(!zweite->gesehen);
    }
};

QTEST_MAIN(TestEinstellungen)
#include "tst_Einstellungen.moc"
