#pragma once
// The language bar of the catalogue's master lists (tags, attributes,
// attribute options, library pictures and the like): a navigation bar with
// one item per extra shop language and, beside it, the description editor
// of the current master row's text in the chosen language.
//
// Choosing a language finds the language row of the current master row and
// that language; a missing row is made and stored at once, so the editor
// always edits a stored row. Each bar remembers its own last language (the
// bar's GroupTag): refilling the bar or moving to another master row
// chooses it again.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QLineEdit;
class QWidget;

namespace brevanto {

class TDataControls;
class TDataSet;
class TNavBar;
class TNavBarItem;

class TTaalBalk : public QObject {
  Q_OBJECT

 public:
  // The bar, the panel that holds the editor (hidden while the bar has no
  // language) and the caption that names the chosen language; all owned by
  // the window.
  TTaalBalk(TNavBar* bar, QWidget* panel, QLabel* kop, QLineEdit* editor, QObject* parent);
  ~TTaalBalk() override;

  // The master table and its language table: the language row's fields
  // taalVelden take the master's masterVelden (in that order), taalcodeVeld
  // holds the language code; the editor edits the language row's
  // omschrijvingVeld.
  void Instellen(TDataSet* master, TDataSet* taal, const QStringList& masterVelden, const QStringList& taalVelden,
                 const QString& taalcodeVeld, const QString& omschrijvingVeld);

  // The page shows: the master row is stored when it is new, the bar filled
  // with the shop's extra languages and the remembered one chosen again.
  void Tonen();
  // Chooses the remembered language again (after the master row changed);
  // what fails here is left alone: the bar keeps its language.
  void OpnieuwKiezen();
  // Chooses a language as a click on its item does.
  void Kiezen(TNavBarItem* item);

  // The language code of the language chosen last ("" before any choice).
  QString Taalcode() const { return taalcode_; }
  TNavBar* Balk() const { return bar_; }
  QLineEdit* Editor() const { return editor_; }
  // Whether the bar follows the master's rows: off while the page is not
  // shown, so a hidden bar makes no rows.
  void Volgen(bool aan) { volgen_ = aan; }

 private:
  class TMasterVolger;
  bool TaalrijZoeken();

  TNavBar* bar_;
  QWidget* panel_;
  QLabel* kop_;
  QLineEdit* editor_;
  TDataSet* master_ = nullptr;
  TDataSet* taal_ = nullptr;
  QStringList masterVelden_;
  QStringList taalVelden_;
  QString taalcodeVeld_;
  QString taalcode_;
  bool volgen_ = false;
  std::unique_ptr<TMasterVolger> masterVolger_;
  std::unique_ptr<TDataControls> velden_;
};

}  // namespace brevanto
