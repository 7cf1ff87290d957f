/*
 * Runs the command-line tools pdfinfo, pdftotext and pdftoppm as child processes and turns their
 * output into values a test can compare: a page count, the laid-out text of one page or all pages,
 * a rendered page image, and the number of strongly red pixels in an image. Every call goes
 * through popplerAusgabe, which returns a marker text instead of output when a tool fails, so a
 * failing tool shows up as a mismatch rather than an exception.
 */
#pragma once
// Reads a PDF back with poppler's command-line tools.

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

inline QString popplerAusgabe(const QString& programm, const QStringList& argumente) {
    QProcess p;
    p.start(programm, argumente);
    // Waits at most 60 seconds; a timeout, a crash or a nonzero exit code all give the marker with
    // the tool's stderr.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<%1 gescheitert: %2>")
            .arg(programm, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int pdfSeiten(const QString& pdf) {
    const auto treffer = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                             .match(popplerAusgabe(QStringLiteral("pdfinfo"), {pdf}));
    // -1 when no "Pages:" line is found, which includes the failure marker.
    return treffer.hasMatch() ? treffer.captured(1).toInt() : -1;
}

// The text of one page (0: all pages).
inline QString pdfText(const QString& pdf, int seite = 0) {
    QStringList argumente{QStringLiteral("-layout")};
    if (seite > 0)
        argumente << QStringLiteral("-f") << QString::number(seite) << QStringLiteral("-l")
                  << QString::number(seite);
    // The output file "-" makes pdftotext write to stdout, which popplerAusgabe collects.
    return popplerAusgabe(QStringLiteral("pdftotext"), argumente << pdf << QStringLiteral("-"));
}

inline QImage pdfSeitenBild(const QString& pdf, int seite, int dpi = 60) {
    QTemporaryDir ordner;
    const QString basis = ordner.filePath(QStringLiteral("seite"));
    popplerAusgabe(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                    QString::number(seite), QStringLiteral("-l"), QString::number(seite),
                    QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, basis});
    // -singlefile drops the page-number suffix, so the file is exactly basis plus ".png"; if the
    // tool failed, the QImage is null.
    return QImage(basis + QStringLiteral(".png"));
}

inline int rotePixel(const QImage& bild) {
    int anzahl = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const QRgb p = bild.pixel(x, y);
            // The comparison is a bool, so it adds 0 or 1.
            anzahl += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
        }
    return anzahl;
}
