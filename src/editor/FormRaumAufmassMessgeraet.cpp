// SPDX-License-Identifier: GPL-3.0-or-later
// The laser meter in the editor: where a measurement goes, the meter's state,
// and the recorded meter that stands in for one in tests and demonstrations.

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "editor/FormRaumAufmass.h"
#include "quantities/Zahlentext.h"
#include "sketch/Dateizugriff.h"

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

void TRaumAufmass::MessgeraetVerbinden() {
    const QByteArray datei = qgetenv(WiedergabeVariable);
    if (datei.isEmpty() || m_messgeraetVerbunden)
        return;
    m_messgeraetVerbunden = true;
    QString fehler;
    try {
        if (const auto bytes = DateiLesen(QFile::decodeName(datei))) {
            if (auto rahmen = WiedergabeLesen(*bytes, fehler))
                m_wiedergabe = std::move(*rahmen);
        } else {
            fehler = QStringLiteral("Die Datei fehlt.");
        }
    } catch (const DateiZugriffsFehler& e) {
        fehler = e.grund();
    }
    if (!fehler.isEmpty()) {
        MessgeraetZustand(QStringLiteral("Messgerät: Wiedergabe nicht lesbar. ") + fehler);
        return;
    }
    MessgeraetZustand(QStringLiteral("Messgerät: Wiedergabe verbunden"));
    WiedergabeWeiter();
}

void TRaumAufmass::WiedergabeWeiter() {
    if (m_wiedergabeStelle >= m_wiedergabe.size()) {
        MessgeraetZustand(QStringLiteral("Messgerät: Wiedergabe beendet"));
        return;
    }
    QTimer::singleShot(m_wiedergabe[m_wiedergabeStelle].VerzoegerungMs, this, [this] {
        const WiedergabeRahmen rahmen = m_wiedergabe[m_wiedergabeStelle++];
        MessrahmenEmpfangen(rahmen.Profil, rahmen.Bytes);
        WiedergabeWeiter();
    });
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
    const bool laengenfeld = feld && feld->isVisible() &&
                             (feld == edLaenge || feld == edBreite || feld == edHoehe ||
                              feld == edLeibung || feld == edHoeheRaumInZazore);
    const QString text = FestText(meter, NachKomma);
    if (!laengenfeld) {
        MessgeraetHinweis(QStringLiteral("Messung %1 m: bitte erst auf die Wand oder das Maßfeld "
                                         "tippen, in das sie gehört.")
                              .arg(text));
        return;
    }
    // Typed as the keypad types, so that every rule of the field applies.
    feld->selectAll();
    for (const QChar c : text)
        tasteSenden(feld, c == u',' ? int(Qt::Key_Comma) : int(Qt::Key_0) + c.digitValue(),
                    QString(c));
    // With all its decimals the field takes the value itself.
    if (QApplication::focusWidget() == feld && feld->text() == text)
        tasteSenden(feld, Qt::Key_Return, QStringLiteral("\r"));
}
