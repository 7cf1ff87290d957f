/*
 * Drives the bill-of-quantities dialog TLeistungsverzeichnis through its own widgets with Qt Test.
 * The tests import GAEB files through a replaced file chooser, enter positions by hand through the
 * modal TPositionAnlegen, and assign quantity kinds to the selected position with the kind
 * buttons. Each test builds a fresh dialog on rooms that init recreates in a temporary directory.
 * It then checks the table cells and what was stored, read back through ZuordnungLesen,
 * HandPositionenLesen, ProjektLvDateiName or the project's ini file. Message boxes are answered in
 * advance with MeldungBeantworten, whose record is then checked for whether the box appeared, its
 * text and its default button.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "Modalhelfer.h"
#include "dialogs/FormLeistungsverzeichnis.h"
#include "dialogs/FormPositionAnlegen.h"
#include "dialogs/Tippsperre.h"
#include "project/Mengenermittlung.h"
#include "project/Raeume.h"
#include "project/Zuordnung.h"
#include "quantities/Zahlentext.h"
#include "sketch/Ablage.h"
#include "sketch/Projektdatei.h"

class TestLeistungsverzeichnis : public QObject {
    Q_OBJECT
    QTemporaryDir m_ordner;
    // Project name that every dialog is opened on and that ProjektOrdner turns into the project
    // folder.
    const QString m_projekt = QStringLiteral("Haus Meier");

    // The tests append file names such as ".projekt.ini" straight onto this path, with no
    // separator in between.
    QString ordner() const { return ProjektOrdner(m_projekt); }

    // ZR_TESTDATA is joined to "/gaeb/" by literal concatenation, so it must expand to a string
    // literal.
    static QString fixture(const char* name) {
        return QStringLiteral(ZR_TESTDATA "/gaeb/") + QLatin1String(name);
    }

    // btArten holds one button per kind in the order of AlleMengenArten, so the kind's position in
    // that list is its button's index; art must be one of AlleMengenArten.
    static QPushButton* artKnopf(TLeistungsverzeichnis& d, MengenArt art) {
        return d.btArten[std::size_t(std::ranges::find(AlleMengenArten, art) -
                                     AlleMengenArten.begin())];
    }

    // Compares column 0 as displayed, so a number must be given in the dialog's normalised form
    // (for example "01.0020", not "1.20"); returns -1 when no row shows it.
    static int zeileVon(const TLeistungsverzeichnis& d, const QString& oz) {
        for (int i = 0; i < d.sgPositionen->rowCount(); ++i) {
            if (d.sgPositionen->item(i, 0)->text() == oz)
                return i;
        }
        return -1;
    }

    // Column 4 holds the quantity text; a missing row yields "fehlt" instead of reaching a null
    // item, so a comparison fails with a readable value.
    static QString aufmass(const TLeistungsverzeichnis& d, const QString& oz) {
        const int zeile = zeileVon(d, oz);
        return zeile < 0 ? QStringLiteral("fehlt") : d.sgPositionen->item(zeile, 4)->text();
    }

    // Selects the position and taps the kind's button.
    static void zuordnen(TLeistungsverzeichnis& d, const QString& oz, MengenArt art) {
        // The kind buttons act on the selected row, so the selection has to come first.
        d.sgPositionen->selectRow(zeileVon(d, oz));
        QTest::mouseClick(artKnopf(d, art), Qt::LeftButton);
    }

    // Enters a position by hand; false when the number was refused, the
    // entry then left with "Abbrechen".
    static bool anlegen(TLeistungsverzeichnis& d, const QString& oz, const QString& text,
                        const QString& einheit) {
        // The lambda captures by value, so the flag is shared through a pointer that the handler's
        // copy can write and anlegen can read once the dialog has closed.
        auto angenommen = std::make_shared<bool>(true);
        // The handler is armed before the button below opens the dialog, because that click only
        // returns once the modal dialog is closed.
        BeiModal<TPositionAnlegen>([=](TPositionAnlegen* e) {
            e->edOz->setText(oz);
            e->edKurztext->setText(text);
            e->cbEinheit->setCurrentText(einheit);
            QTest::mouseClick(e->btAnlegen, Qt::LeftButton);
            // A dialog still open after "Anlegen" means the number was refused.
            if (e->isVisible()) {
                // Refused: what was typed is still there to be corrected.
                *angenommen = false;
                QCOMPARE(e->edOz->text(), oz);
                // Closing it with "Abbrechen" lets the click that opened the dialog return.
                QTest::mouseClick(e->btAbbrechen, Qt::LeftButton);
            }
        });
        QTest::mouseClick(d.btAnlegen, Qt::LeftButton);
        return *angenommen;
    }

    static void importieren(TLeistungsverzeichnis& d, const QString& datei) {
        // DateiWaehlen is a replaceable function member; this one skips the file dialog and
        // returns the given path, ignoring its parent widget.
        d.DateiWaehlen = [datei](QWidget*) { return datei; };
        QTest::mouseClick(d.btImportieren, Qt::LeftButton);
    }

private Q_SLOTS:
    // Makes the temporary directory the working directory and sends native user-scope settings
    // there, so no test reads or writes real settings.
    void initTestCase() {
        QVERIFY(m_ordner.isValid());
        QVERIFY(QDir::setCurrent(m_ordner.path()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_ordner.path());
    }

    // Runs before every test: the "Quandrix" tree is wiped and dreiRaeume rebuilds it, so no
    // assignment, tender or hand position carries over from the test before.
    void init() {
        QDir(m_ordner.filePath(QStringLiteral("Quandrix"))).removeRecursively();
        dreiRaeume(m_ordner.filePath(QStringLiteral("Quandrix")), m_projekt);
    }

    void importierenUndZuordnen() {
        // The project's rule, not the standard one, gives the quantities.
        QCOMPARE(ProjektAbrechnungSchreiben(ordner(), Abrechnung::VobC), QString());
        TLeistungsverzeichnis d(nullptr, m_projekt);
        // With no tender yet, the table is empty and the kind buttons are disabled.
        QCOMPARE(d.sgPositionen->rowCount(), 0);
        QVERIFY(!artKnopf(d, MengenArt::Wandflaeche)->isEnabled());

        importieren(d, fixture("malerarbeiten_33.x83"));
        QVERIFY2(d.lbDatei->text().contains(QStringLiteral("malerarbeiten_33.x83")),
                 qPrintable(d.lbDatei->text()));
        // The fixture yields six positions.
        QCOMPARE(d.sgPositionen->rowCount(), 6);
        const int decken = zeileVon(d, QStringLiteral("01.0020"));
        // Column 3 shows the tender's quantity with three decimals and a decimal comma; column 1
        // prefixes the short text with a marker for eventual positions.
        QCOMPARE(d.sgPositionen->item(decken, 3)->text(), QStringLiteral("210,500"));
        QVERIFY(d.sgPositionen->item(decken, 1)->text().startsWith(QStringLiteral("[Eventual]")));
        // Positions by hand beside it, but none of the tender's deleted.
        QVERIFY(d.btAnlegen->isEnabled());
        QVERIFY(!d.btEntfernen->isEnabled());

        zuordnen(d, QStringLiteral("01.0010"), MengenArt::Wandflaeche);
        zuordnen(d, QStringLiteral("01.0030.A"), MengenArt::Umfang);
        // Each tap is stored at once, so reading the assignment back from disk shows its effect.
        Zuordnung z = ZuordnungLesen(ordner());
        QCOMPARE(z.Projekt.at(MengenArt::Wandflaeche), QStringLiteral("01.0010"));
        QCOMPARE(z.Projekt.at(MengenArt::Umfang), QStringLiteral("01.0030.A"));
        // Both rules are computed independently of the dialog; Positionen[0] is taken to be
        // 01.0010, the position compared below.
        const auto vob =
            MengenErmitteln(ordner(), *ProjektLvLesen(ordner()), z, 2, Abrechnung::VobC);
        const auto standard =
            MengenErmitteln(ordner(), *ProjektLvLesen(ordner()), z, 2, Abrechnung::Standard);
        // Had the two rules agreed, the table's value could not show which rule the dialog used.
        QVERIFY(vob->Positionen[0].Menge != standard->Positionen[0].Menge);
        const QString alle = aufmass(d, QStringLiteral("01.0010"));
        // FestText with three decimals reproduces the table's formatting exactly.
        QCOMPARE(alle, FestText(vob->Positionen[0].Menge, 3));
        QVERIFY2(d.lbHinweis->text().contains(QStringLiteral("1 Zazore ist nicht lesbar")),
                 qPrintable(d.lbHinweis->text()));

        // The bathroom sends its walls elsewhere; the project's total is split, not changed.
        d.cbGeltung->setCurrentIndex(d.cbGeltung->findText(QStringLiteral("0020 Bad")));
        // 02.0020 is an alternative position, so the tap asks first; Yes lets the assignment go
        // through.
        const auto alternativ = MeldungBeantworten(QMessageBox::Yes);
        zuordnen(d, QStringLiteral("02.0020"), MengenArt::Wandflaeche);
        QVERIFY(alternativ->gesehen);
        z = ZuordnungLesen(ordner());
        QCOMPARE(z.Raeume.at(QStringLiteral("0020")).at(MengenArt::Wandflaeche),
                 QStringLiteral("02.0020"));
        QCOMPARE(z.Projekt.at(MengenArt::Wandflaeche), QStringLiteral("01.0010"));
        // The displayed texts are parsed back and summed, and the sum is compared at the same
        // three decimals that the table shows.
        const Extended rest = TextZuZahl(aufmass(d, QStringLiteral("01.0010")));
        const Extended bad = TextZuZahl(aufmass(d, QStringLiteral("02.0020")));
        QVERIFY(bad > 0);
        QCOMPARE(FestText(rest + bad, 3), alle);
        // Column 5 lists the kinds assigned to the row, with the room number in parentheses for a
        // room's own assignment.
        QVERIFY(d.sgPositionen->item(zeileVon(d, QStringLiteral("02.0020")), 5)
                    ->text()
                    .contains(QStringLiteral("Wandfläche (0020)")));

        // Assigned to another position for the project, the kind moves there.
        d.cbGeltung->setCurrentIndex(0);
        zuordnen(d, QStringLiteral("02.0030"), MengenArt::Wandflaeche);
        z = ZuordnungLesen(ordner());
        QCOMPARE(z.Projekt.at(MengenArt::Wandflaeche), QStringLiteral("02.0030"));
        // The position that lost the kind shows an empty quantity, not zero.
        QCOMPARE(aufmass(d, QStringLiteral("01.0010")), QString());
        QVERIFY(artKnopf(d, MengenArt::Wandflaeche)->isChecked());
        // A double tap's second half takes nothing back.
        QTest::mouseClick(artKnopf(d, MengenArt::Wandflaeche), Qt::LeftButton);
        QCOMPARE(ZuordnungLesen(ordner()).Projekt.at(MengenArt::Wandflaeche),
                 QStringLiteral("02.0030"));
        // Tapped again later, it goes nowhere for the project; the bathroom keeps its own.
        QTest::qWait(TTippsperre::SperrzeitMs + 50);
        QTest::mouseClick(artKnopf(d, MengenArt::Wandflaeche), Qt::LeftButton);
        z = ZuordnungLesen(ordner());
        QVERIFY(!z.Projekt.contains(MengenArt::Wandflaeche));
        // The room's own assignment is kept when the project's one goes.
        QVERIFY(z.Raeume.contains(QStringLiteral("0020")));
    }

    void raeumeEinmalGelesen() {
        // A tap gathers from the rooms as read when the dialog opened; an import reads them again.
        TLeistungsverzeichnis d(nullptr, m_projekt);
        importieren(d, fixture("malerarbeiten_33.x83"));
        zuordnen(d, QStringLiteral("01.0010"), MengenArt::Wandflaeche);
        const QString alle = aufmass(d, QStringLiteral("01.0010"));
        QVERIFY(!alle.isEmpty());
        // The kitchen's sketch file is deleted after the dialog has read the rooms.
        QVERIFY(QFile::remove(ordner() + QStringLiteral("0010#Küche.skz")));
        zuordnen(d, QStringLiteral("01.0030.A"), MengenArt::Umfang);
        // The earlier total is unchanged and the new tap still gets a quantity, so the rooms are
        // not read again on a tap.
        QCOMPARE(aufmass(d, QStringLiteral("01.0010")), alle);
        QVERIFY(!aufmass(d, QStringLiteral("01.0030.A")).isEmpty());

        // Importing again rereads the rooms, so the kitchen's share is gone.
        importieren(d, fixture("malerarbeiten_33.x83"));
        const QString ohneKueche = aufmass(d, QStringLiteral("01.0010"));
        QVERIFY2(!ohneKueche.isEmpty() && ohneKueche != alle, qPrintable(ohneKueche));
        // An independent computation with the Standard rule gives the expected text for the rooms
        // as they now are.
        const auto mengen = MengenErmitteln(ordner(), *ProjektLvLesen(ordner()),
                                            ZuordnungLesen(ordner()), 2, Abrechnung::Standard);
        QCOMPARE(ohneKueche, FestText(mengen->Positionen[0].Menge, 3));
    }

    // Each row pairs the answer given to the unit question with whether the kind should end up
    // assigned.
    void einheitPasstNicht_data() {
        QTest::addColumn<QMessageBox::StandardButton>("antwort");
        QTest::addColumn<bool>("zugeordnet");
        QTest::newRow("Nein") << QMessageBox::No << false;
        QTest::newRow("Ja") << QMessageBox::Yes << true;
    }

    void einheitPasstNicht() {
        QFETCH(QMessageBox::StandardButton, antwort);
        QFETCH(bool, zugeordnet);
        TLeistungsverzeichnis d(nullptr, m_projekt);
        importieren(d, fixture("malerarbeiten_33.x83"));
        const auto frage = MeldungBeantworten(antwort);
        // A kind measured in m² is tapped onto a position in "m", which triggers the unit
        // question.
        zuordnen(d, QStringLiteral("01.0030.A"), MengenArt::Wandflaeche); // m² to "m"
        QVERIFY(frage->gesehen);
        const LvPosition sockel =
            *PositionSuchen(*ProjektLvLesen(ordner()), QStringLiteral("01.0030.A"));
        // The expected text comes from EinheitFrage itself, so only the dialog's use of it is
        // tested, not its wording.
        QCOMPARE(frage->text, EinheitFrage(MengenArt::Wandflaeche, sockel));
        // No is the default, so pressing Enter on the question leaves the kind unassigned.
        QCOMPARE(frage->vorgabe, QMessageBox::No);
        QCOMPARE(ZuordnungLesen(ordner()).Projekt.contains(MengenArt::Wandflaeche), zugeordnet);
        QCOMPARE(artKnopf(d, MengenArt::Wandflaeche)->isChecked(), zugeordnet);
    }

    // A short text of megabytes shows as much as a row shows, and a refused
    // tender (here nested beyond any bill) leaves the imported one in place.
    void riesigerKurztextUndFeindseligeAusschreibung() {
        const QString riesig = m_ordner.filePath(QStringLiteral("riesig.x83"));
        QFile f(riesig);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A single item whose short text is 15 MiB of 'w', with no spaces.
        f.write("<GAEB><Award><BoQ><BoQBody><Itemlist><Item RNoPart='10'><QU>m2</QU><Description>"
                "<OutlTxt>" +
                QByteArray(15 * 1024 * 1024, 'w') +
                "</OutlTxt></Description></Item></Itemlist></BoQBody></BoQ></Award></GAEB>");
        f.close();
        TLeistungsverzeichnis d(nullptr, m_projekt);
        importieren(d, riesig);
        QCOMPARE(d.sgPositionen->rowCount(), 1);
        const QString zelle = d.sgPositionen->item(0, 1)->text();
        // The cell is cut to 200 characters, the last of them an ellipsis.
        QCOMPARE(zelle.size(), 200);
        QVERIFY(zelle.endsWith(QStringLiteral("w…")));
        // Its line under the table, one word of 400 characters, widens nothing.
        QVERIFY2(d.minimumSizeHint().width() <= 1260,
                 qPrintable(QString::number(d.minimumSizeHint().width())));

        QFile tief(m_ordner.filePath(QStringLiteral("tief.x83")));
        QVERIFY(tief.open(QIODevice::WriteOnly));
        // 100000 nested elements around the value inside DP.
        tief.write("<GAEB><Award><DP>" + QByteArray("<a>").repeated(100000) + "83" +
                   QByteArray("</a>").repeated(100000) + "</DP></Award></GAEB>");
        tief.close();
        const auto meldung = MeldungBeantworten(QMessageBox::Ok);
        importieren(d, tief.fileName());
        // The refused import reports the damaged file by name, followed by the reason.
        QVERIFY(meldung->gesehen);
        QVERIFY2(meldung->text.startsWith(QStringLiteral("„tief.x83“ ist beschädigt: ")),
                 qPrintable(meldung->text));
        // The stored tender and the table both still belong to the previous import.
        QCOMPARE(ProjektLvDateiName(ordner()), QStringLiteral("riesig.x83"));
        QCOMPARE(d.sgPositionen->rowCount(), 1);
    }

    // A readable XML file that is not a GAEB tender is refused, and nothing is stored or shown.
    void keinLeistungsverzeichnis() {
        TLeistungsverzeichnis d(nullptr, m_projekt);
        const auto m = MeldungBeantworten(QMessageBox::Ok);
        importieren(d, fixture("kein_lv.xml"));
        QVERIFY(m->gesehen);
        QCOMPARE(m->text, QStringLiteral("„kein_lv.xml“ ist kein GAEB-Leistungsverzeichnis."));
        QCOMPARE(ProjektLvDateiName(ordner()), QString());
        QCOMPARE(d.sgPositionen->rowCount(), 0);
    }

    void positionenVonHand() {
        TLeistungsverzeichnis d(nullptr, m_projekt);
        // With no tender loaded, positions can be entered by hand.
        QVERIFY(d.btAnlegen->isEnabled());
        anlegen(d, QStringLiteral("01.0010"), QStringLiteral("Wände streichen"),
                QStringLiteral("m²"));
        anlegen(d, QStringLiteral("01.0020"), QStringLiteral("Sockelleisten"), QStringLiteral("m"));
        // The same number again, with other zeros, is refused.
        const auto doppelt = MeldungBeantworten(QMessageBox::Ok);
        // "1.20" is normalised to 01.0020, which already exists, so the entry is refused and then
        // cancelled.
        QVERIFY(
            !anlegen(d, QStringLiteral("1.20"), QStringLiteral("nochmal"), QStringLiteral("m")));
        QVERIFY(doppelt->gesehen);
        QCOMPARE(doppelt->text, QStringLiteral("Die Position 01.0020 gibt es schon. Bitte eine "
                                               "andere Nummer wählen."));

        const std::vector<LvPosition> hand = HandPositionenLesen(ordner());
        QCOMPARE(hand.size(), std::size_t(2));
        QCOMPARE(hand[1].Oz, QStringLiteral("01.0020"));
        QCOMPARE(hand[1].Kurztext, QStringLiteral("Sockelleisten"));
        QCOMPARE(hand[1].Einheit, QStringLiteral("m"));
        QCOMPARE(d.sgPositionen->rowCount(), 2);

        zuordnen(d, QStringLiteral("01.0020"), MengenArt::Umfang);
        QCOMPARE(ZuordnungLesen(ordner()).Projekt.at(MengenArt::Umfang), QStringLiteral("01.0020"));
        QVERIFY(!aufmass(d, QStringLiteral("01.0020")).isEmpty());

        // Deleting a position takes its kinds back with it.
        const auto loeschen = MeldungBeantworten(QMessageBox::Yes);
        // The row selected by the last tap, 01.0020, is the one deleted; as it held the only
        // assignment, the assignments are empty afterwards.
        QTest::mouseClick(d.btEntfernen, Qt::LeftButton);
        QVERIFY(loeschen->gesehen);
        QCOMPARE(HandPositionenLesen(ordner()).size(), std::size_t(1));
        QVERIFY(ZuordnungLesen(ordner()).leer());
        QCOMPARE(d.sgPositionen->rowCount(), 1);
    }

    // The painter's kinds: the skirting less the kitchen's door (14,40 + 14,00
    // − 0,90 + 9,00), the kitchen's reveal; stored under keys without umlauts.
    void sockelUndLeibungen() {
        TLeistungsverzeichnis d(nullptr, m_projekt);
        importieren(d, fixture("malerarbeiten_33.x83"));
        zuordnen(d, QStringLiteral("01.0030.A"), MengenArt::Sockel);
        zuordnen(d, QStringLiteral("02.0030"), MengenArt::Leibungsflaeche);
        // 14,40 + 14,00 − 0,90 + 9,00 = 36,50, shown with three decimals.
        QCOMPARE(aufmass(d, QStringLiteral("01.0030.A")), QStringLiteral("36,500"));
        QCOMPARE(aufmass(d, QStringLiteral("02.0030")), QStringLiteral("1,000"));
        // A checked kind button shows a tick and, on a second line, the position it is assigned
        // to.
        QCOMPARE(artKnopf(d, MengenArt::Leibungsflaeche)->text(),
                 QStringLiteral("✓ Leibungsfläche\n02.0030"));
        // The project's ini file keeps assignments in group "Zuordnung", keyed by kind names
        // without umlauts.
        QSettings ini(ordner() + QStringLiteral(".projekt.ini"), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("Zuordnung/Sockel")).toString(),
                 QStringLiteral("01.0030.A"));
        QCOMPARE(ini.value(QStringLiteral("Zuordnung/Leibungsflaeche")).toString(),
                 QStringLiteral("02.0030"));

        // Metres to a position in m² asks first.
        const auto frage = MeldungBeantworten(QMessageBox::No);
        // Waits past the lock so this tap is not taken as part of the previous one.
        QTest::qWait(TTippsperre::SperrzeitMs + 50);
        zuordnen(d, QStringLiteral("02.0030"), MengenArt::Leibungslaenge);
        QVERIFY(frage->gesehen);
        QVERIFY2(frage->text.startsWith(QStringLiteral("Die Leibungslänge wird in m gemessen")),
                 qPrintable(frage->text));
        // Answering No leaves the kind unassigned.
        QVERIFY(!ZuordnungLesen(ordner()).Projekt.contains(MengenArt::Leibungslaenge));
    }

    // Beside a tender: its Eventual and Alternative positions marked and asked
    // about, a position by hand in its group, a number of the tender's refused.
    void nebenDerAusschreibung_data() { einheitPasstNicht_data(); }

    void nebenDerAusschreibung() {
        QFETCH(QMessageBox::StandardButton, antwort);
        QFETCH(bool, zugeordnet);
        TLeistungsverzeichnis d(nullptr, m_projekt);
        importieren(d, fixture("malerarbeiten_33.x83"));
        QCOMPARE(d.sgPositionen->item(zeileVon(d, QStringLiteral("02.0020")), 1)->text(),
                 QStringLiteral("[Alternativ] Wandflächen Latexanstrich"));

        const auto frage = MeldungBeantworten(antwort);
        // 01.0020 is an eventual position, so assigning to it asks first, with No as the default.
        zuordnen(d, QStringLiteral("01.0020"), MengenArt::Deckenflaeche);
        QVERIFY(frage->gesehen);
        QVERIFY2(frage->text.startsWith(QStringLiteral(
                     "Die Position 01.0020 ist eine Eventualposition (Bedarfsposition)")),
                 qPrintable(frage->text));
        QCOMPARE(frage->vorgabe, QMessageBox::No);
        QCOMPARE(ZuordnungLesen(ordner()).Projekt.contains(MengenArt::Deckenflaeche), zugeordnet);

        // "1.40" is normalised to 01.0040 and accepted, since the tender has no such number.
        QVERIFY(anlegen(d, QStringLiteral("1.40"), QStringLiteral("Heizkörper"),
                        QStringLiteral("Stk")));
        const int hand = zeileVon(d, QStringLiteral("01.0040"));
        // Rows 0 to 2 hold the tender's group 01, so the hand position follows them and not the
        // end of the table.
        QCOMPARE(hand, 3); // after the tender's last of group 01
        QCOMPARE(d.sgPositionen->item(hand, 1)->text(), QStringLiteral("[von Hand] Heizkörper"));
        // The new row is selected, and only a hand position can be deleted; selecting a tender row
        // disables the button again.
        QVERIFY(d.sgPositionen->item(hand, 0)->isSelected());
        QVERIFY(d.btEntfernen->isEnabled());
        d.sgPositionen->selectRow(0);
        QVERIFY(!d.btEntfernen->isEnabled());

        const auto doppelt = MeldungBeantworten(QMessageBox::Ok);
        // "2.10" becomes 02.0010, a number of the tender, so the entry is refused even though its
        // short text is empty.
        QVERIFY(!anlegen(d, QStringLiteral("2.10"), QString(), QStringLiteral("m")));
        QVERIFY2(doppelt->text.startsWith(
                     QStringLiteral("Die Position 02.0010 gibt es schon im Leistungsverzeichnis.")),
                 qPrintable(doppelt->text));
        QCOMPARE(HandPositionenLesen(ordner()).size(), std::size_t(1));
        // Six tender rows plus the one hand position.
        QCOMPARE(d.sgPositionen->rowCount(), 7);
    }

    void passtAufKleineSchirme() {
        TLeistungsverzeichnis d(nullptr, m_projekt);
        // Measured after an import, so the filled table counts towards the minimum size.
        importieren(d, fixture("malerarbeiten_33.x83"));
        // 1280 × 800 and 1310 × 692 less the window's frame and title bar.
        QVERIFY2(d.minimumSizeHint().width() <= 1260 && d.minimumSizeHint().height() <= 640,
                 qPrintable(QStringLiteral("%1 × %2")
                                .arg(d.minimumSizeHint().width())
                                .arg(d.minimumSizeHint().height())));
    }
};

// The class is declared in this file, so its moc output is included here for Q_OBJECT to link.
QTEST_MAIN(TestLeistungsverzeichnis)
#include "tst_Leistungsverzeichnis.moc"
