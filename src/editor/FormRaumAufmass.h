#pragma once
// The sketch editor, the program's main window. It owns the open sketch, the
// off-screen picture and the boxes; the model and its computations live in
// the core, this class wires the controls to them.

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "device/DistoStarten.h"
#include "quantities/Aufmass.h"
#include "sketch/Vorlagen.h"
#include "sketch/Zazore.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TZiffernblock;

// The drawing area: shows the off-screen picture 1:1 and nothing else.
class TZeichenflaeche : public QWidget {
    Q_OBJECT
public:
    TZeichenflaeche(const QImage& bild, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage& m_bild;
};

class TRaumAufmass : public QWidget {
    Q_OBJECT
public:
    explicit TRaumAufmass(QWidget* parent = nullptr);
    ~TRaumAufmass() override;

    // Opens the sketch whose path without ".skz" stands in ZazorenPfad. Returns
    // false (after a message box) when its file is broken; nothing is opened then.
    bool ZazoreOeffnen();

    // Opens one sketch file given on the command line: "Speichern/Ende" then
    // saves it and ends the program.
    bool DateiOeffnen(const QString& pfad);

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
    void Button8Click();

    // Length entry and keypad.
    void EditEnter();
    void EditExit();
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
    void nb0Click(QPushButton* taste);
    void chbNichtBerechnenClick();

    // Run state.
    TZazore Zazore;
    QString ZazorenPfad;
    QString ProjektName;
    QString ZazorenName;
    int NachKomma = 2;
    bool HoeheNichtErinnern = false;
    QImage ZazorenBitmap;
    bool ZwischenlinieAktiv = false;
    int AuswahlIndex = -1;                       // selected wall, or line while ZwischenlinieAktiv
    int AktuelleOeffnung = -1;                   // selected opening
    QLineEdit* EingabeFeld = nullptr;            // where the keypad types
    QPlainTextEdit* AktivesFormelFeld = nullptr; // the box that last had the focus
    QString DistoPfad;
    // How btDisto finds and starts DISTO-transfer (tests answer its dialogs).
    DistoUmgebung Disto;

    // Controls, named as the user knows them.
    TZeichenflaeche* PaintBox1 = nullptr;
    QTreeWidget* TreeView = nullptr;
    QWidget* Panel1 = nullptr;
    TZiffernblock* Panelnb = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button8 = nullptr;
    QPushButton* btFensterKopieren = nullptr;
    QPushButton* btZwischenlinie = nullptr;
    QPushButton* btFreieFormel = nullptr;
    QPushButton* btFreieFormelDecke = nullptr;
    QPushButton* btNotiz = nullptr;
    QPushButton* btDisto = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* chbNichtBerechnen = nullptr;
    QLineEdit* edBreite = nullptr;
    QLineEdit* edHoehe = nullptr;
    QLineEdit* edLeibung = nullptr;
    QLabel* lbBreite = nullptr;
    QLabel* lbHoehe = nullptr;
    QLabel* lbLeibung = nullptr;
    QLabel* Label2 = nullptr;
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
    void VorlagenPanelAnlegen();
    void TabReihenfolgeSetzen();
    void anordnen(QWidget* control, const QRect& entwurf, bool rechts = false, bool unten = false,
                  bool oben = true);
    void BaumFuellen(const AufmassBaum& baum);
    void BoxenAusModell();
    void BoxenEntfernen();
    void BoxenInsModell();
    void LaengenFeldEntfernen();
    void LaengenFeldAnlegen(int wand, const QPoint& pos, const QString& text);
    void ZifferneingabeEinrichten(QLineEdit* feld);
    void WeiterNachEingabe(int wand, bool trapezSprung);
    void TastaturVerstecken();
    void TastaturZeigen();
    bool TastaturVersteckt() const;
    std::optional<double> ZahlAusFeld(QLineEdit* feld, const QString& name);
    void RaumHoeheInsModell();
    void OeffnungsFeldUebernehmen(QLineEdit* feld, double zahl);
    void FormelFeldTaste(QPlainTextEdit* box, QPushButton* taste);
    void NeuerSkizzeStand();
    QPoint paintBoxPos() const;

    std::vector<Anker> m_anker;
    bool m_dateiModus = false; // opened from a file argument
    bool m_meldungOffen = false;
};
