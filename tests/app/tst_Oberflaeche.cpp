/*
 * Checks that MeldungenFuerFinger makes message box buttons at least 120 by 44 pixels with 16 px
 * fonts, while an ordinary push button keeps its smaller size hint.
 */
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "app/Oberflaeche.h"

class TestOberflaeche : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { MeldungenFuerFinger(*qApp); }

    // Message boxes for a finger; other buttons keep their own size.
    void meldungenGross() {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Warnung"), QStringLiteral("Text"),
                        QMessageBox::Yes | QMessageBox::No);
        QPushButton andere(QStringLiteral("Andere"));
        andere.show();
        QList<QRect> knoepfe;
        QList<int> schriften;
        // A zero-delay timer fires once exec has started its event loop and laid out the box;
        // done(0) then ends exec.
        QTimer::singleShot(0, &box, [&] {
            schriften << box.font().pixelSize();
            for (QAbstractButton* b : box.buttons()) {
                knoepfe << b->geometry();
                schriften << b->font().pixelSize();
            }
            box.done(0);
        });
        box.exec();
        QCOMPARE(knoepfe.size(), 2);
        for (const QRect& r : knoepfe)
            QVERIFY(r.width() >= 120 && r.height() >= 44);
        // Three sizes are expected: the box's own font, then one for each of the two buttons.
        QCOMPARE(schriften, QList<int>({16, 16, 16}));
        QVERIFY(andere.sizeHint().height() < 44);
    }
};

QTEST_MAIN(TestOberflaeche)
#include "tst_Oberflaeche.moc"
