// Feeds every file of the seed corpus (and of any corpus folder given on the
// command line) to the fuzz targets' entry points, so that the compilers
// without libFuzzer replay them too. Usage: fuzz_wiederholung KORPUS-ORDNER
// where the folder holds one subfolder per target.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <map>
#include <string>

#include "Ziele.h"

int main(int argc, char** argv) {
    using Ziel = void (*)(const std::uint8_t*, std::size_t);
    const std::map<QString, Ziel> ziele{{QStringLiteral("zazore"), ZazoreDateiPruefen},
                                        {QStringLiteral("formel"), FormelPruefen},
                                        {QStringLiteral("aufmass"), AufmassPruefen},
                                        {QStringLiteral("namen"), NamenPruefen},
                                        {QStringLiteral("lv"), LvPruefen}};
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: %s KORPUS-ORDNER\n", argv[0]);
        return 2;
    }
    const QDir korpus(QString::fromLocal8Bit(argv[1]));
    int dateien = 0;
    for (const auto& [name, ziel] : ziele) {
        const QDir ordner(korpus.filePath(name));
        if (!ordner.exists()) {
            std::fprintf(stderr, "Ordner fehlt: %s\n", qPrintable(ordner.path()));
            return 1;
        }
        for (const QString& datei : ordner.entryList(QDir::Files, QDir::Name)) {
            QFile f(ordner.filePath(datei));
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "Nicht lesbar: %s\n", qPrintable(f.fileName()));
                return 1;
            }
            const QByteArray inhalt = f.readAll();
            ziel(reinterpret_cast<const std::uint8_t*>(inhalt.constData()),
                 std::size_t(inhalt.size()));
            ++dateien;
        }
    }
    std::printf("%d Korpusdateien ohne Befund\n", dateien);
    return dateien > 0 ? 0 : 1;
}
