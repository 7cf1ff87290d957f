// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A finger's double tap must not reach what its first tap brought up: a press
// within a short time of a dialog, a panel or the keypad appearing, on the
// place the newcomer now covers, belonged to what was there before and does
// nothing. The same holds where a panel vanished: the keypad closes by itself
// once the decimals are full, and the habitual tap on its "Enter" must not
// land on what lay beneath. One filter on the application watches for both,
// so no handler has to check for itself.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <vector>

class QWidget;

class TTippsperre : public QObject {
    Q_OBJECT
public:
    static constexpr int SperrzeitMs = 400;
    // Where a panel vanished by itself the next tap comes at typing rhythm.
    static constexpr int VerschwundenSperrzeitMs = 600;

    // The one filter, installed on the application at its first use. Dialogs
    // count by themselves.
    static TTippsperre& einrichten();
    // A panel inside a window (the template panel, the keypad) counts too.
    static void beobachten(QWidget* panel);

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    explicit TTippsperre(QObject* parent);
    bool gesperrt(const QWidget* ziel, const QPointF& global);

    struct Erschienen {
        QPointer<QWidget> widget;
        QElapsedTimer seit;
    };
    std::vector<Erschienen> m_erschienen;
    struct Verschwunden {
        QRect flaeche;             // on the screen
        QPointer<QWidget> fenster; // a dialog above it since then takes taps as usual
        QElapsedTimer seit;
    };
    std::vector<Verschwunden> m_verschwunden;
    bool m_tippVerworfen = false; // the rest of a swallowed tap goes too
};
