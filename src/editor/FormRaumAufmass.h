// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sketch editor, the program's main window. It owns the open sketch, the
// off-screen picture and the boxes; the model and its computations live in
// the core, this class wires the controls to them.

#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "geometry/Geometrie.h"
#include "messgeraet/DistoStarten.h"
#include "messgeraet/Messgeraet.h"
#include "quantities/Aufmass.h"
#include "quantities/Wertebereich.h"
#include "sketch/Dateistand.h"
#include "sketch/Schreibsperre.h"
#include "sketch/Verlauf.h"
#include "sketch/Vorlagen.h"
#include "sketch/Wiederherstellung.h"
#include "sketch/Zazore.h"

class QCheckBox;
class QFileSystemWatcher;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TZiffernblock;

// Buttons, check boxes, edit fields and tree lines are at least this high (and
// wide): about 7.5 mm on a 10-inch 1280 × 800 tablet, for a finger.
inline constexpr int TouchHoehe = 44;

// The drawing area: shows the off-screen picture 1:1 and hands presses and
// moves (a finger arrives as the same events) to the window.
class TZeichenflaeche : public QWidget {
    Q_OBJECT
public:
    TZeichenflaeche(const QImage& bild, QWidget* parent);

    // Pictures of boxes painted over the sketch while it is dragged, at
    // drawing-area positions: moving 100 real boxes would repaint each of them
    // on every pointer move.
    struct Abbild {
        QPoint pos;
        QPixmap bild;
    };
    std::vector<Abbild> Abbilder;

Q_SIGNALS:
    void gedrueckt(int X, int Y);
    void bewegt(int X, int Y);
    void losgelassen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const QImage& m_bild;
};

class TRaumAufmass : public QWidget {
    Q_OBJECT
public:
    explicit TRaumAufmass(QWidget* parent = nullptr);
    // Spaeter: only the bare window; ControlsAufbauen() builds the rest, also
    // after the window is shown, so that it appears before the fonts load.
    enum class Aufbau { Sofort, Spaeter };
    explicit TRaumAufmass(Aufbau aufbau, QWidget* parent = nullptr);
    ~TRaumAufmass() override;
    void ControlsAufbauen();

    // Opens the sketch whose path without ".skz" stands in ZazorenPfad, or the
    // file named in ZazorenDatei. Returns false (after a message box) when its
    // file is broken; nothing is opened then.
    bool ZazoreOeffnen();

    // Opens one sketch file given on the command line: "Speichern/Ende" then
    // saves it and ends the program.
    bool DateiOeffnen(const QString& pfad);

    // Opened while another opening holds the sketch: "Speichern/Ende" writes nothing.
    bool NurAnsehen() const { return m_nurAnsehen; }

    // The start of a run: settings, the update check unless it is switched off,
    // and the project and sketch selection. False when the program is to end.
    bool Eroeffnen();

    void ZazoreZeichnen(int Auswahl, int OeffnungAuswahl, bool FeldNachfuehren);
    void AufmassBerechnen();
    void RaumhoeheAbfragen();
    void VorlageWaehlen(Vorlage vorlage);

    void btFreiHandClick() { VorlageWaehlen(Vorlage::FreiHand); }
    void btRechteckClick() { VorlageWaehlen(Vorlage::Rechteck); }
    void btLFormClick() { VorlageWaehlen(Vorlage::LForm); }
    void btUFormClick() { VorlageWaehlen(Vorlage::UForm); }
    void btTrapezClick() { VorlageWaehlen(Vorlage::Trapez); }
    void btTrapez2Click() { VorlageWaehlen(Vorlage::Trapez2); }
    void Button8Click(); // "Speichern/Ende": saves the sketch and offers the next one

