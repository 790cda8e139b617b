#pragma once
// The table and settings files of a template package: one writer and one
// reader for both.
//
// Written as UTF-8 with a byte-order mark and CR LF line ends: the XML
// declaration, the root element, and per record (a table row) one line per
// field, "<name><![CDATA[value]]></name>", in the given order. Settings
// files have no record element: their fields sit under the root.
//
// Values go out as the data layer gives their text (dates yyyy-MM-dd, "."
// decimals, NULL as empty text). What a CDATA section cannot carry exactly
// goes as Base64 in an element with encoding="base64": binary data, text
// with characters XML forbids, and carriage returns (which a parser turns
// into line feeds). "]]>" inside a value is split over two CDATA sections.
//
// The reader refuses a document type declaration (so no entities are ever
// expanded), and gives a field's exact text: no entity conversion, so
// "&amp;" in a page's HTML stays "&amp;".

#include "platform/db/U_DbValue.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <vector>

namespace brevanto {

using TTemplateXmlVelden = QList<QPair<QString, TDbValue>>;

// The file. record empty: one record whose fields sit under the root.
QByteArray TemplateXmlSchrijven(const QString& wortel, const QString& record, const QList<TTemplateXmlVelden>& records);

class TTemplateXml {
 public:
  // Reads a file; false with the reason when it is not well-formed XML or
  // declares a document type. record empty: the root's own fields are the
  // one record (none when the root has no child elements).
  bool Laden(const QByteArray& inhoud, const QString& record, QString* fout = nullptr);

  // Whether the root element has child elements.
  bool HeeftKinderen() const { return heeftKinderen_; }
  int Aantal() const { return static_cast<int>(records_.size()); }
  // A field by its name, or else by the name in lower case.
  bool Bevat(int rij, const QString& naam) const { return Zoek(rij, naam) != nullptr; }
  // The field's exact text (Base64 fields decoded as UTF-8); empty when
  // absent.
  QString Tekst(int rij, const QString& naam) const;
  // The field's bytes (Base64 fields decoded, others as UTF-8).
  QByteArray Bytes(int rij, const QString& naam) const;

 private:
  struct rVeld {
    QString tekst;
    QByteArray bytes;
    bool base64 = false;
  };
  const rVeld* Zoek(int rij, const QString& naam) const;

  bool heeftKinderen_ = false;
  std::vector<QHash<QString, rVeld>> records_;
};

}  // namespace brevanto
