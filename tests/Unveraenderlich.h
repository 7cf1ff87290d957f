#pragma once
// Makes a file or folder immutable, which even root cannot change or write
// into; undone at the end so that the temporary folder can go. Needs chattr
// and a file system that knows the flag: gesetzt() says whether it took.

#include <QProcess>
#include <QString>
#include <QStringList>

class Unveraenderlich {
public:
    explicit Unveraenderlich(const QString& pfad) : m_pfad(pfad) {
        m_gesetzt =
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_pfad}) == 0;
    }
    ~Unveraenderlich() {
        if (m_gesetzt)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_pfad});
    }
    Unveraenderlich(const Unveraenderlich&) = delete;
    Unveraenderlich& operator=(const Unveraenderlich&) = delete;
    Unveraenderlich(Unveraenderlich&& o) noexcept : m_pfad(o.m_pfad), m_gesetzt(o.m_gesetzt) {
        o.m_gesetzt = false;
    }
    bool gesetzt() const { return m_gesetzt; }

private:
    QString m_pfad;
    bool m_gesetzt = false;
};