    // Pointer input, selection and placement.
    void PaintBox1MouseDown(int X, int Y); // press in the drawing area: draw, select, place
    void PaintBox1MouseMove(int X, int Y); // rubber band, dragging, sliding an opening
    void PaintBox1MouseUp();               // ends a drag or a box move
    int WandWaehlen(int X, int Y);
    int OeffnungWaehlen(int X, int Y);
    void SegmentAnfuegen(int X, int Y);
    void Button1Click(); // "Neu Beginnen" / "Werte löschen": restarts or clears the lengths
    void TreeViewMouseDown(QTreeWidgetItem* knoten);
    void KnotenWaehlen(int index, KnotenArt art);
    void Button2Click(); // "Zurück": removes the last drawn wall
    void Button5Click(); // "Fenster": the next press on a wall places a window
    void Button6Click(); // "Tür": the next press on a wall places a door
    void Button7Click(); // "Fenster löschen" / "Tür löschen" / …: deletes the selected item
    void btFensterKopierenClick();
    void btZwischenlinieClick();
    void btFreieFormelClick();
    void btFreieFormelDeckeClick();
    void btNotizClick();

    // Length entry and keypad.
    void EditEnter();
    bool EditExit(); // false: the value was refused with a message
    void EditChange();
    bool EditKeyPress(int taste); // true: the key is taken (dropped)
    void edEnter(QLineEdit* feld);
    void edChange(QLineEdit* feld);
    bool edBreiteKeyPress(QLineEdit* feld, int taste);
    void edExit(QLineEdit* feld);
    void edRaumHoeheEnter(QLineEdit* feld);
    bool edRaumHoeheKeyPress(int taste);
    void edRaumHoeheExit();
    void edHoeheRaumInZazoreExit();
    void nb0Click(QPushButton* taste); // every keypad key ("0" … "9", ",", "←", operators)
    void chbNichtBerechnenClick();

    // Undo and redo of the whole sketch; in a box its typing goes first.
    void btRueckgaengigClick();
    void btWiederholenClick();
    // Takes the sketch as a step when it changed since the last one. Runs by
    // itself once a handler is done; tests call it between their changes.
    void VerlaufMerken();

    // Run state.
    TZazore Zazore;
    QString ZazorenPfad;
    // The listed file the next ZazoreOeffnen opens, whatever the case of its
    // ".skz"; empty: ZazorenPfad + ".skz".
    QString ZazorenDatei;
    QString ProjektName;
    QString ZazorenName;
    int NachKomma = 2;
    Abrechnung Abrechnungsregel = Abrechnung::Standard; // the open project's, read at opening
    // Keys this soon after an entry was complete are the rest of its value (a
    // finger typing on, the transfer program) and go nowhere but into a hint.
    int NachtippMs = 1000;
    bool HoeheNichtErinnern = false;
    QImage ZazorenBitmap;
    bool ZwischenlinieAktiv = false;
    int AuswahlIndex = -1; // selected wall, or line while ZwischenlinieAktiv
    bool ModusZwischenlinie = false;
    bool ModusFenster = false;
    bool ModusTuer = false;
    bool ModusFormel = false;
    bool ModusDecke = false;
    bool ModusNotiz = false;
    bool Verschieben = false;
    bool FormelKopieren = false;
    Strich Zeichnen; // the open outline stroke and its last corner
    int VerschiebeFeld = -1;
    int GroesseFeld = -1;
    int KopieQuelle = -1;
    bool DeckeNotizVerschieben = false;
    bool DeckeNotizGroesse = false;
    int DeckeNotizTag = 0;
    int AktuelleOeffnung = -1;                   // selected opening
    QLineEdit* EingabeFeld = nullptr;            // where the keypad types
    QPlainTextEdit* AktivesFormelFeld = nullptr; // the box that last had the focus
    QString DistoPfad;
    // How btDisto finds and starts DISTO-transfer (tests answer its dialogs).
    DistoUmgebung Disto;
    // A laser meter's measurement: into the focused length field as if its
    // digits were typed and Enter pressed; anywhere else only a hint.
    void MesswertEintragen(double meter);
    // One frame as the meter sent it; a bad one is dropped and counted.
    void MessrahmenEmpfangen(Messprofil profil, const QByteArray& bytes);
    QLabel* lbMessgeraet = nullptr; // the meter's state, shown while one is in use
    // The meter of this run, made at its first use: the recorded one when
    // ZR_MESSGERAET_WIEDERGABE is set, else the Bluetooth plugin's; nullptr
    // (the reason in fehlt) when that does not load.
    Messgeraet* MessgeraetHolen(QString* fehlt = nullptr);
    // The "Messgerät" dialog, opened by btDisto where DISTO-transfer is not installed.
    void MessgeraetZeigen();
    Verlauf ZazorenVerlauf; // the steps of the open sketch

