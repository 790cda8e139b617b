#pragma once
// The small lists that relations, tasks and documents refer to, each a
// reference-list window over one of the data module's tables: task types,
// task statuses, footnote texts and deviating documents (named templates
// offered instead of a standard one); and two windows over customers' data:
// the weekdays a customer is not delivered on, and the web shop's log of
// logins (read only).

#include "data/referencelists/D_Referentielijst.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace brevanto {

// "Taaktype".
class TTaaktypeDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TTaaktypeDialoog(QWidget* owner = nullptr);
  QLineEdit* edtOmschrijving = nullptr;
};

// "Taakstatus".
class TTaakstatusDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TTaakstatusDialoog(QWidget* owner = nullptr);
  QLineEdit* edtOmschrijving = nullptr;
};

// "Voetnootteksten": a name and the text documents carry under it. The
// name's editor has the focus when the window shows.
class TDocumenttekstenDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TDocumenttekstenDialoog(QWidget* owner = nullptr);
  QLineEdit* edtOmschrijving = nullptr;
  QPlainTextEdit* memBeschrijving = nullptr;
};

// "Afwijkende documenten": a name and the template file. "Openen" chooses
// the file in the administration's documents folder (the row put in edit);
// "Bewerken" opens the template in the template editor, which says so when
// the file does not exist.
class TDocumentenBijz_Dialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TDocumentenBijz_Dialoog(QWidget* owner = nullptr);

  void Openen();
  void Bewerken();

  QLineEdit* edtNaam = nullptr;
  QLineEdit* edtDocument = nullptr;
  QAction* actOpenen = nullptr;
  QAction* actBewerken = nullptr;
  QPushButton* btnOpenen = nullptr;
  QPushButton* btnBewerken = nullptr;
};

// "Afleverdagen uitsluiten per klant": the customers, and for the current
// one the weekdays ("ma." to "zo.") it is not delivered on. A weekday the
// administration never delivers on has no box, and its stored value is left
// alone. Customers are neither added nor deleted here.
class TKlantAfleverdagenuitsluiten_Dialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TKlantAfleverdagenuitsluiten_Dialoog(QWidget* owner = nullptr);

  // Monday first.
  std::array<QCheckBox*, 7> chkDag{};

 protected:
  bool NieuweRij() override { return false; }
  QWidget* EersteEditor() const override;
};

// "Overzicht van inlog-acties": the web shop's logins, newest first, found
// by the search panel without regard to case. Nothing is changed here.
class TOnlineLoginLog_Dialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TOnlineLoginLog_Dialoog(QWidget* owner = nullptr);

 protected:
  bool NieuweRij() override { return false; }
  bool HeeftOngedaanMaken() const override { return false; }
};

// The windows while they exist (the form runner's globals).
extern class TTaaktypeDialoog* TaaktypeDialoog;
extern class TTaakstatusDialoog* TaakstatusDialoog;
extern class TDocumenttekstenDialoog* DocumenttekstenDialoog;
extern class TDocumentenBijz_Dialoog* DocumentenBijz_Dialoog;
extern class TKlantAfleverdagenuitsluiten_Dialoog* KlantAfleverdagenuitsluiten_Dialoog;
extern class TOnlineLoginLog_Dialoog* OnlineLoginLog_Dialoog;

}  // namespace brevanto
