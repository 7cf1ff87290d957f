#pragma once
// Answers modal windows in widget tests: a timer waits for the window to be
// shown, then the test's hand works it. A window that never comes gives up
// after a few seconds, so that no waiting hand reaches into a later test.

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

// Runs hand on the next modal window of type T once it is visible. The
// returned flag turns true when the hand has run.
template <class T> std::shared_ptr<bool> BeiModal(std::function<void(T*)> hand) {
    auto erledigt = std::make_shared<bool>(false);
    auto uhr = std::make_shared<QElapsedTimer>();
    uhr->start();
    auto warten = std::make_shared<std::function<void()>>();
    *warten = [hand, erledigt, uhr, warten] {
        auto* fenster = qobject_cast<T*>(QApplication::activeModalWidget());
        if (fenster && fenster->isVisible()) {
            *erledigt = true;
            hand(fenster);
            *warten = nullptr; // ends the cycle of the lambda holding itself
            return;
        }
        if (uhr->elapsed() > 5000) {
            *warten = nullptr;
            return;
        }
        QTimer::singleShot(10, [warten] {
            if (*warten)
                (*warten)();
        });
    };
    QTimer::singleShot(0, [warten] {
        if (*warten)
            (*warten)();
    });
    return erledigt;
}

// What a message box said.
struct Meldung {
    QString titel, text;
    QMessageBox::Icon symbol = QMessageBox::NoIcon;
    QMessageBox::StandardButton vorgabe = QMessageBox::NoButton; // the button Enter presses
    bool gesehen = false;
};

// Answers the next message box with the button `knopf`, noting what it said.
inline std::shared_ptr<Meldung> MeldungBeantworten(QMessageBox::StandardButton knopf) {
    auto m = std::make_shared<Meldung>();
    BeiModal<QMessageBox>([m, knopf](QMessageBox* box) {
        m->titel = box->windowTitle();
        m->text = box->text();
        m->symbol = box->icon();
        if (box->defaultButton())
            m->vorgabe = box->standardButton(box->defaultButton());
        m->gesehen = true;
        box->button(knopf)->click();
    });
    return m;
}

// What a message box with buttons of its own said; vorgabeText is the
// caption of the button Enter presses.
struct Knopfmeldung {
    QString titel, text, vorgabeText;
    bool gesehen = false;
};

// Answers the next message box with the button captioned knopf.
inline std::shared_ptr<Knopfmeldung> MeldungBeantworten(const QString& knopf) {
    auto m = std::make_shared<Knopfmeldung>();
    BeiModal<QMessageBox>([m, knopf](QMessageBox* box) {
        m->titel = box->windowTitle();
        m->text = box->text();
        if (box->defaultButton())
            m->vorgabeText = box->defaultButton()->text();
        m->gesehen = true;
        for (QAbstractButton* b : box->buttons())
            if (b->text() == knopf)
                b->click();
    });
    return m;
}
