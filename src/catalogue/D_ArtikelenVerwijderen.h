#pragma once
// The window "Artikelen verwijderen": deletes or archives the articles that a
// CSV or text file lists by their article code. The file is previewed as a
// grid of its fields; the user picks the column that holds the code and
// the code it is compared with. Only articles that are not shortcuts are
// matched (a shortcut carries its mother's codes); archived ones are
// skipped. Deleting goes through the reference-checking delete, which
// archives an article that was sold or bought.

#include <QAbstractTableModel>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;
class QAction;

namespace brevanto {

// One line cut at every occurrence of the separator: no quoting, empty
// pieces between separators kept, an empty piece after a final separator
// dropped. An empty separator cuts nothing.
QStringList RegelSplitsen(const QString& regel, const QString& scheiding);

// A text's lines at CR LF, LF or a lone CR; a final line break ends the
// last line rather than starting an empty one.
QStringList TekstRegels(const QString& tekst);

// The file's lines split, the first left out when asked. The file is read
// by its byte-order mark, else as UTF-8, else as Windows-1252. Raises
// EFileError when it cannot be read.
QList<QStringList> BestandsRegelsLezen(const QString& pad, const QString& scheiding, bool eersteOverslaan);

struct rBestandsUitkomst {
  int verwijderd = 0;
  int gearchiveerd = 0;
  int gebleven = 0;      // kept by their check, or refused by the user
  int nietGevonden = 0;  // no article (that is not a shortcut) has the code
  int alGearchiveerd = 0;
};

// Deletes (or, with archiveren, archives) the articles whose Artikelcode
// (or Artikelcode2) equals the field of column kolom (0-based) of each
// line; an empty field is skipped. Each refused delete is asked again for
// the next line. voortgang gets the number of lines done.
rBestandsUitkomst ArtikelenUitBestandVerwijderen(const QList<QStringList>& regels, int kolom, bool artikelcode2,
                                                 bool archiveren, const std::function<void(int)>& voortgang = {});

// The preview's rows, numbered columns "1", "2", ... as wide as the
// longest line.
class TBestandsRegelsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;
  void Zetten(QList<QStringList> regels);
  const QList<QStringList>& Regels() const { return regels_; }
  int Kolommen() const { return kolommen_; }
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QList<QStringList> regels_;
  int kolommen_ = 0;
};

class TArtikelenVerwijderenDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TArtikelenVerwijderenDialoog(QWidget* owner = nullptr);

  QGroupBox* GroupBox_Importbestand = nullptr;
  QLineEdit* Edit_Bestand = nullptr;
  QToolButton* Button_Openen = nullptr;
  QAction* Action_Openen = nullptr;
  QGroupBox* RadioGroup_Scheidingstekens = nullptr;
  QRadioButton* RadioButton_Puntkomma = nullptr;
  QRadioButton* RadioButton_Komma = nullptr;
  QRadioButton* RadioButton_Vrij = nullptr;
  QLineEdit* Edit_Vrij = nullptr;
  QCheckBox* CheckBox_EersteRegelOverslaan = nullptr;
  QTableView* StringGrid1 = nullptr;
  QGroupBox* GroupBox_Sleutelvelden = nullptr;
  QComboBox* ComboBox_ProgrammaSleutel = nullptr;
  QComboBox* ComboBox_BestandSleutel = nullptr;
  QGroupBox* GroupBox_Actie = nullptr;
  QRadioButton* RadioButton_Verwijderen = nullptr;
  QRadioButton* RadioButton_Archiveren = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* Button_Uitvoeren = nullptr;
  QPushButton* Button_Sluiten = nullptr;
  TBestandsRegelsModel* Regels = nullptr;

  // The open dialog: a chosen file is named and previewed.
  void Action_OpenenExecute();
  // The preview of the named file with the chosen separator; emptied when
  // the file is not there or cannot be read.
  void VoorbeeldLaden();
  // "Verwijderen / archiveren": asks (30802 with 30803) and runs.
  void Button_UitvoerenClick();
  // The separator the choice names.
  QString Scheiding() const;
  // What the last run did.
  rBestandsUitkomst Uitkomst;

 protected:
  void showEvent(QShowEvent* event) override;
};

// The window while it is shown (the form runner makes and frees it).
extern TArtikelenVerwijderenDialoog* ArtikelenVerwijderenDialoog;

}  // namespace brevanto
