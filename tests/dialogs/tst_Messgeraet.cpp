// The "Messgerät" dialog over a meter that answers as the test says: what a
// search lists, connecting and letting go, what is remembered, and the
// messages where there is no Bluetooth.

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "app/Einstellungen.h"
#include "dialogs/FormMessgeraet.h"

namespace {

class TestGeraet : public Messgeraet {
    Q_OBJECT
public:
    using Messgeraet::Messgeraet;
    int suchen_ = 0, abgebrochen = 0;
    QString verbunden;
    void suchen() override { ++suchen_; }
    void suchenAbbrechen() override {
        ++abgebrochen;
        Q_EMIT sucheBeendet();
    }
    void verbinden(const GefundenesMessgeraet& g) override {
        verbunden = g.Kennung;
        geraetSetzen(g);
        verbindungSetzen(Messverbindung::Verbunden);
    }
    void trennen() override {
        verbunden.clear();
        geraetSetzen({});
        verbindungSetzen(Messverbindung::Keine);
    }
};

const GefundenesMessgeraet Glm{QStringLiteral("GLM 50 C"), QStringLiteral("00:11:22:33:44:55"),
                               -58};
const GefundenesMessgeraet Disto{QStringLiteral("DISTO D2"), QStringLiteral("66:77:88:99:AA:BB"),
                                 -80};

QStringList zeile(const TMessgeraet& d, int i) {
    return {d.lvGeraete->item(i, 0)->text(), d.lvGeraete->item(i, 1)->text()};
}

} // namespace

class TestMessgeraet : public QObject {
    Q_OBJECT
    QTemporaryDir m_ordner;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_ordner.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_ordner.path());
    }

    // Opening searches at once; each meter is one row with its latest
    // signal; "Abbrechen" ends the search.
    void suchenListetUndBricht() {
        TestGeraet g(nullptr);
        TMessgeraet d(nullptr, &g);
        d.show();
        QCOMPARE(g.suchen_, 1);
        QVERIFY(d.pbSuche->isVisible());
        QVERIFY(d.btAbbrechen->isEnabled());
        QVERIFY(!d.btSuchen->isEnabled());
        QVERIFY(!d.btVerbinden->isEnabled());
        Q_EMIT g.gefunden(Glm);
        Q_EMIT g.gefunden(Disto);
        GefundenesMessgeraet naeher = Disto;
        naeher.Signal = -66;
        Q_EMIT g.gefunden(naeher);
        QCOMPARE(d.lvGeraete->rowCount(), 2);
        QCOMPARE(zeile(d, 0), (QStringList{Glm.Name, QStringLiteral("stark (−58 dBm)")}));
        QCOMPARE(zeile(d, 1), (QStringList{Disto.Name, QStringLiteral("mittel (−66 dBm)")}));
        QVERIFY(d.btVerbinden->isEnabled()); // the first row is chosen
        d.btAbbrechen->click();
        QCOMPARE(g.abgebrochen, 1);
        QVERIFY(!d.pbSuche->isVisible());
        QVERIFY(!d.btAbbrechen->isEnabled());
        QVERIFY(d.btSuchen->isEnabled());
        QCOMPARE(d.lvGeraete->rowCount(), 2); // what was found stays to choose from
        // Searching again starts afresh; closing the dialog ends the search.
        d.btSuchen->click();
        QCOMPARE(g.suchen_, 2);
        QCOMPARE(d.lvGeraete->rowCount(), 0);
        d.btSchliessen->click();
        QCOMPARE(g.abgebrochen, 2);
    }

    // "Verbinden" connects the chosen meter and remembers it for the next
    // start; "Trennen" lets it go and forgets it.
    void verbindenUndTrennen() {
        TestGeraet g(nullptr);
        TMessgeraet d(nullptr, &g);
        Q_EMIT g.gefunden(Glm);
        Q_EMIT g.gefunden(Disto);
        QVERIFY(!d.btTrennen->isEnabled());
        d.lvGeraete->selectRow(1);
        d.btVerbinden->click();
        QCOMPARE(g.verbunden, Disto.Kennung);
        QCOMPARE(g.abgebrochen, 1); // the search stops for the connection
        QCOMPARE(d.lbZustand->text(), QStringLiteral("DISTO D2 verbunden"));
        QCOMPARE(Einstellungen::lesen(Einstellungen::Messgeraet), Disto.Kennung);
        QCOMPARE(Einstellungen::lesen(Einstellungen::MessgeraetName), Disto.Name);
        QVERIFY(d.btTrennen->isEnabled());
        d.btTrennen->click();
        QVERIFY(g.verbunden.isEmpty());
        QCOMPARE(d.lbZustand->text(), QStringLiteral("Kein Messgerät verbunden."));
        QCOMPARE(Einstellungen::lesen(Einstellungen::Messgeraet), QString());
        QVERIFY(!d.btTrennen->isEnabled());
    }

    // Without Bluetooth the dialog says why and the search ends; without the
    // plugin nothing can be pressed but "Schließen".
    void ohneBluetooth_data() {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("text");
        QTest::newRow("kein Adapter") << int(MessgeraetFehler::KeinAdapter) << KeinAdapterText;
        QTest::newRow("ausgeschaltet") << int(MessgeraetFehler::Ausgeschaltet) << AusgeschaltetText;
    }
    void ohneBluetooth() {
        QFETCH(int, art);
        QFETCH(QString, text);
        TestGeraet g(nullptr);
        TMessgeraet d(nullptr, &g);
        d.show();
        Q_EMIT g.fehler(MessgeraetFehler(art), text);
        QCOMPARE(d.lbZustand->text(), text);
        QVERIFY(!d.pbSuche->isVisible());
        QVERIFY(d.btSuchen->isEnabled()); // an adapter plugged in later is found
    }
    void ohneModul() {
        TMessgeraet d(nullptr, nullptr, QStringLiteral("Die Bluetooth-Anbindung fehlt."));
        QCOMPARE(d.lbZustand->text(), QStringLiteral("Die Bluetooth-Anbindung fehlt."));
        for (QPushButton* b : {d.btSuchen, d.btAbbrechen, d.btVerbinden, d.btTrennen})
            QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
        QVERIFY(d.btSchliessen->isEnabled());
    }
};

QTEST_MAIN(TestMessgeraet)
#include "tst_Messgeraet.moc"
