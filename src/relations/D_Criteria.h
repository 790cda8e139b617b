#pragma once
// Criteria: free labels on customers and articles that the queries and the
// article search select on. "Standaard criteria" keeps the list of usual
// labels; "Criteria" ticks the labels of the current customer (tag 2) or the
// current article (any other tag). An assignment stores the text, not a
// reference: renaming or removing a standard criterion leaves what was
// assigned as it was, and an assigned text that is no standard criterion is
// still shown and kept.
//
// Texts compare as the tables' keys compare them, without regard to case:
// "Vegan" and "vegan" are one criterion, so the list never offers both and
// an accept never stores both (the key would refuse the second and lose the
// accept).

#include "data/referencelists/D_Referentielijst.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace brevanto {

class TDbConnection;
class TMBTable;

// --- the rules, without a window -------------------------------------------------

// The longest criterion the tables keep.
constexpr int kCriteriumLengte = 30;

// One item of the assignment list.
struct rCriteriumItem {
  QString tekst;
  bool aangevinkt = false;
  bool operator==(const rCriteriumItem&) const = default;
};

// The list as the assignment window shows it: every standard criterion
// unticked in the order given, then each assigned text that no item has yet,
// and every item an assigned text names ticked.
QList<rCriteriumItem> CriteriaLijstOpbouwen(const QStringList& standaard, const QStringList& toegekend);

// Adds a typed text as a ticked item: false (and the list unchanged) when it
// is empty after trimming, longer than a criterion may be, or already in the
// list (that item keeps its tick).
bool CriteriumToevoegen(QList<rCriteriumItem>& lijst, const QString& tekst);

// Whose criteria the window works on: the customer's or the article's.
enum class tCriteriaEigenaar { ceKlant, ceArtikel };

// The assigned texts of an owner, in the table's key order.
QStringList ToegekendeCriteria(TDbConnection& db, tCriteriaEigenaar soort, int eigenaar);

// Replaces the owner's criteria by the ticked items, in list order, in one
// transaction: a failure leaves the criteria as they were, and is passed on.
void CriteriaVastleggen(TDbConnection& db, tCriteriaEigenaar soort, int eigenaar, const QList<rCriteriumItem>& lijst);

// --- the windows -------------------------------------------------------------------

class TStandaardCriteriaDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TStandaardCriteriaDialoog(QWidget* owner = nullptr);

  QLineEdit* edtCriterium = nullptr;

 protected:
  QWidget* EersteEditor() const override;
};

class TCriteriaToekennenDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TCriteriaToekennenDialoog(QWidget* owner = nullptr);
  ~TCriteriaToekennenDialoog() override;

  // The table the window works on, chosen from its tag when shown.
  TMBTable* globCriteriaTable = nullptr;
  tCriteriaEigenaar Soort() const { return soort_; }
  // The owner's number (-1: none, nothing can be assigned).
  int Eigenaar() const { return eigenaar_; }

  // Fills the list from the standard criteria and the stored assignments.
  void LijstVullen();
  // "&Toevoegen" and Enter in the edit field.
  void Toevoegen();
  // "&Standaard criteria...": the standard list, then the list filled anew.
  void StandaardCriteriaClick();
  // The list's items as they stand.
  QList<rCriteriumItem> Items() const;

  QListWidget* CheckListBox1 = nullptr;
  QLineEdit* edtNieuw = nullptr;
  QPushButton* btnToevoegen = nullptr;
  QPushButton* btnStandaardCriteria = nullptr;
  QPushButton* btnAccepteren = nullptr;
  QPushButton* btnAnnuleren = nullptr;

 public slots:
  void accept() override;
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ItemsZetten(const QList<rCriteriumItem>& items);

  tCriteriaEigenaar soort_ = tCriteriaEigenaar::ceArtikel;
  int eigenaar_ = -1;
  bool stdGeopend_ = false;
};

extern TStandaardCriteriaDialoog* StandaardCriteriaDialoog;
extern class TCriteriaToekennenDialoog* CriteriaToekennenDialoog;

}  // namespace brevanto
