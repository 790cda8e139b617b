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

class TSpecialePrijzenWijzigenDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TSpecialePrijzenWijzigenDialoog(QWidget* owner = nullptr);
  ~TSpecialePrijzenWijzigenDialoog() override;

  TLookupCombo* cbPrijssoort = nullptr;
  QLineEdit* edtPrijs = nullptr;
  QPushButton* btnAccepteren = nullptr;
  QPushButton* btnAnnuleren = nullptr;

  void Accepteren();

 public slots:
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  TMBTable* Tabel() const;
  TDataControls* velden_ = nullptr;
};

extern class TSpecialePrijzenWijzigenDialoog* SpecialePrijzenWijzigenDialoog;

// Fills a lookup with the rows of sql (key, caption), in its order.
void LookupVullen(TLookupCombo* combo, const QString& sql);

}  // namespace brevanto