    // Controls, named as the user knows them.
    TZeichenflaeche* PaintBox1 = nullptr; // the drawing area showing ZazorenBitmap
    QTreeWidget* TreeView = nullptr;
    QWidget* Panel1 = nullptr;        // the template panel over the whole window
    TZiffernblock* Panelnb = nullptr; // the on-screen keypad
    QPushButton* Button1 = nullptr;   // "Neu Beginnen" or "Werte löschen"
    QPushButton* Button2 = nullptr;   // "Zurück", while drawing freehand
    QPushButton* Button3 = nullptr;   // "+", never shown
    QPushButton* Button4 = nullptr;   // "-", never shown
    QPushButton* Button5 = nullptr;   // "Fenster"
    QPushButton* Button6 = nullptr;   // "Tür"
    QPushButton* Button7 = nullptr;   // "… löschen" for the selected item; its caption says what
    QPushButton* Button8 = nullptr;   // "Speichern/Ende"
    QPushButton* btRueckgaengig = nullptr;
    QPushButton* btWiederholen = nullptr;
    QPushButton* btFensterKopieren = nullptr;
    QPushButton* btZwischenlinie = nullptr;
    QPushButton* btFreieFormel = nullptr;
    QPushButton* btFreieFormelDecke = nullptr;
    QPushButton* btNotiz = nullptr;
    QPushButton* btDisto = nullptr;
    QCheckBox* CheckBox1 = nullptr; // "Immer Rechtewinkel zeichnen": freehand snaps to right angles
    QCheckBox* chbNichtBerechnen = nullptr;
    QLineEdit* edBreite = nullptr;
    QLineEdit* edHoehe = nullptr;
    QLineEdit* edLeibung = nullptr;
    QLabel* lbBreite = nullptr;
    QLabel* lbHoehe = nullptr;
    QLabel* lbLeibung = nullptr;
    QLabel* Label2 = nullptr;    // "Raum Höhe" beside edHoeheRaumInZazore
    QLabel* lbHinweis = nullptr; // a passing hint at the foot of the drawing area
    QLineEdit* edHoeheRaumInZazore = nullptr;
    QLineEdit* edRaumHoehe = nullptr;
    QPlainTextEdit* richEditDecke = nullptr;
    QPlainTextEdit* richEditNotiz = nullptr;
    QToolButton* btFreiHand = nullptr;
    QToolButton* btRechteck = nullptr;
    QToolButton* btLForm = nullptr;
    QToolButton* btUForm = nullptr;
    QToolButton* btTrapez = nullptr;
    QToolButton* btTrapez2 = nullptr;
    QLineEdit* edLaenge = nullptr;
    // The wall formula boxes, one slot per wall like the model's FormelFelder.
    std::vector<QPlainTextEdit*> FormelFeldBoxen;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Anker {
        QWidget* control;
        QRect entwurf; // design geometry in the 1310 × 692 client area
        bool rechts;   // right edge follows the window
        bool unten;    // bottom edge (or, without top anchor, the whole control) follows
        bool oben;
    };

