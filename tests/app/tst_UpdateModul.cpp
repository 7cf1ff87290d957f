#include <QPluginLoader>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/Einstellungen.h"
#include "app/UpdateModul.h"

using namespace Qt::StringLiterals;

class TestUpdateModul : public QObject {
    Q_OBJECT
    QTemporaryDir m_ordner;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_ordner.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_ordner.path());
    }

    // The program in the build folder looks where the build puts the plugin.
    void imBauordnerGefunden() {
        const QStringList orte =
            UpdateModul::Orte(QFileInfo(QStringLiteral(ZR_ZIMMERRISS_EXE)).absolutePath());
        QVERIFY(!orte.isEmpty());
        QCOMPARE(QFileInfo(orte.first()).canonicalFilePath(),
                 QFileInfo(QStringLiteral(ZR_UPDATE_MODUL_DATEI)).canonicalFilePath());
    }

    // The plugin runs the check in this process: without a server it shows its
    // window, finds nothing and closes.
    void pluginPrueft() {
        QPluginLoader lader(QStringLiteral(ZR_UPDATE_MODUL_DATEI));
        auto* modul = qobject_cast<UpdateSchnittstelle*>(lader.instance());
        QVERIFY2(modul, qPrintable(lader.errorString()));
        Einstellungen::schreiben(Einstellungen::UpdateHost, QString());
        QString gezeigt;
        QTimer beobachter;
        connect(&beobachter, &QTimer::timeout, this, [&] {
            if (QWidget* w = QApplication::activeModalWidget())
                gezeigt = w->windowTitle();
        });
        beobachter.start(1);
        QCOMPARE(modul->CheckZeigen(nullptr), UpdateErgebnis::KeinUpdate);
        QCOMPARE(gezeigt, u"UpdateCheck"_s);
    }

    // The plugins' libraries (update code, Bluetooth) are not loaded at every start.
    void programmOhneUpdateBibliotheken() {
        QProcess ldd;
        ldd.start(u"ldd"_s, {QStringLiteral(ZR_ZIMMERRISS_EXE)});
        if (!ldd.waitForFinished(10000) || ldd.exitCode() != 0)
            QSKIP("ldd not available");
        const QString liste = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        QVERIFY(liste.contains(u"libQt6Widgets"_s));
        for (const QString& name : {u"libcurl"_s, u"libsodium"_s, u"keychain"_s, u"Bluetooth"_s})
            QVERIFY2(!liste.contains(name), qPrintable(name));
    }
};

QTEST_MAIN(TestUpdateModul)
#include "tst_UpdateModul.moc"
