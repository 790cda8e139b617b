#include "data/maintenance/U_VerwijderRonde.h"

#include "platform/db/U_DbConnection.h"

#include <QList>

namespace brevanto {

namespace {

struct rRondeStaat {
  int diepte = 0;
  TDbConnection* verbinding = nullptr;  // set when the round started its own transaction
  bool transactieGestart = false;
  bool bewaren = false;
  bool rijAlWeg = false;
  QList<std::function<void()>> naCommit;
};

rRondeStaat& Staat() {
  static rRondeStaat staat;
  return staat;
}

void BestandswerkDoen(const QList<std::function<void()>>& werk) {
  for (const auto& w : werk) {
    try {
      w();
    } catch (...) {
      // A file that cannot go stays behind; the record is gone already.
    }
  }
}

}  // namespace

TVerwijderRonde::TVerwijderRonde() {
  rRondeStaat& s = Staat();
  buitenste_ = s.diepte == 0;
  ++s.diepte;
  if (buitenste_) {
    s.verbinding = nullptr;
    s.transactieGestart = false;
    s.bewaren = false;
    s.rijAlWeg = false;
    s.naCommit.clear();
  }
}

TVerwijderRonde::~TVerwijderRonde() {
  if (!beeindigd_) {
    try {
      Einde(false);
    } catch (...) {
    }
  }
}

bool TVerwijderRonde::RijAlWeg() const {
  return buitenste_ && Staat().rijAlWeg;
}

void TVerwijderRonde::Einde(bool gelukt) {
  if (beeindigd_)
    return;
  beeindigd_ = true;
  rRondeStaat& s = Staat();
  --s.diepte;
  if (!buitenste_)
    return;
  const bool vastleggen = gelukt || s.bewaren;
  TDbConnection* verbinding = s.transactieGestart ? s.verbinding : nullptr;
  const QList<std::function<void()>> werk = vastleggen ? s.naCommit : QList<std::function<void()>>{};
  s.naCommit.clear();
  s.verbinding = nullptr;
  s.transactieGestart = false;
  if (verbinding != nullptr) {
    if (vastleggen) {
      try {
        verbinding->Commit();
      } catch (...) {
        try {
          verbinding->Rollback();
        } catch (...) {
        }
        throw;
      }
    } else {
      try {
        verbinding->Rollback();
      } catch (...) {
        // A connection that is gone has nothing left to take back.
      }
    }
  }
  BestandswerkDoen(werk);
}

bool VerwijderRondeActief() {
  return Staat().diepte > 0;
}

void VerwijderTransactieStarten(TDbConnection& verbinding) {
  rRondeStaat& s = Staat();
  if (s.diepte == 0 || s.verbinding != nullptr)
    return;
  s.verbinding = &verbinding;
  try {
    verbinding.StartTransaction();
    s.transactieGestart = true;
  } catch (const EDatabaseError& e) {
    // The caller's own transaction is running: the round's work is part of
    // it, and ending it is the caller's.
    if (e.ErrorCode() != dbeInvalidState || verbinding.TransactionFailed())
      throw;
  }
}

void NaVerwijderen(std::function<void()> werk) {
  rRondeStaat& s = Staat();
  if (s.diepte == 0) {
    BestandswerkDoen({werk});
    return;
  }
  s.naCommit << std::move(werk);
}

void VerwijderWerkBewaren() {
  Staat().bewaren = true;
}

void VerwijderRijAlWeg() {
  Staat().rijAlWeg = true;
}

}  // namespace brevanto