    void ControlsAnlegen();
    void AnkerAnwenden();
    void VorlagenPanelAnlegen();
    void VorlagenPanelZeigen();
    void TabReihenfolgeSetzen();
    void anordnen(QWidget* control, const QRect& entwurf, bool rechts = false, bool unten = false,
                  bool oben = true);
    void BaumFuellen(const AufmassBaum& baum);
    void BoxenAusModell();
    void BoxenEntfernen();
    void EditorZustandZuruecksetzen();
    bool NaechsteZazoreWaehlen();
    void Beenden();
    void BoxenInsModell(bool mitText = true);
    void LaengenFeldEntfernen();
    void LaengenFeldAnlegen(int wand, const QPoint& pos, const QString& text);
    void ZifferneingabeEinrichten(QLineEdit* feld);
    void FeldEnter(QLineEdit* feld); // the enter handler of a length, opening or height field
    // A field whose decimals are complete moves the focus on; keys that follow
    // at once belong to the same value and must not land in the next field.
    void EintragVoll(QLineEdit* feld);
    void EintragWeiter(); // the completion has moved on: the keys' next target is known
    bool UeberzaehligeTaste(const QLineEdit* ziel, int taste); // true: the key is dropped
    void HinweisZeigen(const QString& text);
    void WeiterNachEingabe(int wand, bool trapezSprung);
    void TastaturVerstecken();
    void TastaturPlatzieren();
    void TastaturZeigen();
    bool TastaturVersteckt() const;
    std::optional<double> ZahlAusFeld(QLineEdit* feld, const QString& name, Messgroesse art);
    void FeldAusModell(QLineEdit* feld);
    void RaumHoeheInsModell();
    void RaumHoeheZeigen(const QString& text); // both height fields, without their handlers
    void LaengeUebernehmen(int index, double wert, bool linie);
    bool OeffnungsFeldUebernehmen(QLineEdit* feld, double zahl);
    bool ModusPruefen();
    void ModusSetzen(bool& modus);
    void SeitenleisteVerstecken();
    void OeffnungsleisteVerstecken();
    void NeuBeginnenFenster();
    void FelderBoxenEntfernen(const std::vector<int>& slots);
    void OeffnungPlatzieren(int X, int Y);
    void OeffnungAnzeigen(int index, bool tuer, bool alsNeu);
    void OeffnungAuswaehlen(int index);
    void ZwischenlinieAnzeigen(int k);
    void NichtBerechnenZeigen(double marke);
    void FeldFokussierenOhneEnter(QLineEdit* feld);
    QPlainTextEdit* BoxMitTag(int tag) const;
    void FormelFeldPlatzieren(int X, int Y);
    void DeckeNotizPlatzieren(int X, int Y);
    void BoxVerschieben(QWidget* box, int tag, int dX, int dY, bool groesse);
    FeldSichtbar BoxSichtbar() const;
    QPlainTextEdit* BoxAnlegen(int tag);
    void BoxEinrichten(QPlainTextEdit* box, int tag);
    void BoxEnter(QPlainTextEdit* box);
    void BoxFokussieren(QPlainTextEdit* box); // a new box: the keys go into it
    void BoxExit(QPlainTextEdit* box);
    void FormRichEditKeyDown(QPlainTextEdit* box);
    bool BoxEreignis(QPlainTextEdit* box, QEvent* ereignis);
    void FormelFeldLoeschen();
    void FormelFeldTaste(QPlainTextEdit* box, QPushButton* taste);
    void NeuerSkizzeStand();
    void BoxenZiehenBeginnen();
    void BoxenZiehenBeenden();
    void BoxMitnehmen(QPlainTextEdit* box, QPoint versatz);
    QPoint paintBoxPos() const;

