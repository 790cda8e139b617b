#pragma once
// Customer contracts of a fixed term that can be extended. Extending moves a
// contract one term on: it starts where it ended and ends one term of its
// type later (calendar months: 31 March and one month is 30 April).

#include "data/referencelists/D_Referentielijst.h"

#include <QDialog>
#include <QList>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brevanto {

class TDataSet;
class TDataSetVolger;
class TbrcxGrid;
class TcxGridDBTableView;

// "Contracttype": the kinds of contract with their term and warning period,
// both in months (the stored column's name says days; the caption says
// what the due filter counts), and the article that bills them.
class TContracttypeDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TContracttypeDialoog(QWidget* owner = nullptr);

  QLineEdit* edtOmschrijving = nullptr;
  QLineEdit* edtDuur = nullptr;
  QLineEdit* edtWaarschuwing = nullptr;
  QLineEdit* edtArtikelnr = nullptr;
};

extern class TContracttypeDialoog* ContracttypeDialoog;

// "Klantcontract": every contract with its customer's details, extended
// one term with "Verlengen" (the selected rows), and "Filter" showing only
// those due: the end minus the warning period (months) has passed. The
// footer counts the ticked values of the yes/no columns (the cancelled
// contracts).
class TKlantcontractDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TKlantcontractDialoog(QWidget* owner = nullptr);
  ~TKlantcontractDialoog() override;

  void Verlengen();
  void FilterWijzigen(bool aan);
  // The numbers of the selected contracts (the current one when fewer than
  // two rows are selected).
  QList<int> GekozenContracten() const;

  TbrcxGrid* Grid = nullptr;
  TcxGridDBTableView* View = nullptr;
  QLabel* lblKlant = nullptr;
  QPushButton* btnVerlengen = nullptr;
  QPushButton* btnSluiten = nullptr;
  QCheckBox* FilterCheckBox = nullptr;

 public slots:
  void reject() override;

 private:
  void KlantTonen();
  std::unique_ptr<TDataSetVolger> volger_;
  QList<TDataSet*> geopend_;
};

extern class TKlantcontractDialoog* KlantcontractDialoog;

// What an extension did: the contracts extended, and those left as they
// were because they have no end date or their type no term.
struct rVerlengUitkomst {
  QList<int> verlengd;
  QList<int> overgeslagen;
};

// Extends the contracts by their numbers (collected first, each once),
// through the data module's contracts table so that its record events and
// log run, all in one transaction: a failure (a contract held in edit
// elsewhere) extends none and reaches the caller. A number that no longer
// exists is skipped.
rVerlengUitkomst KlantcontractenVerlengen(const QList<int>& nummers);

}  // namespace brevanto
