// SPDX-License-Identifier: GPL-3.0-or-later
// The laser meter in the editor: which meter, its state, where a measurement goes.

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "app/Einstellungen.h"
#include "dialogs/FormAbfrageHoehe.h"
#include "dialogs/FormMessgeraet.h"
#include "editor/FormRaumAufmass.h"
#include "messgeraet/MessgeraetModul.h"
#include "messgeraet/WiedergabeGeraet.h"
#include "quantities/Zahlentext.h"

namespace {

// Long enough to read in passing, short enough not to stand over the next one.
constexpr int HinweisMs = 5000;

void tasteSenden(QWidget* ziel, int taste, const QString& text) {
    QKeyEvent druck(QEvent::KeyPress, taste, Qt::NoModifier, text);
    QCoreApplication::sendEvent(ziel, &druck);
    QKeyEvent los(QEvent::KeyRelease, taste, Qt::NoModifier, text);
    QCoreApplication::sendEvent(ziel, &los);
}

} // namespace

// A hint stands until its time is up; the state shows again after it.
void TRaumAufmass::MessgeraetZustand(const QString& text) {
    m_messgeraetZustand = text;
    if (m_hinweisNummer == 0)
        lbMessgeraet->setText(text);
    lbMessgeraet->show();
}

void TRaumAufmass::MessgeraetHinweis(const QString& text) {
    const int nummer = ++m_hinweisNummer;
    lbMessgeraet->setText(text);
    lbMessgeraet->show();
    QTimer::singleShot(HinweisMs, this, [this, nummer] {
        if (nummer != m_hinweisNummer)
            return;
        m_hinweisNummer = 0;
        lbMessgeraet->setText(m_messgeraetZustand);
    });
}

Messgeraet* TRaumAufmass::MessgeraetHolen(QString* fehlt) {
    if (!m_messgeraet && m_messgeraetFehlt.isEmpty()) {
        const QByteArray datei = qgetenv(WiedergabeVariable);
        if (!datei.isEmpty())
            m_messgeraet = new TWiedergabeGeraet(QFile::decodeName(datei), this);
        else
            m_messgeraet = MessgeraetModul::bluetooth(this, &m_messgeraetFehlt);
        if (m_messgeraet) {
            connect(m_messgeraet, &Messgeraet::verbindungGeaendert, this, [this](Messverbindung v) {
                MessgeraetZustand(MessverbindungText(v, m_messgeraet->geraet().Name));
            });
            connect(m_messgeraet, &Messgeraet::rahmenEmpfangen, this,
                    &TRaumAufmass::MessrahmenEmpfangen);
            connect(m_messgeraet, &Messgeraet::fehler, this,
                    // In passing: without Bluetooth the editor works on as before.
                    [this](MessgeraetFehler, const QString& text) {
                        MessgeraetHinweis(QStringLiteral("Messgerät: ") + text);
                    });
        } else {
            qWarning("Messgerät: %s", qUtf8Printable(m_messgeraetFehlt));
        }
    }
    if (fehlt)
        *fehlt = m_messgeraetFehlt;
    return m_messgeraet;
}

void TRaumAufmass::MessgeraetZeigen() {
    QString fehlt;
    Messgeraet* geraet = MessgeraetHolen(&fehlt);
    // Over the room height query when its button asked for it.
    QWidget* owner = QApplication::activeModalWidget();
    TMessgeraet dialog(
        owner ? owner : this, geraet,
        QStringLiteral("Die Bluetooth-Anbindung ist nicht installiert (%1).").arg(fehlt));
    dialog.exec();
}

// The recorded meter at once; a real one only when one was connected before,
// so that without a meter no Bluetooth code is loaded.
void TRaumAufmass::MessgeraetVerbinden() {
    if (m_messgeraetVerbunden)
        return;
    m_messgeraetVerbunden = true;
    GefundenesMessgeraet geraet;
    if (!qgetenv(WiedergabeVariable).isEmpty()) {
        geraet = TWiedergabeGeraet::Eintrag();
    } else {
        geraet.Kennung = Einstellungen::lesen(Einstellungen::Messgeraet);
        geraet.Name = Einstellungen::lesen(Einstellungen::MessgeraetName);
        if (geraet.Kennung.isEmpty())
            return;
        if (geraet.Name.isEmpty())
            geraet.Name = geraet.Kennung;
    }
    if (Messgeraet* m = MessgeraetHolen())
        m->verbinden(geraet);
}

void TRaumAufmass::MessrahmenEmpfangen(Messprofil profil, const QByteArray& bytes) {
    Messleser& leser = profil == Messprofil::Glm ? m_glmLeser : m_distoLeser;
    const int vorher = leser.verworfen();
    if (const auto wert = leser.lesen(bytes)) {
        MesswertEintragen(*wert);
    } else if (leser.verworfen() > vorher) {
        const int alle = m_glmLeser.verworfen() + m_distoLeser.verworfen();
        MessgeraetHinweis(
            QStringLiteral("Messgerät: eine gestörte Übertragung verworfen (%1 bisher); bitte "
                           "noch einmal messen.")
                .arg(alle));
    }
}

void TRaumAufmass::MesswertEintragen(double meter) {
    auto* feld = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // The room height query opens over a new room, just when the painter
    // measures the height.
    const auto* abfrage = feld ? qobject_cast<TAbfrageHoehe*>(feld->window()) : nullptr;
    const bool laengenfeld =
        feld && feld->isVisible() &&
        (feld == edLaenge || feld == edBreite || feld == edHoehe || feld == edLeibung ||
         feld == edHoeheRaumInZazore || (abfrage && feld == abfrage->edHoehe));
    const QString text = FestText(meter, NachKomma);
    if (!laengenfeld) {
        MessgeraetHinweis(QStringLiteral("Messung %1 m: bitte erst auf die Wand oder das Maßfeld "
                                         "tippen, in das sie gehört.")
                              .arg(text));
        return;
    }
    // A measurement is a value of its own, never a digit typed past the last.
    m_vollSeit.invalidate();
    // Typed as the keypad types, so that every rule of the field applies.
    feld->selectAll();
    for (const QChar c : text)
        tasteSenden(feld, c == u',' ? int(Qt::Key_Comma) : int(Qt::Key_0) + c.digitValue(),
                    QString(c));
    // With all its decimals an editor field takes the value itself; the
    // query has moved on to "OK" by then, and Enter there confirms it.
    if ((QApplication::focusWidget() == feld || abfrage) && feld->text() == text)
        tasteSenden(feld, Qt::Key_Return, QStringLiteral("\r"));
}
