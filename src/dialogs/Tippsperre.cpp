// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Tippsperre.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {

// Dynamic property that marks a widget as a watched panel; beobachten sets it, and zaehlt and the
// Hide case read it.
const char* const PanelMarke = "tippsperre";

// A widget counts when it carries the mark or is a top-level window of type Dialog or Sheet; other
// windows and unmarked child widgets do not.
bool zaehlt(const QWidget* w) {
    if (w->property(PanelMarke).toBool())
        return true;
    if (!w->isWindow())
        return false;
    const Qt::WindowType art = w->windowType();
    return art == Qt::Dialog || art == Qt::Sheet;
}

// Screen rectangle in global coordinates: a window's including its frame, a child's from its
// top-left corner mapped to the screen.
QRect bildschirmFlaeche(const QWidget* w) {
    if (w->isWindow())
        return w->frameGeometry();
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

} // namespace

TTippsperre::TTippsperre(QObject* parent) : QObject(parent) {}

// The QPointer notices when the filter, owned by the application, is destroyed; a later call then
// makes and installs a new one.
TTippsperre& TTippsperre::einrichten() {
    static QPointer<TTippsperre> sperre;
    if (!sperre) {
        sperre = new TTippsperre(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(sperre);
    }
    return *sperre;
}

void TTippsperre::beobachten(QWidget* panel) {
    einrichten();
    panel->setProperty(PanelMarke, true);
}

bool TTippsperre::gesperrt(const QWidget* ziel, const QPointF& global) {
    // Expired and destroyed entries are removed first, so each list holds only what still blocks a
    // press.
    std::erase_if(m_erschienen,
                  [](const Erschienen& e) { return !e.widget || e.seit.elapsed() >= SperrzeitMs; });
    std::erase_if(m_verschwunden, [](const Verschwunden& v) {
        return v.seit.elapsed() >= VerschwundenSperrzeitMs;
    });
    const QPoint punkt = global.toPoint();
    // Example: a dialog shown at 0 ms covers the press point; a press at 250 ms is swallowed, and
    // one at 400 ms passes.
    for (const Erschienen& e : m_erschienen) {
        if (e.widget->isVisible() && bildschirmFlaeche(e.widget).contains(punkt))
            return true;
    }
    for (const Verschwunden& v : m_verschwunden) {
        // A press is blocked only in the same window the vanished panel was in; a dialog opened
        // since then takes its taps as usual.
        if (v.fenster == ziel->window() && v.flaeche.contains(punkt))
            return true;
    }
    return false;
}

bool TTippsperre::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (!objekt->isWidgetType())
        return false;
    switch (ereignis->type()) {
    case QEvent::Show: {
        auto* w = static_cast<QWidget*>(objekt);
        if (zaehlt(w)) {
            // A widget shown again replaces its old entry, so its blocking time starts again from
            // this show.
            std::erase_if(m_erschienen, [w](const Erschienen& e) { return e.widget == w; });
            m_erschienen.push_back({w, {}});
            m_erschienen.back().seit.start();
        }
        return false;
    }
    case QEvent::Hide: {
        // Only panels: a dialog goes because it was answered.
        auto* w = static_cast<QWidget*>(objekt);
        if (!w->isWindow() && w->property(PanelMarke).toBool()) {
            m_verschwunden.push_back({bildschirmFlaeche(w), w->window(), {}});
            m_verschwunden.back().seit.start();
        }
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The press decides for the whole tap: moves with a button held and the release follow the
        // same verdict, so a swallowed press never becomes a drag or a click.
        m_tippVerworfen = gesperrt(static_cast<QWidget*>(objekt),
                                   static_cast<QMouseEvent*>(ereignis)->globalPosition());
        return m_tippVerworfen;
    case QEvent::MouseMove:
        return m_tippVerworfen && static_cast<QMouseEvent*>(ereignis)->buttons() != Qt::NoButton;
    case QEvent::MouseButtonRelease: {
        const bool verworfen = m_tippVerworfen;
        m_tippVerworfen = false;
        return verworfen;
    }
    default:
        return false;
    }
}
