#pragma once
// What the stored mail texts need of the mail window: its subject, its
// message format, its plain and its formatted body, and whether the
// formatted body's tab is the current one. The mail window implements it;
// the window that opens, saves and chooses mail texts works on it alone.

#include <QString>

namespace brevanto {

class TRichDocument;

class IMailTekstVenster {
 public:
  // The items of the message format ("Berichtindeling").
  static constexpr int kPlatteTekst = 0;
  static constexpr int kOpgemaakt = 1;

  virtual ~IMailTekstVenster() = default;

  virtual QString Onderwerp() const = 0;
  virtual void ZetOnderwerp(const QString& onderwerp) = 0;
  virtual int BerichtIndeling() const = 0;
  virtual void ZetBerichtIndeling(int indeling) = 0;
  // The plain body, lines separated by "\n".
  virtual QString PlatteTekst() const = 0;
  virtual void ZetPlatteTekst(const QString& tekst) = 0;
  // The formatted body, and its view laid out again after it was replaced.
  virtual TRichDocument& OpgemaakteTekst() = 0;
  virtual void OpgemaakteTekstOpmaken() = 0;
  virtual bool OpgemaakteTabActief() const = 0;
};

// The program's mail window while it exists (it registers itself here); the
// mail texts are loaded into and saved from it when the caller names no
// other.
extern IMailTekstVenster* MailTekstVenster;

}  // namespace brevanto
