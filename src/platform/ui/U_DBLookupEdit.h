#pragma once
// A lookup of a row of a large table (a parent company among every customer,
// the customer, supplier or employee of a task): it stores the row's key and
// shows its description, read by that key in one statement. While the user
// types, a list under the edit offers the rows whose description begins
// with the typed text (by the column's rule: without regard to case for
// "UNI_CI" text), in the description's order, read a page at a time through
// a keyset cursor as the list scrolls: no list reads the whole table.
//
//   TDBLookupEdit moeder(parent);
//   moeder.SetBron(database, {"Klanten", "Nummer", "Bedrijfsnaam", "Trefwoord"});
//   moeder.SetSleutel(42);                      // shows customer 42's company
//   connect(&moeder, &TDBLookupEdit::SleutelGekozen, ...);
//
// Keys: typing lists, Down (or Alt+Down, F4) opens the list or moves in it,
// Page Down a page further, Enter chooses, Esc closes the list and then puts
// the description of the stored key back. Leaving the edit without choosing
// does the same; leaving it empty clears the key. TDataControls binds one to
// a key field of a record.

#include "platform/db/U_DbValue.h"

#include <QAbstractListModel>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <vector>

class QFrame;
class QLineEdit;
class QListView;
class QTimer;

namespace brevanto {

class TDbDatabase;
class TDbPagedQuery;

struct rLookupBron {
  QString tabel;         // the table ("Klanten")
  QString sleutel;       // its unique key, stored ("Nummer")
  QString omschrijving;  // the text shown and matched ("Bedrijfsnaam")
  // Further order fields between the description and the key, ";"
  // separated, so that the order is one an index serves ("Trefwoord").
  QString volgorde;
  // A condition on the rows offered, with "?" for its values ("Nummer <> ?").
  QString voorwaarde;
  QList<TDbValue> waarden;
  // Fields shown in the list after the description, ";" separated, so that
  // rows of one description can be told apart ("Plaats").
  QString toelichting;
};

class TDBLookupEdit : public QWidget {
  Q_OBJECT

 public:
  explicit TDBLookupEdit(QWidget* parent = nullptr);
  ~TDBLookupEdit() override;

  // The table the keys belong to; the stored key is shown anew.
  void SetBron(TDbDatabase* database, const rLookupBron& bron);
  const rLookupBron& Bron() const { return bron_; }
  // The condition on the rows offered changed (another customer current).
  void SetVoorwaarde(const QString& voorwaarde, const QList<TDbValue>& waarden);

  // The stored key (invalid: none) and the description shown for it. A key
  // without row (deleted meanwhile) is kept and shows empty.
  QVariant Sleutel() const { return sleutel_; }
  void SetSleutel(const QVariant& sleutel);
  QString Omschrijving() const { return omschrijving_; }
  void Wissen();

  // Rows per page of the list.
  void SetPaginaGrootte(int rijen) { pagina_ = rijen > 0 ? rijen : 1; }
  int PaginaGrootte() const { return pagina_; }
  // How long typing waits before the list is read again.
  void SetWachttijd(int ms);

  bool LijstZichtbaar() const;
  // Lists the rows beginning with the edit's text now (as typing does after
  // the wait).
  void Zoeken();
  // The rows the list holds so far, and how many rows it has read from the
  // engine since it was made (for tests).
  int LijstRijen() const;
  qint64 GelezenRijen() const { return gelezen_; }
  QString LijstTekst(int rij) const;
  QVariant LijstSleutel(int rij) const;
  // Chooses a row of the list as a click or Enter does.
  void Kiezen(int rij);

  QLineEdit* Edit() const { return edit_; }
  QListView* Lijst() const { return lijst_; }

  void setReadOnly(bool readOnly);
  bool isReadOnly() const;

 signals:
  // The user chose a row, or cleared the edit (an invalid key).
  void SleutelGekozen(const QVariant& sleutel);

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  class TLijstModel;
  friend class TLijstModel;

  void Tonen();
  void LijstOpenen();
  void LijstSluiten();
  void Terugzetten();
  void Plaatsen();
  // The next page after the last row read; false when none followed.
  bool VolgendePagina();
  void QueryMaken();

  TDbDatabase* database_ = nullptr;
  rLookupBron bron_;
  QVariant sleutel_;
  QString omschrijving_;
  int pagina_ = 30;
  qint64 gelezen_ = 0;

  QLineEdit* edit_;
  QFrame* popup_;
  QListView* lijst_;
  TLijstModel* model_;
  QTimer* wachten_;
  std::unique_ptr<TDbPagedQuery> query_;
  bool tonen_ = false;  // filling the edit, not the user typing
};

}  // namespace brevanto
