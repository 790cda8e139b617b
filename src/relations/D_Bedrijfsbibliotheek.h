#pragma once
// "Bedrijfsbibliotheek": the administration's file library, a tree of
// folders with the files a shop keeps for reuse (terms, price lists,
// pictures). The library folder lies in the administration folder; nothing
// outside it is copied, deleted, opened or made: every folder and file acted
// on resolves (links followed) inside it. The mail window runs it in choose
// mode to attach a file.

#include <QDialog>
#include <QString>
#include <QStringList>

class QFileSystemModel;
class QListView;
class QPushButton;
class QTreeView;

namespace brevanto {

// A name for a new folder or a copied file: one plain name (no "/" or "\",
// not "." or "..", no leading ".", no control characters such as a line
// break, at most 255 bytes).
bool BibliotheekNaamToegestaan(const QString& naam);
// Whether the path (an existing one, or one whose folder exists) lies inside
// the library folder or is the folder itself, after links are followed.
bool BinnenBibliotheek(const QString& bibliotheek, const QString& pad);
// Copies the file into the folder under its own name, replacing a file of
// that name: written to a temporary file in the folder and renamed over it,
// so that a failed copy keeps the old file. The new file's path, or empty
// with the reason in fout.
QString BibliotheekBestandKopieren(const QString& bibliotheek, const QString& bron, const QString& map, QString& fout);
// Makes the sub-folder; false with the reason in fout.
bool BibliotheekMapMaken(const QString& bibliotheek, const QString& ouder, const QString& naam, QString& fout);

class TBedrijfsbibliotheek_Dialoog : public QDialog {
  Q_OBJECT
 public:
  // Esc and the close box answer as "A&nnuleren" (Cancel).
  void reject() override;
  // kiezen: the window hands back a file ("A&ccepteren" shown, the default).
  explicit TBedrijfsbibliotheek_Dialoog(QWidget* owner = nullptr, bool kiezen = false);

  QString Bibliotheek;  // the library folder, canonical
  QTreeView* Tree_Mappen = nullptr;
  QListView* List_Bestanden = nullptr;
  QFileSystemModel* Model_Mappen = nullptr;
  QFileSystemModel* Model_Bestanden = nullptr;
  QPushButton* Button_Toevoegen = nullptr;
  QPushButton* Button_Verwijderen = nullptr;
  QPushButton* Button_Openen = nullptr;
  QPushButton* Button_NieuweMap = nullptr;
  QPushButton* Button_Accepteren = nullptr;
  QPushButton* Button_Sluiten = nullptr;

  // The folder chosen in the tree (the library itself when none is), and
  // the file chosen in the list (empty when none is).
  QString GekozenMap() const;
  QString GekozenBestand() const;
  // Puts the tree on a folder of the library.
  void MapKiezen(const QString& map);

  void Action_ToevoegenExecute();
  // Copies these files into the chosen folder; the names that failed are
  // reported at the end, one message for all.
  void BestandenToevoegen(const QStringList& bestanden);
  void Action_VerwijderenExecute();
  void Action_OpenenExecute();
  void Action_NieuweMapExecute();
  void Action_AccepterenExecute();

 private:
  void KnoppenBijwerken();
};

// The chosen file of the last run in choose mode (emptied when the window is
// made), and the switch that makes it choose.
extern QString BedrijfsbibliotheekGekozenBestand;
extern bool BedrijfsbibliotheekKiezen;

// The library in choose mode: the full path of the chosen file, empty when
// cancelled.
QString BedrijfsbibliotheekBestandKiezen();

}  // namespace brevanto