    void VerlaufEinrichten();
    bool VerlaufEreignis(QObject* objekt, QEvent* ereignis);
    void VerlaufVormerken();
    void VerlaufKnoepfeSetzen();
    void VerlaufSchritt(bool vor);
    VerlaufStand StandJetzt();
    void StandZeigen(const VerlaufStand& stand);
    void VerlaufBeginnen(const std::optional<TZazore>& aufPlatte, bool wiederhergestellt);
    void VerlaufBeenden();
    void VerlaufAufheben();
    void WiederherstellungVormerken();
    void WiederherstellungSichern();
    bool WiederherstellungAnbieten(const QString& pfad, const std::optional<TZazore>& aufPlatte,
                                   const Dateistand& stand, TZazore& geladen, bool& vorhanden);
    bool SperreErfragen(const QString& pfad, ZazorenSperre& sperre);
    std::optional<QString> SpeicherZiel();
    std::optional<QString> NeueZazoreDaneben();
    // The open sketch's file deleted, renamed or its project removed on
    // another tablet: said once when it happens (DateiwacheSetzen watches
    // it), and saving asks where the changes go.
    void DateiwacheSetzen();
    void DateiVerschwundenPruefen();
    std::optional<QString> VerschwundenFragen(const QString& text);
    // The question before a save that would undo another tablet's step: the
    // first answer (overwrite, write back), a new room, or back to the editor.
    enum class SpeicherWahl { Erste, Neu, Abbrechen };
    SpeicherWahl SpeicherFrage(const QString& text, const QString& erste, SpeicherWahl vorgabe);
    QFileSystemWatcher* m_dateiwache = nullptr;
    bool m_verschwundenGemeldet = false;
    QStringList m_raeumeBeimOeffnen; // the folder's rooms then: none is the sketch renamed

    void MessgeraetVerbinden();
    void MessgeraetZustand(const QString& text);
    void MessgeraetHinweis(const QString& text);

    std::vector<Anker> m_anker;
    Messgeraet* m_messgeraet = nullptr;
    QString m_messgeraetFehlt;          // why there is none
    bool m_messgeraetVerbunden = false; // connected once when the first sketch opened
    Messleser m_distoLeser{Messprofil::Disto};
    Messleser m_glmLeser{Messprofil::Glm};
    QString m_messgeraetZustand;
    int m_hinweisNummer = 0;   // of the hint shown, 0 while the state shows
    bool m_dateiModus = false; // opened from a file argument
    bool m_meldungOffen = false;
    bool m_beendet = false;              // the user left with "Programm Beenden"
    bool m_speichernGescheitert = false; // the last save failed; closing then asks
    bool m_enterGesperrt = false;
    QPointer<QLineEdit> m_vollesFeld; // the field completed last, while its keys may follow
    QPointer<QLineEdit> m_folgeFeld;  // where the completion moved the keys to; none: nowhere
    QString m_vollerText;
    QElapsedTimer m_vollSeit;
    QTimer* m_hinweisUhr = nullptr;
    // Boxes hidden behind their picture while the sketch is dragged, with
    // whether they stand inside the drawing area when the drag ends.
    struct GezogeneBox {
        QPointer<QPlainTextEdit> box; // a box removed meanwhile is skipped
        QPixmap bild;
        bool sichtbar;
    };
    std::vector<GezogeneBox> m_gezogeneBoxen;
    bool m_vorlagenBilder = false; // the template buttons have their pictures

    bool m_verlaufAktiv = false;   // a sketch is open and its changes are steps
    bool m_verlaufFaellig = false; // a check for a change is on its way
    bool m_verlaufSperre = false;  // a step is being shown
    QString m_verlaufPfad;         // the sketch file the steps and the recovery file belong to
    QString m_wiederherstellungsOrdner;
    TZazore m_gespeichert; // the sketch as its file holds it
    // The boxes and room height into the model; true when a sketch read from
    // its file has not been changed since (nothing to write).
    bool UnveraendertSeitOeffnen();
    QTimer* m_sicherungsUhr = nullptr;
    QElapsedTimer m_letzteSicherung;
    bool m_sicherungGemeldet = false;
    std::unique_ptr<QLockFile> m_sperre; // this window is the open sketch's one writer
    bool m_nurAnsehen = false;
    Dateistand m_dateistand; // the sketch file as this window read or wrote it
};
