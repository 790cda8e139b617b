#pragma once
// The small window in which a user types a note, or the description of a
// file, before the documents panel of a relation stores it as a contact
// moment. The caller reads Tekst() after "A&ccepteren"; cancelling clears
// the text, so a caller that reads it anyway gets nothing.

#include <QDialog>
#include <QPixmap>
#include <QString>

class QAction;
class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace brevanto {

// Whether a note may be accepted: at least one line holds more than spaces.
bool NotitieAccepteerbaar(const QString& tekst);
// The text as it is stored: the empty (or blank) lines at its start and at
// its end removed, the lines between them kept as typed.
QString NotitieBijgesneden(const QString& tekst);
// Prints a note as plain text on a Letter page with 12.7 mm margins.
void NotitiePrinterInrichten(QPrinter& printer);
void NotitieAfdrukken(QPrinter& printer, const QString& tekst);

class TdlgInvoerDocumentOmschrijving : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgInvoerDocumentOmschrijving(QWidget* owner = nullptr);

  // The result of cancelling (the standard "abort" result, not "cancel").
  static constexpr int kMrAbort = 3;

  // Set by the caller: a note without a file.
  bool notitie = false;
  // Kept for callers that set their own title and picture; the window does
  // not use them.
  bool custom = false;
  QString customtitle;
  QPixmap custombitmap;

  QString Tekst() const;
  void SetTekst(const QString& tekst);

  QPlainTextEdit* Memo() const { return Memo_; }
  QPushButton* AccepterenButton() const { return Button_Accepteren; }
  QPushButton* AnnulerenButton() const { return Button_Annuleren; }
  QAction* AfdrukkenActie() const { return Action_Afdrukken; }

  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Accepteren();
  void Afdrukken();
  void KnoppenBijwerken();

  QPlainTextEdit* Memo_;
  QPushButton* Button_Accepteren;
  QPushButton* Button_Annuleren;
  QPushButton* Button_Afdrukken;
  QAction* Action_Afdrukken;
};

// The window while it is shown.
extern TdlgInvoerDocumentOmschrijving* dlgInvoerDocumentOmschrijving;
// Asks the text through the form runner (translated, placed where the user
// left it): true after "A&ccepteren", with the text in tekst; tekst comes in
// as the text to start with.
bool DocumentOmschrijvingVragen(bool notitie, QString& tekst);

}  // namespace brevanto
