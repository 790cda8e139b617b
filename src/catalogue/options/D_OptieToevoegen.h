#pragma once
// The option-line dialog: edits the current row of the table the window
// binds to it (a line of an option list, or a date entry), which the caller
// has put in insert or edit state. Accepting posts it; anything else cancels.
// Three modes: normal (a line with its amounts, processing article and
// pop-up text), date (the entry's text only) and option variant (the line's
// text only), chosen by the two flags below, which callers set through
// TOptieDialoogModus so that they are cleared on every path.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace brevanto {

class TDataControls;
class TDataSet;

extern bool OptieDialoogDatumModus;
extern bool OptieDialoogOptievariantModus;

// Sets the mode for its lifetime.
class TOptieDialoogModus {
 public:
  TOptieDialoogModus(bool datum, bool optievariant) {
    OptieDialoogDatumModus = datum;
    OptieDialoogOptievariantModus = optievariant;
  }
  ~TOptieDialoogModus() { OptieDialoogDatumModus = OptieDialoogOptievariantModus = false; }
  TOptieDialoogModus(const TOptieDialoogModus&) = delete;
  TOptieDialoogModus& operator=(const TOptieDialoogModus&) = delete;
};

// The amount of a field shown in the user's locale, and typed amounts read
// in it (else with ".", else 0).
QString BedragTonen(const QString& opgeslagen);
QString BedragOpslaan(const QString& getypt);

class TOptieToevoegenDialoog : public QDialog {
  Q_OBJECT
 public:
  // regels: the row to edit; optiesAlsArtikel and prijsVolgtArtikel: the
  // article's "Opties als artikelen verwerken" and "Prijzen van opties gelijk
  // aan Verwerken-als-artikel".
  TOptieToevoegenDialoog(TDataSet* regels, bool optiesAlsArtikel, bool prijsVolgtArtikel, QWidget* owner = nullptr);
  // The same with the flags of the data module's current article.
  explicit TOptieToevoegenDialoog(TDataSet* regels, QWidget* owner = nullptr);

  QLabel* Label_Omschrijving = nullptr;
  QLineEdit* Edit_Omschrijving = nullptr;
  QLabel* Label_Meerprijs = nullptr;
  QLineEdit* Edit_Meerprijs = nullptr;
  QLabel* Label_Eenmalig = nullptr;
  QLineEdit* Edit_Eenmalig = nullptr;
  QLabel* Label_Inkoopprijs = nullptr;
  QLineEdit* Edit_Inkoopprijs = nullptr;
  QLabel* Label_Gewicht = nullptr;
  QLineEdit* Edit_Gewicht = nullptr;
  QLabel* Label_VerwerkenAls = nullptr;
  QLabel* Label_VerwerkArtikel = nullptr;  // the processing article's description
  QPushButton* Button_ArtikelSelecteren = nullptr;
  QPushButton* Button_VerwerkenVerwijderen = nullptr;
  QLabel* Label_Popup = nullptr;
  QPlainTextEdit* Memo_Popup = nullptr;
  QPushButton* Button_PopupInfo = nullptr;
  QPushButton* Button_Accepteren = nullptr;
  QPushButton* Button_Annuleren = nullptr;

  void Button_AccepterenClick();
  void Button_ArtikelSelecterenClick();
  void Button_VerwerkenVerwijderenClick();
  void Button_PopupInfoClick();

 public slots:
  void reject() override;
  void done(int r) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Opbouwen(bool optiesAlsArtikel);
  void VerwerkArtikelTonen();

  TDataSet* regels_;
  TDataControls* velden_ = nullptr;
  bool prijsVolgtArtikel_ = false;
};

}  // namespace brevanto
