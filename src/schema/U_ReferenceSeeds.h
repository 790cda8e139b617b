#pragma once
// The reference lists the program carries and writes into every
// administration at each upgrade run: countries and languages.

#include <QList>
#include <QString>

namespace brevanto {

struct TisolandItem {
  const char* code;  // alpha-2
  const char* name;  // English short name (UTF-8)
};

struct TisotaalItem {
  const char* nameEn;   // English name (UTF-8)
  const char* nameOwn;  // the language's name in itself (UTF-8)
  const char* code;     // two letters, lower case
};

// 252 countries in code order.
const QList<TisolandItem>& CountrySeed();
// 184 languages in order of the English name.
const QList<TisotaalItem>& LanguageSeed();

}  // namespace brevanto
