#pragma once
// The map of the data module as data: every table component of the open
// administration with its table, order, master link, flags, record events and
// data source; the queries and the in-memory datasets. The module makes its
// components from it (U_DataMod_Ord), and tests read it to check the module.
// The map itself is U_DataMod_OrdMap.def.

#include <QList>
#include <QString>

#include "platform/db/U_DbValue.h"

namespace brevanto {

enum tOrdeSoort : quint8 { otPrimary, otIndex, otFields };
enum tDatasetVlag : quint8 { dfFiltered = 1, dfReadOnly = 2 };
enum tQueryDatabase : quint8 { qdDatabase, qdSession, qdNone };

// One record event of a component and the handler it runs.
struct rEventKoppeling {
  QString afkorting;  // "AI"
  QString event;      // "AfterInsert"
  QString handler;    // "Artikels_TableAfterInsert"
  friend bool operator==(const rEventKoppeling&, const rEventKoppeling&) = default;
};

struct rTabelComponent {
  QString naam;
  QString tabel;
  tOrdeSoort ordeSoort = otPrimary;
  QString orde;  // index name or ";"-separated fields
  QString master;
  QString masterVelden;
  int vlaggen = 0;
  QList<rEventKoppeling> events;
  QString databron;  // empty: none
  bool Gefilterd() const { return (vlaggen & dfFiltered) != 0; }
  bool AlleenLezen() const { return (vlaggen & dfReadOnly) != 0; }
};

struct rQueryComponent {
  QString naam;
  QString sql;
  tQueryDatabase database = qdDatabase;
  QList<rEventKoppeling> events;
  QString databron;
};

struct rLijstComponent {
  QString naam;
  QStringList sleutel;  // the fields that make a row unique
  tQueryDatabase database = qdDatabase;
  QList<rEventKoppeling> events;
  QString databron;
};

struct rGeheugenComponent {
  QString naam;
  QString databron;
};

struct rBerekendVeld {
  QString component;
  QString veld;
  tDbFieldType type;
  int grootte;
};

const QList<rTabelComponent>& TabelComponenten();
// The calculated fields the map declares, in its order.
const QList<rBerekendVeld>& BerekendeVelden();
const QList<rQueryComponent>& QueryComponenten();
const QList<rLijstComponent>& LijstComponenten();
const QList<rGeheugenComponent>& GeheugenComponenten();
// The table component of that name (exact), or nullptr.
const rTabelComponent* TabelComponent(const QString& naam);

// The event's name of an abbreviation ("AI" -> "AfterInsert"); empty when unknown.
QString EventNaam(const QString& afkorting);
// Reads the events of a component as the map writes them ("AI BP=Other_Table").
QList<rEventKoppeling> LeesEvents(const QString& component, const QString& tekst);

}  // namespace brevanto
