#pragma once
// An editor of a list of short codes (project numbers, tags): each code is
// a chip with its own remove button, followed by a field where the next
// one is typed. Typing ",", ";" or a blank ends a code; so does Enter,
// which never reaches the window (a dialog's default button stays
// untouched) and leaves the field when it is empty. Backspace in the empty
// field removes the last chip. Pasted text is split the same way.
//
//   auto* ids = new TTokenEdit;
//   ids->SetTekst(QStringLiteral("12;34,56"));   // three chips
//   QString opgeslagen = ids->Tekst();            // "12;34;56"

#include <QFrame>
#include <QString>
#include <QStringList>

class QLineEdit;
class QToolButton;

namespace brevanto {

// The codes of a text: split at every ",", ";" and blank (any run of them),
// empty parts dropped, a code that came before dropped again.
QStringList TokensSplitsen(const QString& tekst);
// The codes as stored: joined with ";".
QString TokensSamenvoegen(const QStringList& tokens);

class TTokenEdit : public QFrame {
  Q_OBJECT

 public:
  explicit TTokenEdit(QWidget* parent = nullptr);
  ~TTokenEdit() override;

  // The codes, those of the chips followed by what is still in the field
  // (a code typed without a separator counts as typed).
  QStringList Tokens() const;
  void SetTokens(const QStringList& tokens);
  // The codes joined with ";"; setting splits at any of the separators.
  QString Tekst() const { return TokensSamenvoegen(Tokens()); }
  void SetTekst(const QString& tekst) { SetTokens(TokensSplitsen(tekst)); }

  // The codes of the chips alone.
  const QStringList& Chips() const { return chips_; }
  void ChipVerwijderen(int index);
  // The remove button of a chip (nullptr outside the list).
  QToolButton* ChipKnop(int index) const;
  QLineEdit* Invoer() const { return invoer_; }

 signals:
  // The list changed by the user (a chip added or removed).
  void TokensGewijzigd();

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  // Turns the field's text into chips; with alles false the part after the
  // last separator stays in the field (it is still being typed).
  void InvoerAfronden(bool alles);
  void ChipsOpbouwen();

  QStringList chips_;
  QList<QToolButton*> knoppen_;
  QLineEdit* invoer_ = nullptr;
};

}  // namespace brevanto
