#pragma once
// The editors of one row under the data module's current article, run by
// the article window's side lists: it inserts or edits the row first and
// stores or cancels it by the editor's result, except where an editor
// settles the row itself.
//
// "Speciale prijzen": the article's price for one price type. Accepting
// stores the row at once and closes only once it is stored, so a refused
// store (a price type the article already has) keeps the editor open;
// closing in any other way cancels the row.

#include <QDialog>

#include <memory>

class QLineEdit;
class QPushButton;

namespace brevanto {

class TDataControls;
class TLookupCombo;
class TMBTable;

// The frame the one-row editors build around their fields: a choice from a
// lookup list and an amount, bound to the row's fields; "A&ccepteren" and
// "A&nnuleren", neither a default button (Enter in a field accepts
// nothing); the tab order from the choice to the buttons and the first
// focus on the choice. Each editor connects the buttons itself.
struct rRijEditorOpzet {
  QString naam;        // the dialog's object name
  QString titel;       // its caption
  QString keuzeNaam;   // the lookup's object name
  QString keuzeLabel;  // its caption in the form
  QString keuzeSql;    // its rows (key, caption), in their order
  QString keuzeVeld;   // the row's field it sets
  QString bedragNaam;  // the amount's object name
  QString bedragLabel;
  QString bedragVeld;
  TMBTable* keuzeTabel = nullptr;  // opened: the row's name is read through it
  TMBTable* tabel = nullptr;       // the row's table
};

class TRijEditorDialoog : public QDialog {
  Q_OBJECT

 public:
  QPushButton* btnAccepteren = nullptr;
  QPushButton* btnAnnuleren = nullptr;

 protected:
  TRijEditorDialoog(QWidget* owner, const rRijEditorOpzet& opzet);
  // The binding goes first, so that no field is written into a widget
  // being destroyed.
  ~TRijEditorDialoog() override;

  TLookupCombo* keuze_ = nullptr;
  QLineEdit* bedrag_ = nullptr;

 private:
  TDataControls* velden_ = nullptr;
};

class TSpecialePrijzenWijzigenDialoog : public TRijEditorDialoog {
  Q_OBJECT

 public:
  explicit TSpecialePrijzenWijzigenDialoog(QWidget* owner = nullptr);
  ~TSpecialePrijzenWijzigenDialoog() override;

  TLookupCombo* cbPrijssoort = nullptr;
  QLineEdit* edtPrijs = nullptr;

  void Accepteren();

 public slots:
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  static TMBTable* Tabel();
};

extern class TSpecialePrijzenWijzigenDialoog* SpecialePrijzenWijzigenDialoog;

// Fills a lookup with the rows of sql (key, caption), in its order.
void LookupVullen(TLookupCombo* combo, const QString& sql);

}  // namespace brevanto
