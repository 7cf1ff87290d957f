// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The characters of an XML file before its markup is read: the bytes decoded
// by their byte-order mark or declaration, with the place of the first byte
// that does not fit, and the entity references resolved on the decoded text,
// so that UTF-8 and UTF-16 files are treated alike and an entity can never
// make more text than a bound.

#include <QByteArray>
#include <QString>

struct XmlDekodiert {
    QString Text;
    // The first byte that is no character of the encoding, counted from 1;
    // 0 when every byte fits.
    qsizetype FehlerByte = 0;
    // The declared encoding when it is none that can be read; else empty.
    QString UnbekannteKodierung;
};

// UTF-8 (the default), UTF-16 (by its byte-order mark, or "<?" in either byte
// order), or the encoding the XML declaration names (ISO-8859-1,
// Windows-1252, others where Qt knows them). A UTF-8 byte-order mark is dropped.
XmlDekodiert XmlDekodieren(const QByteArray& bytes);

// Whether the bytes may go to the XML reader as they are, sparing a large
// file its decoding twice: UTF-8 (declared or by default) without a wrong
// byte, and nothing for XmlEntitaetenAufloesen to do (no "&", no DOCTYPE).
bool XmlUnveraendertLesbar(const QByteArray& bytes);

struct XmlEntitaetenErgebnis {
    enum class Art { Gut, ZuGross, Rekursiv };
    Art Ergebnis = Art::Gut;
    QString Text;
    QString Entitaet; // the entity that refers to itself (Rekursiv)
};

// The document with its DOCTYPE removed and every entity reference but the
// five of XML and the character references replaced: an entity declared in
// the DOCTYPE by its text, a common HTML entity (&nbsp;, &auml;, …) by its
// character, any other by its name as plain text ("&amp;name;"). CDATA
// sections, comments and processing instructions are left alone. ZuGross
// when the text with every expansion would exceed `hoechstens` characters;
// it stops there, so that an entity used a million times costs no more than
// the bound.
XmlEntitaetenErgebnis XmlEntitaetenAufloesen(const QString& text, qsizetype hoechstens);
