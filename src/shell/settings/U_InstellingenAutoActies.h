#pragma once
// The rules of the automatic actions page of the settings window that do not
// need the window: the value lists of its grid and which actions use a file.
// A rule of settings_autoactions says which action runs when the user sets a
// status on a sales handling of a type.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace brevanto {

// A value of the grid's type or action column with its (Dutch) word.
struct rAutoActieWaarde {
  int waarde;
  const char* woord;
};

// The kinds of sales handling (column `type`), in value order.
const QList<rAutoActieWaarde>& AutoActieTypen();
// The actions (column `action`), in value order.
const QList<rAutoActieWaarde>& AutoActieActies();

// A value list as the grid offers it: each word translated into the
// interface language; sorted on the translated word when asked, else in
// value order.
QList<QPair<int, QString>> AutoActieLijst(const QList<rAutoActieWaarde>& waarden, bool opWoord);

// The actions that use the rule's file: 2 prints a customer label (the file
// is a label layout of the customer-labels folder, by its name alone), 4
// sends a mail (the file is a stored mail text). Any other value, or none,
// uses no file.
inline constexpr int kAutoActieRelatielabel = 2;
inline constexpr int kAutoActieEmail = 4;
bool AutoActieMetBestand(const QVariant& actie);

}  // namespace brevanto
