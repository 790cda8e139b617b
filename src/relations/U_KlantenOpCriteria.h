#pragma once
// The customer query by criteria without its window: what the user asked
// for, the statement that answers it (one statement, every value bound) and
// the two exports' columns. The window, its tests and the benchmark share it,
// so what a user sees is what the tests have read back.
//
//   rKlantCriteriaVraag vraag;
//   vraag.criteria = {"Vaste klant", "Zakelijk"};
//   vraag.postcode = true; vraag.postcodeVan = "1000"; vraag.postcodeTot = "1099";
//   const rKlantCriteriaSql q = KlantenOpCriteriaSql(vraag);
//   db.Execute(q.sql, q.waarden);

#include "platform/db/U_DbValue.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace brevanto {

class TDbConnection;

struct rKlantCriteriaVraag {
  // The ticked standard criteria, as their texts.
  QStringList criteria;
  // "En": a customer must have every ticked criterion; "Of": any of them.
  bool en = true;
  bool land = false;
  QString landNaam;
  // The range keeps postcodes from "van" up to "tot", and those that start
  // with "tot" ("1099 AB" and "1099AB" for 1000 to 1099), without regard to
  // case. An empty "tot" leaves the range open above.
  bool postcode = false;
  QString postcodeVan;
  QString postcodeTot;
  // Only customers of at least one sales handling, with multishop of one
  // of that shop (its number as text; empty text when no shop was chosen).
  bool alleenMetVerkoop = false;
  bool multishop = false;
  QString multishopnr;
  bool nieuwsbrief = false;
  // Not unsubscribed from the newsletter: a customer whose flag was never
  // set counts as not unsubscribed.
  bool nietAfgemeld = false;
};

struct rKlantCriteriaSql {
  QString sql;
  QList<TDbValue> waarden;
};

// One row per customer: the customer's columns, its first contact person's
// (empty when it has none), ShopCode and CNummer (its matching criteria
// rows), in this order. Without ORDER BY: a list wraps it and orders it by
// key; KlantenOpCriteriaGeordend orders it by number for a straight read.
rKlantCriteriaSql KlantenOpCriteriaSql(const rKlantCriteriaVraag& vraag);
rKlantCriteriaSql KlantenOpCriteriaGeordend(const rKlantCriteriaVraag& vraag);
// The same columns with only the current customer's row (what the window
// shows before the first search).
rKlantCriteriaSql HuidigeKlantSql(int klantnummer);
// One row per contact person of the customers that meet the criteria,
// country, postcode and sales conditions (not the multishop and newsletter
// ones), with the count of matching criteria, ordered by customer and order.
rKlantCriteriaSql ContactpersonenOpCriteriaSql(const rKlantCriteriaVraag& vraag);

// The result's columns in the order of the statement (and of the export).
const QStringList& KlantenOpCriteriaKolommen();
const QStringList& ContactpersonenOpCriteriaKolommen();

// The numbers of the customers the query finds, in its order.
QList<int> KlantenOpCriteriaNummers(TDbConnection& db, const rKlantCriteriaVraag& vraag);

}  // namespace brevanto
