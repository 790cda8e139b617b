#pragma once
// The small window over the administration's folder of mail texts: it loads
// a chosen text into the mail window, saves the mail window's current text
// under a name, or only returns the name of a chosen file. BestandOpenen is
// also used without showing the window, to put a stored text into the mail
// window before a document is mailed.
//
// A text is one file: ".txt" holds a plain body (UTF-8 with a byte-order
// mark), ".rvf" a formatted body as RTF. The subject is not stored: a loaded
// text takes its subject from the file name.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace brevanto {

class IMailTekstVenster;

enum TmvooType { mvooOpenen, mvooOpslaan, mvooSelecteren };

// The file name chosen in the choosing mode; emptied each time the window is
// made.
extern QString GeselecteerdMailSjabloon;

// Whether a typed name may be used as a file name in the folder: one base
// name (no "/", "\" or "..", not starting with "."), not empty, and no
// longer than the file system allows.
bool MailTekstNaamToegestaan(const QString& naam);

class TMailVersturenOpenenOpslaanDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TMailVersturenOpenenOpslaanDialoog(QWidget* owner = nullptr);

  // Set by the caller before showing.
  TmvooType DialogType = mvooOpenen;
  // The folder listed and used: the mail-texts folder of the administration.
  QString EMailSjabloonMap;
  // The mail window to work with; none: the program's mail window
  // (MailTekstVenster); neither: loading and saving do nothing.
  IMailTekstVenster* AlternativeSendDialog = nullptr;

  // Loads the text file BestandsNaam of the folder into the mail window:
  // ".txt" as the plain body, ".rvf" as the formatted body (the message
  // format switched to match), the subject the name without its extension;
  // true then. False without a mail window, or when the file cannot be read
  // (a message says why; the mail window is left as it was). Any other
  // extension loads nothing and gives true.
  bool BestandOpenen(const QString& BestandsNaam);

  QListWidget* Lijst() const { return ShellListView1; }
  QLineEdit* NaamVeld() const { return Edit_BestandsNaam; }
  QPushButton* OpenenOpslaanKnop() const { return Button_OpenenOpslaan; }
  QPushButton* AnnulerenKnop() const { return Button_Annuleren; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  IMailTekstVenster* Venster() const;
  void LijstVullen();
  void OpenenOpslaan();
  void Opslaan();

  QLabel* Label_Bestandsnaam;
  QListWidget* ShellListView1;
  QLineEdit* Edit_BestandsNaam;
  QPushButton* Button_OpenenOpslaan;
  QPushButton* Button_Annuleren;
};

extern TMailVersturenOpenenOpslaanDialoog* MailVersturenOpenenOpslaanDialoog;

}  // namespace brevanto
