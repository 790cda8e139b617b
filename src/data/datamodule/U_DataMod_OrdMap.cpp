/*
 * Turns the entries of U_DataMod_OrdMap.def into typed lists, one accessor per kind of component.
 * Each accessor defines its own BR_ macro and includes the .def inside a lambda that fills a list.
 * The result stays in a function-local static, so the work is done on the first call and later
 * calls return a reference to the same const list. Event texts pass through LeesEvents and
 * EventNaam while a list is being built, and TabelComponent puts a name index on top of the table
 * list.
 */
#include "data/datamodule/U_DataMod_OrdMap.h"

#include <QHash>

namespace brevanto {

QString EventNaam(const QString& afkorting) {
  static const QHash<QString, QString> namen{
      {"BI", "BeforeInsert"}, {"AI", "AfterInsert"},  {"NR", "NewRecord"},   {"BE", "BeforeEdit"},
      {"AE", "AfterEdit"},    {"BP", "BeforePost"},   {"AP", "AfterPost"},   {"PE", "PostError"},
      {"AC", "AfterCancel"},  {"BD", "BeforeDelete"}, {"AD", "AfterDelete"}, {"CF", "CalcFields"},
      {"FR", "FilterRecord"}, {"BS", "BeforeScroll"}, {"AO", "AfterOpen"},   {"AW", "AfterWrite"},
  };
  return namen.value(afkorting);
}

// For component Artikels_Table the text "AI BP=Other_Table" gives the handlers
// Artikels_TableAfterInsert and Other_TableBeforePost: without "=" the component itself owns the
// handler. An unknown abbreviation still yields an entry, with an empty event and only the owner's
// name as handler.
QList<rEventKoppeling> LeesEvents(const QString& component, const QString& tekst) {
  QList<rEventKoppeling> events;
  for (const QString& token : tekst.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString afkorting = token.section(QLatin1Char('='), 0, 0);
    const QString eigenaar = token.contains(QLatin1Char('=')) ? token.section(QLatin1Char('='), 1) : component;
    const QString event = EventNaam(afkorting);
    events << rEventKoppeling{afkorting, event, eigenaar + event};
  }
  return events;
}

const QList<rTabelComponent>& TabelComponenten() {
  static const QList<rTabelComponent> map = [] {
    QList<rTabelComponent> m;
// The component name is written as a bare word and made a string by #naam; the other texts must be
// string literals, because QStringLiteral takes nothing else.
#define BR_TABEL(naam, tabel, soort, orde, master, masterVelden, vlaggen, events, databron)                         \
  m << rTabelComponent{QStringLiteral(#naam),   QStringLiteral(tabel),        soort,     QStringLiteral(orde),      \
                       QStringLiteral(master),  QStringLiteral(masterVelden), (vlaggen), LeesEvents(#naam, events), \
                       QStringLiteral(databron)};
#include "data/datamodule/U_DataMod_OrdMap.def"
#undef BR_TABEL
    return m;
  }();
  return map;
}

const QList<rQueryComponent>& QueryComponenten() {
  static const QList<rQueryComponent> map = [] {
    QList<rQueryComponent> m;
#define BR_QUERY(naam, sql, database, events, databron)                                                 \
  m << rQueryComponent{QStringLiteral(#naam), QStringLiteral(sql), database, LeesEvents(#naam, events), \
                       QStringLiteral(databron)};
#include "data/datamodule/U_DataMod_OrdMap.def"
#undef BR_QUERY
    return m;
  }();
  return map;
}

const QList<rLijstComponent>& LijstComponenten() {
  static const QList<rLijstComponent> map = [] {
    QList<rLijstComponent> m;
// The key is written as one text and split on ";", so "A;B" becomes two fields and empty parts
// drop out.
#define BR_LIJST(naam, sleutel, database, events, databron)                                                      \
  m << rLijstComponent{QStringLiteral(#naam), QStringLiteral(sleutel).split(u';', Qt::SkipEmptyParts), database, \
                       LeesEvents(#naam, events), QStringLiteral(databron)};
#include "data/datamodule/U_DataMod_OrdMap.def"
#undef BR_LIJST
    return m;
  }();
  return map;
}

const QList<rGeheugenComponent>& GeheugenComponenten() {
  static const QList<rGeheugenComponent> map = [] {
    QList<rGeheugenComponent> m;
#define BR_GEHEUGEN(naam, databron) m << rGeheugenComponent{QStringLiteral(#naam), QStringLiteral(databron)};
#include "data/datamodule/U_DataMod_OrdMap.def"
#undef BR_GEHEUGEN
    return m;
  }();
  return map;
}

const QList<rBerekendVeld>& BerekendeVelden() {
  static const QList<rBerekendVeld> map = [] {
    QList<rBerekendVeld> m;
#define BR_BEREKEND(component, veld, type, grootte) \
  m << rBerekendVeld{QStringLiteral(#component), QStringLiteral(veld), type, grootte};
#include "data/datamodule/U_DataMod_OrdMap.def"
#undef BR_BEREKEND
    return m;
  }();
  return map;
}

const rTabelComponent* TabelComponent(const QString& naam) {
  // Maps a name to its position in the list. If a name occurs twice, the last entry wins, because
  // insert replaces the earlier one.
  static const QHash<QString, int> index = [] {
    QHash<QString, int> h;
    for (int i = 0; i < TabelComponenten().size(); ++i)
      h.insert(TabelComponenten()[i].naam, i);
    return h;
  }();
  const auto it = index.constFind(naam);
  // The pointer points into the static list, so callers may keep it but do not own it.
  return it == index.constEnd() ? nullptr : &TabelComponenten()[*it];
}

}  // namespace brevanto
