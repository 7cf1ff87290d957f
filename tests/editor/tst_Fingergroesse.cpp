// Every control a finger uses, on the tablet's screen and on a large one: at
// least 44 × 44 pixels, inside the window, and the keypad never over the tree.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "dialogs/FormAuswahlProjekt.h"
#include "dialogs/FormAuswahlRaumAufmass.h"
#include "dialogs/Ziffernblock.h"
#include "editor/FormRaumAufmass.h"
#include "sketch/Ablage.h"

namespace {

constexpr int Finger = 44;

// A measured 4 × 2 m rectangle with a window on wall 0, whose reveal row is
// the tree's longest.
const QByteArray Rechteck = "2,50\r\n200\r\nRechteck\r\n"
                            "Wand|100|100|700|100|4|0|0\r\nWand|700|100|700|500|2|0|0\r\n"
                            "Wand|700|500|100|500|4|0|0\r\nWand|100|500|100|100|2|0|0\r\n"
                            "Fenster|120|100|300|100|0|1,2|1,4|0,25|1\r\n";

// Every visible button, check box, field and list of choices in the window.
QList<QWidget*> bedienelemente(QWidget* fenster) {
    QList<QWidget*> liste;
    for (QWidget* w : fenster->findChildren<QWidget*>()) {
        const bool bedienbar = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                               qobject_cast<QComboBox*>(w);
        // A combo box's own line edit is measured with its box.
        if (bedienbar && w->isVisibleTo(fenster) && !qobject_cast<QComboBox*>(w->parentWidget()))
            liste << w;
    }
    return liste;
}

void fingergross(QWidget* fenster) {
    QVERIFY(!bedienelemente(fenster).isEmpty());
    const QRect innen = fenster->rect();
    for (QWidget* w : bedienelemente(fenster)) {
        const QString name = QStringLiteral("%1 \"%2\" %3×%4")
                                 .arg(QString::fromLatin1(w->metaObject()->className()),
                                      w->property("text").toString())
                                 .arg(w->width())
                                 .arg(w->height());
        QVERIFY2(w->width() >= Finger && w->height() >= Finger, qPrintable(name));
        const QRect platz(w->mapTo(fenster, QPoint(0, 0)), w->size());
        QVERIFY2(innen.contains(platz), qPrintable(name + QStringLiteral(" liegt außerhalb")));
    }
}

} // namespace

class TestFingergroesse : public QObject {
    Q_OBJECT
    QTemporaryDir m_ordner;
    int m_nummer = 0;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_ordner.isValid());
        QVERIFY(QDir::setCurrent(m_ordner.path()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_ordner.path());
    }

    void groessen_data() {
        QTest::addColumn<QSize>("groesse");
        QTest::newRow("Tablet 1280 × 800") << QSize(1280, 800);
        QTest::newRow("Entwurf 1310 × 692") << QSize(1310, 692);
        QTest::newRow("Bildschirm 1920 × 1080") << QSize(1920, 1080);
    }

    void editor_data() { groessen_data(); }
    void editor() {
        QFETCH(QSize, groesse);
        {
            // The template panel of a new sketch.
            TRaumAufmass neu;
            neu.resize(groesse);
            neu.show();
            QVERIFY(QTest::qWaitForWindowExposed(&neu));
            neu.ZazorenPfad = m_ordner.filePath(
                QStringLiteral("01%1#Neu").arg(++m_nummer, 2, 10, QLatin1Char('0')));
            QVERIFY(neu.ZazoreOeffnen());
            QVERIFY(neu.Panel1->isVisible());
            QCoreApplication::sendPostedEvents();
            fingergross(&neu);
        }

        TRaumAufmass f;
        f.resize(groesse);
        QCOMPARE(f.size(), groesse);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));

        // A measured room, a wall pressed: its length field and the keypad show.
        f.ZazorenPfad =
            m_ordner.filePath(QStringLiteral("01%1#Raum").arg(++m_nummer, 2, 10, QLatin1Char('0')));
        QFile d(f.ZazorenPfad + QStringLiteral(".skz"));
        QVERIFY(d.open(QIODevice::WriteOnly));
        d.write(Rechteck);
        d.close();
        QVERIFY(f.ZazoreOeffnen());
        QVERIFY(!f.Panel1->isVisible());
        for (int wand : {0, 1, 2, 3}) {
            const TWand& w = f.Zazore.Waende[std::size_t(wand)];
            f.PaintBox1MouseDown(int(w.X1 + w.X2) / 2, int(w.Y1 + w.Y2) / 2);
            f.PaintBox1MouseUp();
            QVERIFY(f.edLaenge && f.edLaenge->isVisible());
            QVERIFY(f.Panelnb->isVisible());
            const QRect tasten = f.Panelnb->geometry();
            QVERIFY(!tasten.intersects(f.TreeView->geometry()));
            QVERIFY(f.PaintBox1->geometry().contains(tasten));
            // The field typed into stays in sight.
            QVERIFY(!tasten.intersects(f.edLaenge->geometry()));
        }
        for (QPushButton* t : f.Panelnb->tasten())
            QVERIFY(t->width() >= Finger && t->height() >= Finger);

        // The controls that come and go with a selection, all at once.
        for (QWidget* w :
             {static_cast<QWidget*>(f.Button7), static_cast<QWidget*>(f.btFensterKopieren),
              static_cast<QWidget*>(f.edBreite), static_cast<QWidget*>(f.edHoehe),
              static_cast<QWidget*>(f.edLeibung)})
            w->show();
        fingergross(&f);
        f.edLeibung->hide();
        f.chbNichtBerechnen->show();
        fingergross(&f);

        // The tree takes nearly a third of the width; the longest line fits it.
        QVERIFY2(f.TreeView->width() >= groesse.width() * 3 / 10 - 1,
                 qPrintable(QString::number(f.TreeView->width())));
        f.TreeView->expandAll();
        QVERIFY(!f.TreeView->horizontalScrollBar()->isVisible());
    }

    void projektauswahl_data() { groessen_data(); }
    void projektauswahl() {
        QFETCH(QSize, groesse);
        QVERIFY(QDir().mkpath(ProjektOrdner(QStringLiteral("Haus Meier"))));
        TAuswahlProjekt d(nullptr, QStringLiteral("Haus Meier"), DistoUmgebung{});
        d.resize(groesse);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        fingergross(&d);
    }

    void skizzenauswahl_data() { groessen_data(); }
    void skizzenauswahl() {
        QFETCH(QSize, groesse);
        QVERIFY(QDir().mkpath(ProjektOrdner(QStringLiteral("Haus Meier"))));
        TAuswahlRaumAufmass d(nullptr, QStringLiteral("Haus Meier"));
        d.resize(groesse);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        fingergross(&d);
    }
};

QTEST_MAIN(TestFingergroesse)
#include "tst_Fingergroesse.moc"
