// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/FtpClient.h"

#include <QStringDecoder>
#include <QUrl>
#include <algorithm>
#include <curl/curl.h>

// One call to the server: what to ask and where the answer goes.
struct FtpAnfrage {
    QByteArray url;
    bool nurKopf = false;    // log in and change folder, or ask a file's size
    bool namenListe = false; // NLST
    bool gesamtFrist = true; // a whole-call limit; not for file transfers
    const TFtpClient::Schreiber* schreiben = nullptr;
    const TFtpClient::Fortschritt* fortschritt = nullptr;
    qint64 hoechstens = -1;
    const std::atomic_bool* abbruch = nullptr;

    qint64 gelesen = 0;
    qint64 gemeldet = -1;
    bool zuGross = false;
    QByteArray groesseAntwort; // the text of the server's last "213" reply
};

namespace {

// Listings, sizes and version files are small; a server that answers with
// more than this is not talking to us in good faith.
constexpr qint64 ListeHoechstens = 4 * 1024 * 1024;
constexpr long GesamtSekunden = 60;

void curlVorbereiten() {
    static const bool bereit = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!bereit)
        throw FtpFehler(QStringLiteral("libcurl lässt sich nicht starten"));
}

// A host text goes into a URL as it is, so nothing may change the URL's meaning.
bool hostZulaessig(const QString& host) {
    if (host.isEmpty())
        return false;
    for (const QChar c : host)
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || QStringLiteral("/\\@?#%").contains(c))
            return false;
    return true;
}

bool schrittZulaessig(const QString& schritt) {
    if (schritt == QLatin1String(".."))
        return false;
    for (const QChar c : schritt)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('\\'))
            return false;
    return true;
}

size_t schreibRueckruf(char* daten, size_t, size_t laenge, void* nutzer) {
    auto* a = static_cast<FtpAnfrage*>(nutzer);
    if (a->hoechstens >= 0 && a->gelesen + qint64(laenge) > a->hoechstens) {
        a->zuGross = true;
        return 0;
    }
    a->gelesen += qint64(laenge);
    if (a->schreiben && *a->schreiben && !(*a->schreiben)(daten, qsizetype(laenge)))
        return 0;
    return laenge;
}

// Hears every reply line of the server.
size_t antwortRueckruf(char* daten, size_t, size_t laenge, void* nutzer) {
    auto* a = static_cast<FtpAnfrage*>(nutzer);
    const QByteArray zeile(daten, qsizetype(laenge));
    if (zeile.startsWith("213 "))
        a->groesseAntwort = zeile.mid(4).trimmed();
    return laenge;
}

int fortschrittRueckruf(void* nutzer, curl_off_t, curl_off_t jetzt, curl_off_t, curl_off_t) {
    auto* a = static_cast<FtpAnfrage*>(nutzer);
    if (a->abbruch && a->abbruch->load())
        return 1;
    if (a->fortschritt && *a->fortschritt && jetzt != a->gemeldet) {
        a->gemeldet = jetzt;
        (*a->fortschritt)(jetzt);
    }
    return 0;
}

} // namespace

TFtpClient::TFtpClient(FtpZugang zugang, const std::atomic_bool* abbruch)
    : m_zugang(std::move(zugang)), m_abbruch(abbruch) {}

TFtpClient::~TFtpClient() {
    trennen();
}

void TFtpClient::trennen() {
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL*>(m_curl));
    m_curl = nullptr;
}

void TFtpClient::verbinden() {
    FtpAnfrage a;
    a.url = url({}, false, true);
    a.nurKopf = true;
    ausfuehren(a);
    m_absolut = false;
    m_ordner.clear();
}

QString TFtpClient::aktuellerOrdner() const {
    const QString pfad = m_ordner.join(QLatin1Char('/'));
    return m_absolut ? QLatin1Char('/') + pfad : pfad;
}

void TFtpClient::ordnerWechseln(const QString& ordner) {
    bool absolut = m_absolut;
    QStringList schritte = m_ordner;
    if (ordner.startsWith(QLatin1Char('/'))) {
        absolut = true;
        schritte.clear();
    }
    for (const QString& s : ordner.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (s == QLatin1String("."))
            continue;
        if (!schrittZulaessig(s))
            throw FtpFehler(QStringLiteral("Ungültiger Ordnername"));
        schritte << s;
    }
    FtpAnfrage a;
    a.url = url(schritte, absolut, true);
    a.nurKopf = true;
    ausfuehren(a);
    m_absolut = absolut;
    m_ordner = schritte;
}

void TFtpClient::ordnerHoch() {
    if (!m_ordner.isEmpty())
        m_ordner.removeLast();
}

QStringList TFtpClient::namenListe() {
    QByteArray antwort;
    const Schreiber sammeln = [&antwort](const char* daten, qsizetype laenge) {
        antwort.append(daten, laenge);
        return true;
    };
    FtpAnfrage a;
    a.url = url(m_ordner, m_absolut, true);
    a.namenListe = true;
    a.schreiben = &sammeln;
    a.hoechstens = ListeHoechstens;
    ausfuehren(a);

    QStringList namen;
    for (QByteArray zeile : antwort.split('\n')) {
        if (zeile.endsWith('\r'))
            zeile.chop(1);
        if (zeile.isEmpty())
            continue;
        // A name that is no UTF-8 could not be asked for again by its name.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString name = utf8(zeile);
        if (!utf8.hasError())
            namen << name;
    }
    return namen;
}

