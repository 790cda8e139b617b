#pragma once
// The rules of the template-variables page of the settings window that do
// not need the window: reading the CSS variables a shop's template declares,
// the shop's own values stored beside them, the colour a user adds to a
// value, and the ".brtpldef_cssvars" files that carry own values from one
// administration to another.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QColor;

namespace brevanto {

class TDbConnection;

// One variable of the template: its group heading, its full name (with the
// "--br-" prefix), the template's value and the shop's own value (empty:
// the template's value counts).
struct rTemplateVariabele {
  QString groep;
  QString var;
  QString standaard;
  QString eigen;
  bool operator==(const rTemplateVariabele&) const = default;
};

// Own values by variable name, in their order.
using TEigenWaarden = QList<QPair<QString, QString>>;

// The variables of a "variables.css" text, in file order. The text is first
// broken into lines after every ";", "*/", "{" and "}"; then a line starting
// with "/*" is a group heading (the comment marks removed), a line starting
// with "--br-" (in any case) a declaration: the name is the text before the
// first ":", the value the text after it. A declaration without ":" names no
// value and is passed over; other lines are ignored.
QList<rTemplateVariabele> TemplateVariabelenLezen(const QString& css);

// Gives every variable whose name has an own value that value (a name the
// template no longer declares is passed over); the number of variables set.
int EigenWaardenToepassen(QList<rTemplateVariabele>& variabelen, const TEigenWaarden& eigen);

// The own values worth storing: the non-empty ones, each name once (the
// first), in list order.
TEigenWaarden EigenWaardenVan(const QList<rTemplateVariabele>& variabelen);

// The own value with a chosen colour appended as "#rrggbb" (lower-case hex),
// after a blank when the value was not empty.
QString KleurToevoegen(const QString& eigen, const QColor& kleur);

// A ".brtpldef_cssvars" file: a line name=value per own value, in their
// order; written with CR LF after each line, UTF-8 with a byte-order mark.
QStringList CssVarsBestandRegels(const TEigenWaarden& waarden);
void CssVarsBestandSchrijven(const QString& bestand, const TEigenWaarden& waarden);
// The lines of such a file, decoded by their byte-order mark, else as UTF-8
// when valid, else Windows-1252: each line split at its first "=" (a line
// without "=" is passed over).
TEigenWaarden CssVarsBestandLezen(const QByteArray& inhoud);

// The own values stored for a shop (its key suffix; empty for the base
// administration), read by a bound parameter.
TEigenWaarden TemplateVarsOphalen(TDbConnection& db, const QString& multishop);
// Replaces the shop's stored own values with these (the empty ones are not
// stored), in the caller's transaction.
void TemplateVarsOpslaan(TDbConnection& db, const QString& multishop, const TEigenWaarden& waarden);

}  // namespace brevanto
