#pragma once
// Lets GoogleTest print Qt texts readably in failure messages.

#include <QString>
#include <QStringList>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& liste, std::ostream* os) {
    *os << '[' << liste.join(QStringLiteral(" | ")).toStdString() << ']';
}
QT_END_NAMESPACE