qint64 TFtpClient::groesse(const QString& datei) {
    FtpAnfrage a;
    a.url = url(pfadMit(datei), m_absolut, false);
    a.nurKopf = true;
    ausfuehren(a);
    // Read here, not by libcurl: it takes the digits it finds in any answer
    // ("-5" as 5, "viel" as 0), and a size that is no plain number is unknown.
    const QByteArray& text = a.groesseAntwort;
    if (text.isEmpty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    bool ok = false;
    const qint64 laenge = text.toLongLong(&ok);
    return ok ? laenge : -1;
}

void TFtpClient::holen(const QString& datei, const Schreiber& schreiben,
                       const Fortschritt& fortschritt, qint64 hoechstens) {
    FtpAnfrage a;
    a.url = url(pfadMit(datei), m_absolut, false);
    a.gesamtFrist = false;
    a.schreiben = &schreiben;
    a.fortschritt = &fortschritt;
    a.hoechstens = hoechstens;
    ausfuehren(a);
}

QByteArray TFtpClient::holenInSpeicher(const QString& datei, qint64 hoechstens) {
    QByteArray inhalt;
    const Schreiber sammeln = [&inhalt](const char* daten, qsizetype laenge) {
        inhalt.append(daten, laenge);
        return true;
    };
    FtpAnfrage a;
    a.url = url(pfadMit(datei), m_absolut, false);
    a.schreiben = &sammeln;
    a.hoechstens = hoechstens;
    ausfuehren(a);
    return inhalt;
}

QStringList TFtpClient::pfadMit(const QString& datei) const {
    QStringList pfad = m_ordner;
    for (const QString& s : datei.split(QLatin1Char('/'))) {
        if (s.isEmpty() || s == QLatin1String(".") || !schrittZulaessig(s))
            throw FtpFehler(QStringLiteral("Ungültiger Dateiname"));
        pfad << s;
    }
    return pfad;
}

QByteArray TFtpClient::url(const QStringList& pfad, bool absolut, bool ordner) const {
    QByteArray u = "ftp://" + m_zugang.host.toUtf8() + '/';
    // libcurl reads the path relative to the login folder; "%2F" makes it absolute.
    if (absolut)
        u += "%2F";
    QByteArrayList teile;
    for (const QString& s : pfad)
        teile << QUrl::toPercentEncoding(s);
    u += teile.join('/');
    if (ordner && !pfad.isEmpty())
        u += '/';
    return u;
}

void TFtpClient::ausfuehren(FtpAnfrage& a) {
    curlVorbereiten();
    if (!hostZulaessig(m_zugang.host))
        throw FtpFehler(QStringLiteral("Ungültiger Host"));
    if (m_abbruch && m_abbruch->load())
        throw FtpFehler(QStringLiteral("Abgebrochen"), true);
    if (!m_curl)
        m_curl = curl_easy_init();
    if (!m_curl)
        throw FtpFehler(QStringLiteral("libcurl lässt sich nicht starten"));
    CURL* c = static_cast<CURL*>(m_curl);
    // Forgets the previous call's options but keeps its connection.
    curl_easy_reset(c);
    a.abbruch = m_abbruch;

    curl_easy_setopt(c, CURLOPT_URL, a.url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, VerbindenSekunden);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, StillstandSekunden);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, StillstandSekunden);
    qint64 gesamtMs = a.gesamtFrist ? GesamtSekunden * 1000 : 0;
    if (!m_frist.isForever()) {
        const qint64 rest = m_frist.remainingTime();
        if (rest <= 0)
            throw FtpFehler(QStringLiteral("Die Zeit ist abgelaufen"));
        gesamtMs = gesamtMs > 0 ? std::min(gesamtMs, rest) : rest;
    }
    if (gesamtMs > 0)
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(gesamtMs));
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     long(m_zugang.tlsPflicht ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    const QByteArray zertifikate = m_zugang.zertifikate.toLocal8Bit();
    if (!zertifikate.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, zertifikate.constData());
    // Without a user name libcurl logs in anonymously.
    const QByteArray benutzer = m_zugang.benutzer.toUtf8();
    const QByteArray passwort = m_zugang.passwort.toUtf8();
    if (!benutzer.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, benutzer.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, passwort.constData());
    }
    curl_easy_setopt(c, CURLOPT_NOBODY, long(a.nurKopf));
    curl_easy_setopt(c, CURLOPT_DIRLISTONLY, long(a.namenListe));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, schreibRueckruf);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &a);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, antwortRueckruf);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &a);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, fortschrittRueckruf);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &a);
    if (!a.nurKopf) {
        // libcurl would read only as many bytes as the server's SIZE answer
        // promised and keep a file cut there without a word; read to the end
        // instead, so that the write callback sees a server that sends more.
        curl_easy_setopt(c, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
        // Newer libcurl also stops on its own there; 0 would mean no limit.
        if (a.hoechstens > 0)
            curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(a.hoechstens));
    }

    const CURLcode ergebnis = curl_easy_perform(c);
    if (ergebnis == CURLE_OK)
        return;
    const bool abgebrochen = m_abbruch && m_abbruch->load();
    if (a.zuGross || ergebnis == CURLE_FILESIZE_EXCEEDED)
        throw FtpZuGross();
    throw FtpFehler(QString::fromUtf8(curl_easy_strerror(ergebnis)), abgebrochen);
}
