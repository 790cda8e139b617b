// The settings window's pages: general, administrative, picture, report,
// article and label settings.
#include "shell/settings/U_InstellingenAlgemeen.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <iterator>

#include "data/settings/U_Instellingen.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NumbersAndDates.h"
#include "platform/ui/U_RadioGroup.h"
#include "relations/U_Office365Connector.h"
#include "shell/services/U_CentralModule.h"
#include "shell/settings/U_InstellingenPagina.h"

namespace brevanto {

// --- the second currency's rates --------------------------------------------------

namespace {

// Day numbers beyond these are no dates a rate can start on (years 1 to
// 9999): such a field reads as no date at all.
constexpr double kEersteDag = -693593;
// The range is tested on the number before it is cut to a whole day, so 2958465.5 already falls
// outside it.
constexpr double kLaatsteDag = 2958465;

// Tries the user's number format first and the "." format after it, so a text that both accept
// counts in the user's format. A text that is no number, or a number outside the range, returns
// false and leaves datum as it was.
bool DagnummerLezen(const QString& tekst, QDate& datum) {
  double getal = 0;
  if (!TryTextToFloat(tekst, UserFormatSettings(), getal) && !TryTextToFloat(tekst, DotFormatSettings(), getal))
    return false;
  // The finite test has to stand beside the range test: NaN compares false with both limits and
  // would slip through, and casting it to qint64 below is undefined in C++.
  if (!std::isfinite(getal) || getal < kEersteDag || getal > kLaatsteDag)
    return false;
  // The whole day: a fraction is a time of that day.
  datum = DayZero().addDays(static_cast<qint64>(std::trunc(getal)));
  // The cut goes towards zero: 45292.75 gives day 45292, and -1.25 gives day -1 rather than -2.
  return datum.isValid();
}

}  // namespace

// Splits the text at ";" and walks over it two fields at a time. "45292;1.0825;45474;1.07" gives
// four fields and so two rows: 1.0825 from 1 January 2024 and 1.07 from 1 July 2024. The rows keep
// the order of the text; nothing is sorted and equal dates are not merged.
QList<rValutaKoers> ValutaKoersenLezen(const QString& opgeslagen) {
  QList<rValutaKoers> koersen;
  if (opgeslagen.isEmpty())
    return koersen;
  // Empty fields are kept by the split, which keeps dates and rates in step: in
  // "45292;;45474;1.07" the second date still stands at an even position.
  const QStringList delen = opgeslagen.split(QLatin1Char(';'));
  // The test on i + 1 makes sure that a rate exists for the date. With three fields the pair 0 and
  // 1 is read, and i = 2 stops the loop because 3 is not below 3.
  for (qsizetype i = 0; i + 1 < delen.size(); i += 2) {
    rValutaKoers koers;
    // The step of two also runs on continue, so the rate of an unreadable date is passed over with
    // it and is not taken for the next date.
    if (!DagnummerLezen(delen[i], koers.datum))
      continue;
    // Unlike the date, the rate is read in the "." format alone, the format ValutaKoersenSchrijven
    // writes.
    koers.koers = StrToFloatDot(delen[i + 1], 1);
    koersen << koers;
  }
  return koersen;
}

// The reverse of ValutaKoersenLezen: two fields for a row with a date. An empty list, or one in
// which no row has a date, gives an empty text, which reads back as no rates.
QString ValutaKoersenSchrijven(const QList<rValutaKoers>& koersen) {
  QString tekst;
  for (const rValutaKoers& koers : koersen) {
    if (!koers.datum.isValid())
      continue;
    // The separator depends on the text so far and not on the row's position. When the first row
    // is left out for want of a date, the text still does not begin with ";", which would shift
    // the pairs on reading.
    if (!tekst.isEmpty())
      tekst += QLatin1Char(';');
    // daysTo undoes the addDays of the reader: 1 January 2024 becomes 45292 and reads back as the
    // same day.
    tekst += QString::number(DayZero().daysTo(koers.datum)) + QLatin1Char(';') + FloatToStrDot(koers.koers);
  }
  return tekst;
}

// --- mail engine --------------------------------------------------------------------

namespace {
// These three numbers are what the setting holds, so changing one gives settings already stored
// another meaning. The order on screen is set by kEngineVanKnop alone.
constexpr int kEngineMAPI = 0;
constexpr int kEngineOffice365 = 1;
constexpr int kEngineSMTP = 2;
// The engine of each button, in the order of the buttons.
constexpr int kEngineVanKnop[] = {kEngineMAPI, kEngineSMTP, kEngineOffice365};
}  // namespace

// Searches the button table for the stored number: engine 1 (Office 365) is found at button 2, and
// engine 2 (SMTP) at button 1.
int MailEngineKnop(int engine) {
  for (int knop = 0; knop < int(std::size(kEngineVanKnop)); ++knop)
    if (kEngineVanKnop[knop] == engine)
      return knop;
  // A stored number that is not in the table selects no button, rather than passing for one of the
  // engines.
  return -1;
}

// The inverse of MailEngineKnop, read straight from the table: button 2 gives engine 1. The bounds
// are tested before the table is read, because a radio group without a choice can pass -1.
int KnopMailEngine(int knop) {
  return knop >= 0 && knop < int(std::size(kEngineVanKnop)) ? kEngineVanKnop[knop] : -1;
}

// --- Office 365 account ------------------------------------------------------------

QString Office365Status(const QString& gebruiker) {
  return gebruiker.isEmpty() ? QStringLiteral("Not connected") : QStringLiteral("Connected to account of ") + gebruiker;
}

// Connects first and stores afterwards. An exception from Connect leaves the function before the
// status is written, so the earlier status stays in the store.
QString Office365Verbinden() {
  QString gebruiker;
  {
    // This object and the connector live in their own block, so both are destroyed before the
    // status is stored, and also when Connect throws. The connector, made last, goes first.
    TVordering vordering(-1, QString(), QString(), false, QString(), 0, /*onmeetbaar=*/true);
    TOffice365Connector connector;
    // gebruiker starts empty; if the call returns without filling in a name, the status below
    // becomes "Not connected".
    connector.Connect(gebruiker);
  }
  const QString status = Office365Status(gebruiker);
  InstellingNrOpslaanTekst(tInstellingNr::ikBackoffice_Mail_Office365_Connected, QString(), status);
  return status;
}

// Writes both settings directly, without waiting for Opslaan. The caller has to refresh the field
// on the page itself, as the click handler in PaginaAlgemeen does.
void Office365Verwijderen() {
  InstellingNrOpslaanTekst(tInstellingNr::Backoffice_Mail_Office365_RefreshToken, QString(), QString());
  InstellingNrOpslaanTekst(tInstellingNr::ikBackoffice_Mail_Office365_Connected, QString(), QString());
}

namespace {

// Reads the status back from the store, with "Not connected" as the default handed to the lookup.
// Laden and the remove button both use it, so the field shows the same text after either.
QString Office365StatusOpgeslagen() {
  return InstellingNrOphalenTekst(tInstellingNr::ikBackoffice_Mail_Office365_Connected, QString(),
                                  Office365Status(QString()));
}

// --- the rates grid ------------------------------------------------------------------

constexpr int kKolomDatum = 0;
// The column numbers have to agree with the order of the header labels in PaginaOverzichten. The
// delegate, KoersenTonen and KoersenUitGrid all find their cells by them.
constexpr int kKolomKoers = 1;

// A date column edited as a date and a rate column as a number, also in a
// new row whose cells are still empty.
class TKoersDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Any column other than the date gets the number editor. The editor is made as a child of
  // parent, which the view supplies.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    if (index.column() == kKolomDatum) {
      auto* editor = new QDateEdit(parent);
      editor->setCalendarPopup(true);
      return editor;
    }
    auto* editor = new QDoubleSpinBox(parent);
    // A rate is edited with six decimals. One stored with more keeps them until its cell is
    // edited, when the value is rounded to what the editor holds.
    editor->setDecimals(6);
    // Without a range of its own a QDoubleSpinBox stops at 99.99. The lower limit of 0 keeps
    // negative rates from being typed.
    editor->setRange(0, 1e9);
    return editor;
  }
  // Fills the editor from the cell's typed value. An empty cell, as in a new row, starts at today
  // or at a rate of 1, and closing the editor with that value untouched can store it in the cell.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const QVariant waarde = index.data(Qt::EditRole);
    if (auto* datum = qobject_cast<QDateEdit*>(editor))
      datum->setDate(waarde.toDate().isValid() ? waarde.toDate() : QDate::currentDate());
    else if (auto* getal = qobject_cast<QDoubleSpinBox*>(editor))
      getal->setValue(waarde.isValid() ? waarde.toDouble() : 1);
  }
  // Writes a QDate or a double and not formatted text, so that KoersenUitGrid can take the values
  // back without parsing and without regard to the user's date format.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* datum = qobject_cast<QDateEdit*>(editor))
      model->setData(index, datum->date(), Qt::EditRole);
    else if (auto* getal = qobject_cast<QDoubleSpinBox*>(editor))
      model->setData(index, getal->value(), Qt::EditRole);
  }
};

// --- building the pages ---------------------------------------------------------------

QGroupBox* Groep(const QString& titel, QLayout* inhoud) {
  // The box becomes the owner of the layout, and the widgets in it become children of the box.
  // Hiding a group therefore hides what is in it, which DialoogTonen and the second currency's
  // switch rely on.
  auto* groep = new QGroupBox(titel);
  groep->setLayout(inhoud);
  return groep;
}

// The object name is the setting's name behind a fixed prefix. The window looks up at least one of
// these boxes by name, so a changed name is more than cosmetic.
QCheckBox* Vinkje(const QString& naam, const QString& tekst) {
  auto* box = new QCheckBox(tekst);
  box->setObjectName(QStringLiteral("CheckBox_") + naam);
  return box;
}

// The position of an item is the index the group works with. A setting whose stored numbers follow
// another order needs a translation in Binden, as the mail engine has.
TRadioGroup* Keuze(const QString& naam, const QString& titel, const QStringList& items) {
  auto* groep = new TRadioGroup(titel, items);
  groep->setObjectName(QStringLiteral("Radio_") + naam);
  return groep;
}

QPushButton* Knop(const QString& naam, const QString& tekst) {
  auto* knop = new QPushButton(tekst);
  knop->setObjectName(QStringLiteral("Button_") + naam);
  // Push buttons in a QDialog are auto-default, so Enter in a field could press one of them.
  // Switching this off keeps Enter from starting a connect or a resize.
  knop->setAutoDefault(false);
  knop->setDefault(false);
  return knop;
}

// A picture size: the length of the longest side in pixels.
QSpinBox* Afmeting(const QString& naam) {
  auto* spin = new QSpinBox;
  spin->setObjectName(QStringLiteral("Spin_") + naam);
  // A QSpinBox runs from 0 to 99 unless told otherwise, so a size of 2000 would be cut to 99 on
  // loading and saved that way.
  spin->setRange(1, 99999);
  return spin;
}

// The general pages as one object. Controls handed to Binden are left to the base class; the rates
// grid and the Office 365 status are not bound, so Laden, Opslaan and the two account buttons move
// their values by hand.
class TInstellingenAlgemeen : public TInstellingenPagina {
 public:
  // All the pages are built here, which fills the member pointers before DialoogTonen, Laden or
  // Opslaan use them. A page method that sets a member cannot be put off until its page is first
  // shown.
  explicit TInstellingenAlgemeen(TInstellingenOmgeving& omgeving) : TInstellingenPagina(omgeving) {
    PaginaAlgemeen(NieuwePagina(600));
    PaginaAdministratief(NieuwePagina(620));
    PaginaAfbeeldingen(NieuwePagina(630));
    PaginaOverzichten(NieuwePagina(640));
    PaginaArtikelen(NieuwePagina(300));
    PaginaLabels(NieuwePagina(200));
  }

  // Decided when the window is shown and not while building. Without a stored version the default
  // of 0 hides the group; version 1 or higher shows it. The checkbox inside stays bound either
  // way.
  void DialoogTonen() override {
    // The rates per country belong to the newer shop engine.
    GroupBox_VATCountriesEU->setVisible(InstellingNrOphalenInt(tInstellingNr::WShop_Engine_TVLVersion, QString(), 0) >
                                        0);
  }

  void Laden() override {
    // The base class goes first, because the last line of this method reads a bound checkbox that
    // must hold its stored value by then.
    TInstellingenPagina::Laden();
    Edit_Office365->setText(Office365StatusOpgeslagen());
    // The rates are one text for the whole administration, read with an empty shop. KoersenTonen
    // replaces the rows, so loading again does not double them.
    KoersenTonen(ValutaKoersenLezen(
        InstellingNrOphalenTekst(tInstellingNr::AlgReport_RevenueBreakd_SecCur_Rates, QString(), QString())));
    // The toggled signal comes only with a change. A box that loads unticked, as it was built,
    // sends none, and without this line the rates would stay visible under an unticked switch.
    GroupBox_Koersen->setVisible(CheckBox_TweedeValuta->isChecked());
  }

  void Opslaan() override {
    TInstellingenPagina::Opslaan();
    // The whole text is replaced by what the grid holds: a removed row disappears from the store
    // here, and a row without a date is not written. This also happens while the group is hidden,
    // so unticking the switch loses no rates.
    InstellingNrOpslaanTekst(tInstellingNr::AlgReport_RevenueBreakd_SecCur_Rates, QString(),
                             ValutaKoersenSchrijven(KoersenUitGrid()));
  }

 private:
  // Builds the page from top to bottom and binds at the end, when the controls exist. The controls
  // are locals unless another method needs them; only the Office 365 status field is kept as a
  // member.
  void PaginaAlgemeen(QVBoxLayout* kolom) {
    auto* startpagina =
        Keuze(QStringLiteral("Com_OpenMainWindow_OnAdminOpen"),
              QStringLiteral("Bij openen van de administratie, toon in het hoofdscherm..."),
              {QStringLiteral("Dagoverzicht"), QStringLiteral("Artikelen"), QStringLiteral("Verkopen")});
    kolom->addWidget(startpagina);

    auto* barcodes = new QFormLayout;
    QLineEdit* klanten = PaginaVeld(QStringLiteral("Barcoding_Clients_FirstNumbers"));
    QLineEdit* artikelen = PaginaVeld(QStringLiteral("Barcoding_Articles_FirstNumbers"));
    QLineEdit* werknemers = PaginaVeld(QStringLiteral("Barcoding_Employee_FirstNumbers"));
    QLineEdit* locaties = PaginaVeld(QStringLiteral("Barcoding_Locations_FirstNumbers"));
    barcodes->addRow(QStringLiteral("...klanten:"), klanten);
    barcodes->addRow(QStringLiteral("...artikelen:"), artikelen);
    barcodes->addRow(QStringLiteral("...werknemers:"), werknemers);
    barcodes->addRow(QStringLiteral("...locaties:"), locaties);
    kolom->addWidget(Groep(QStringLiteral(" Barcodering "), barcodes));

    // Which engine sends mail: the stored numbers are not the order of the
    // buttons.
    auto* engine =
        Keuze(QStringLiteral("Backoffice_Mail_MailEngine"), QStringLiteral("E-mail versturen"),
              {QStringLiteral("MAPI (via een e-mailprogramma zoals bijvoorbeeld Microsoft Outlook)"),
               QStringLiteral("SMTP (rechtstreeks via uw mail sever)"), QStringLiteral("Microsoft Office 365")});
    kolom->addWidget(engine);

    // The account's status is stored by its own buttons, at once; accepting
    // or cancelling the window leaves it as it is.
    Edit_Office365 = PaginaVeld(QStringLiteral("ikBackoffice_Mail_Office365_Connected"));
    // The field only displays the status. It is missing from the Binden list below, so its text is
    // not saved with the page; Laden and the two buttons fill it.
    Edit_Office365->setReadOnly(true);
    QPushButton* verbinden =
        Knop(QStringLiteral("Office365Verbinden"), QStringLiteral("Verbinden met Office 365 account"));
    QPushButton* verwijderen = Knop(QStringLiteral("Office365Verwijderen"), QStringLiteral("Verwijderen"));
    // The application id the account signs in with; the connect uses what
    // the field shows, so it is stored with the connect.
    QLineEdit* applicatie = PaginaVeld(QStringLiteral("Backoffice_Mail_Office365_ApplicationID"));
    // The field serves as the context of the connection: when it is destroyed the connection goes
    // with it, and the handler cannot run on a widget that no longer exists.
    QObject::connect(verbinden, &QPushButton::clicked, Edit_Office365, [this, applicatie] {
      // Has to come before the connect, which would otherwise use the id stored earlier. The id
      // stays stored when the sign-in fails, so a retry does not need it typed again.
      SetBackoffice_Mail_Office365_ApplicationID(applicatie->text().trimmed());
      try {
        const QString status = Office365Verbinden();
        Edit_Office365->setText(status);
        ShowMessageDialog(QString(), -1, QString(), QString(), kMsgInformatie, -1, status);
      } catch (const EOutlookCom& fout) {
        // A failed connect shows the message of the exception and leaves the field alone, which
        // still matches the status in the store.
        ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1, fout.Tekst());
      }
    });
    QObject::connect(verwijderen, &QPushButton::clicked, Edit_Office365, [this] {
      Office365Verwijderen();
      // Read back from the store after the removal instead of being composed here, so the field
      // follows what was stored.
      Edit_Office365->setText(Office365StatusOpgeslagen());
    });
    auto* account = new QHBoxLayout;
    account->addWidget(Edit_Office365, 1);
    account->addWidget(verwijderen);
    auto* applicatieRij = new QFormLayout;
    applicatieRij->addRow(QStringLiteral("Applicatie-ID:"), applicatie);
    auto* office = new QVBoxLayout;
    office->addLayout(applicatieRij);
    office->addLayout(account);
    office->addWidget(verbinden, 0, Qt::AlignLeft);
    kolom->addWidget(Groep(QStringLiteral("Microsoft Office 365"), office));

    auto* smtp = new QFormLayout;
    QLineEdit* server = PaginaVeld(QStringLiteral("EMail_SMTP_Server"));
    QLineEdit* poort = PaginaVeld(QStringLiteral("EMail_SMTP_Port"));
    QCheckBox* auth = Vinkje(QStringLiteral("EMail_SMTP_Auth"), QStringLiteral("Authenticatie vereist"));
    QCheckBox* tls = Vinkje(QStringLiteral("EMail_TlsSsl_Auth"), QStringLiteral("TLS/SSL"));
    QLineEdit* gebruiker = PaginaVeld(QStringLiteral("EMail_SMTP_UserName"));
    auto* wachtwoord = new TGeheimEdit;
    wachtwoord->setObjectName(QStringLiteral("Edit_EMail_SMTP_Password"));
    QLineEdit* naam = PaginaVeld(QStringLiteral("EMail_SMTP_Name"));
    QLineEdit* adres = PaginaVeld(QStringLiteral("EMail_SMTP_EMail"));
    smtp->addRow(QStringLiteral("SMTP-server:"), server);
    poort->setMaximumWidth(100);
    smtp->addRow(QStringLiteral("Poort:"), poort);
    smtp->addRow(QString(), auth);
    smtp->addRow(QString(), tls);
    smtp->addRow(QStringLiteral("Gebruikersnaam:"), gebruiker);
    smtp->addRow(QStringLiteral("Wachtwoord:"), wachtwoord);
    smtp->addRow(QStringLiteral("Naam (afzender):"), naam);
    smtp->addRow(QStringLiteral("E-mailadres (afzender):"), adres);
    kolom->addWidget(Groep(QStringLiteral("SMTP"), smtp));

    auto* timing = new QFormLayout;
    // Makes a field that takes at most nine digits. The largest, 999999999, fits in a 32-bit
    // integer, which not every number of ten digits does. An empty field is accepted too and
    // stands for no number. The validator is a child of its field and goes with it.
    auto cijfers = [](const QString& sleutel) {
      QLineEdit* veld = PaginaVeld(sleutel);
      veld->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), veld));
      return veld;
    };
    QLineEdit* pauzeBericht = cijfers(QStringLiteral("EMail_SMTP_MessagePauze"));
    QLineEdit* pauzeBlok = cijfers(QStringLiteral("EMail_SMTP_BlockPauze"));
    QLineEdit* perBlok = cijfers(QStringLiteral("EMail_SMTP_MessagePBlock"));
    // Numbers are short: a narrow field, its unit behind it.
    auto getalRij = [](QLineEdit* veld, const QString& eenheid) {
      veld->setMaximumWidth(100);
      auto* rij = new QHBoxLayout;
      rij->addWidget(veld);
      if (!eenheid.isEmpty())
        rij->addWidget(new QLabel(eenheid));
      // The stretch takes up the rest of the row, so the narrow field and its unit stay together
      // on the left.
      rij->addStretch(1);
      return rij;
    };
    timing->addRow(QStringLiteral("Pauze tussen berichten:"), getalRij(pauzeBericht, QStringLiteral("seconden")));
    timing->addRow(QStringLiteral("Pauze tussen blokken:"), getalRij(pauzeBlok, QStringLiteral("seconden")));
    timing->addRow(QStringLiteral("Berichten per blok:"), getalRij(perBlok, QString()));
    kolom->addWidget(Groep(QStringLiteral("Timing (SMTP)"), timing));

    auto* formaat = Keuze(QStringLiteral("Com_DocumentFormat"), QStringLiteral("Formaat van aangemaakte documenten"),
                          {QStringLiteral("RTF (Rich Text Format)"), QStringLiteral("PDF (Portable Document Format)")});
    auto* verwerker = Keuze(QStringLiteral("Alg_RTFOpenPrintVia"),
                            QStringLiteral("Aangemaakte documenten openen in en afdrukken via..."),
                            {QStringLiteral("Externe verwerker"), QStringLiteral("Interne verwerker")});
    kolom->addWidget(formaat);
    kolom->addWidget(verwerker);

    // Ties each control to its setting. An entry uses the setting's accessor, a setting number
    // with a default, or its own pair of read and write functions. Where a fourth value is given,
    // it is the number for a field that holds none: 25 for the SMTP port and -1 for the three
    // timing fields.
    Binden({
        {startpagina, BR_ACCESSOR(Com_OpenMainWindow_OnAdminOpen)},
        {klanten, BR_ACCESSOR(Barcoding_Clients_FirstNumbers)},
        {artikelen, BR_ACCESSOR(Barcoding_Articles_FirstNumbers)},
        {werknemers, BR_ACCESSOR(Barcoding_Employee_FirstNumbers)},
        {locaties, BR_ACCESSOR(Barcoding_Locations_FirstNumbers)},
        {engine, EigenBron(
                     [](const QString& shop) {
                       // Turns the stored engine into a button. With nothing stored the default is
                       // SMTP, number 2, which selects the second button, index 1.
                       return QVariant(MailEngineKnop(
                           InstellingNrOphalenInt(tInstellingNr::Backoffice_Mail_MailEngine, shop, kEngineSMTP)));
                     },
                     [](const QVariant& knop, const QString& shop) {
                       // The way back: the third button, index 2, is stored as engine 1. Storing
                       // the index itself would turn Office 365 into SMTP.
                       InstellingNrOpslaanInt(tInstellingNr::Backoffice_Mail_MailEngine, shop,
                                              KnopMailEngine(knop.toInt()));
                     })},
        {applicatie, BR_ACCESSOR(Backoffice_Mail_Office365_ApplicationID)},
        {server, BR_ACCESSOR(EMail_SMTP_Server)},
        {poort, BR_ACCESSOR(EMail_SMTP_Port), brGeen, 25},
        {auth, BR_ACCESSOR(EMail_SMTP_Auth)},
        {tls, BR_ACCESSOR(EMail_TlsSsl_Auth)},
        {gebruiker, BR_ACCESSOR(EMail_SMTP_UserName)},
        {wachtwoord, BR_ACCESSOR(EMail_SMTP_Password)},
        {naam, BR_ACCESSOR(EMail_SMTP_Name)},
        {adres, BR_ACCESSOR(EMail_SMTP_EMail)},
        // No number here is -1: the store keeps its default for it.
        {pauzeBericht, BR_ACCESSOR(EMail_SMTP_MessagePauze), brGeen, -1},
        {pauzeBlok, BR_ACCESSOR(EMail_SMTP_BlockPauze), brGeen, -1},
        {perBlok, BR_ACCESSOR(EMail_SMTP_MessagePBlock), brGeen, -1},
        {formaat, BR_ACCESSOR(Com_DocumentFormat)},
        {verwerker, Nummer(tInstellingNr::Alg_RTFOpenPrintVia, 0)},
    });
  }

  // The group for the VAT rates is kept in a member and not in a local, because DialoogTonen
  // decides later whether it is shown.
  void PaginaAdministratief(QVBoxLayout* kolom) {
    auto* bedragen = Keuze(QStringLiteral("Common_Money_ExTax"), QStringLiteral("Ingevoerde bedragen zijn..."),
                           {QStringLiteral("Inclusief BTW"), QStringLiteral("Exclusief BTW")});
    kolom->addWidget(bedragen);

    auto* letters = new QFormLayout;
    QLineEdit* voorloop = PaginaVeld(QStringLiteral("Orders_AdminLeadingLetters"));
    letters->addRow(QStringLiteral("Voorloopletters:"), voorloop);
    kolom->addWidget(Groep(QStringLiteral("Administratie voorloopletters"), letters));

    QCheckBox* btwLanden =
        Vinkje(QStringLiteral("AlgAdmin_VATCountriesEU"), QStringLiteral("Afwijkend BTW-tarief per land binnen de EU"));
    auto* btw = new QVBoxLayout;
    btw->addWidget(btwLanden);
    GroupBox_VATCountriesEU = Groep(QStringLiteral("BTW-tarieven binnen de EU"), btw);
    GroupBox_VATCountriesEU->setObjectName(QStringLiteral("GroupBox_AlgAdmin_VATCountriesEU"));
    kolom->addWidget(GroupBox_VATCountriesEU);

    Binden({
        {bedragen, BR_ACCESSOR(Common_Money_ExTax)},
        {voorloop, BR_ACCESSOR(Orders_AdminLeadingLetters)},
        {btwLanden, Nummer(tInstellingNr::AlgAdmin_VATCountriesEU, false)},
    });
  }

  // Builds fifteen size fields and binds them by position. The calls to subgroep append their
  // fields to one list, so the order of those calls and of the names within them decides which
  // setting each index in Binden belongs to.
  void PaginaAfbeeldingen(QVBoxLayout* kolom) {
    struct rMaat {
      const char* naam;
      const char* tekst;
    };
    // Makes one titled group and appends its fields to spins, which is passed by reference so that
    // the numbering runs on from group to group.
    auto subgroep = [](const QString& titel, std::initializer_list<rMaat> maten, QList<QSpinBox*>& spins) {
      auto* form = new QFormLayout;
      for (const rMaat& m : maten) {
        QSpinBox* spin = Afmeting(QString::fromLatin1(m.naam));
        form->addRow(QString::fromUtf8(m.tekst), spin);
        spins << spin;
      }
      return Groep(titel, form);
    };
    QList<QSpinBox*> s;
    auto* maten = new QGridLayout;
    // The articles fill positions 0 to 7. The group spans three rows of the left column, beside
    // the first three groups on the right; the fourth comes below them in row 3.
    maten->addWidget(subgroep(QStringLiteral("Artikelen"),
                              {{"Articles_AddingPicture_DimMini", "Mini:"},
                               {"Articles_AddingPicture_DimSmall", "Klein:"},
                               {"Articles_AddingPicture_DimBig", "Groot:"},
                               {"Articles_AddingPicture_DimZoom", "Zoom:"},
                               {"AlgAfb_Art_Lightbox", "Lightbox groot:"},
                               {"AlgAfb_Art_LightboxPreview", "Lightbox klein:"},
                               {"AlgAfb_Art_Option", "Opties:"},
                               {"AlgAfb_Art_Biblio", "Afbeeldingbibliotheken:"}},
                              s),
                     0, 0, 3, 1);
    // Positions 8 and 9. A size added to an earlier group moves these and the later ones up, and
    // the indexes in Binden have to move along.
    maten->addWidget(subgroep(QStringLiteral("Artikelgroepen"),
                              {{"AlgAfb_ArtGr_Big", "Groot:"}, {"AlgAfb_ArtGr_Mini", "Klein:"}}, s),
                     0, 1);
    maten->addWidget(subgroep(QStringLiteral("Content pagina's"), {{"AlgAfb_Content_Banner", "Banner:"}}, s), 1, 1);
    // A single "&" in a group title marks a shortcut key, so it is doubled here to appear as one.
    // The two fields take positions 11 and 12, after the banner at 10.
    maten->addWidget(subgroep(QStringLiteral("Bezorgvormen && betalingswijzen"),
                              {{"AlgAfb_DelPay_Del", "Bezorgvormen:"}, {"AlgAfb_DelPay_Pay", "Betalingswijzen:"}}, s),
                     2, 1);
    maten->addWidget(
        subgroep(QStringLiteral("Homepagina"),
                 {{"AlgAfb_Home_Highl", "Highlightblocks:"}, {"AlgAfb_Home_Slider", "Afbeeldingenslider:"}}, s),
        3, 1);
    kolom->addWidget(Groep(QStringLiteral("Maximale afmetingen in pixels van afbeeldingen"), maten));

    // The resize works on the sizes as stored: what was typed here is
    // saved first, and nothing is resized when that failed.
    QPushButton* schalen =
        Knop(QStringLiteral("AfbeeldingenTerugSchalen"), QStringLiteral("Bestaande afbeeldingen terug schalen"));
    QObject::connect(schalen, &QPushButton::clicked, schalen, [this] {
      // Toepassen stands first in the condition, so the sizes are stored even when there is no
      // CentralModule to do the resize.
      if (Omgeving().Toepassen() && CentralModule)
        CentralModule->ResizeImages(false);
    });
    kolom->addWidget(schalen, 0, Qt::AlignLeft);

    // The index is the field's position in s. For example, s[11] is the first field of the
    // delivery and payment group, after eight article, two article group and one banner size, and
    // so belongs to AlgAfb_DelPay_Del. A wrong index still compiles and swaps two settings.
    Binden({
        {s[0], BR_ACCESSOR(Articles_AddingPicture_DimMini)},
        {s[1], BR_ACCESSOR(Articles_AddingPicture_DimSmall)},
        {s[2], BR_ACCESSOR(Articles_AddingPicture_DimBig)},
        {s[3], BR_ACCESSOR(Articles_AddingPicture_DimZoom)},
        {s[4], Nummer(tInstellingNr::AlgAfb_Art_Lightbox, 2000)},
        {s[5], Nummer(tInstellingNr::AlgAfb_Art_LightboxPreview, 60)},
        {s[6], Nummer(tInstellingNr::AlgAfb_Art_Option, 350)},
        {s[7], Nummer(tInstellingNr::AlgAfb_Art_Biblio, 150)},
        {s[8], Nummer(tInstellingNr::AlgAfb_ArtGr_Big, 2000)},
        {s[9], Nummer(tInstellingNr::AlgAfb_ArtGr_Mini, 600)},
        {s[10], Nummer(tInstellingNr::AlgAfb_Content_Banner, 2000)},
        {s[11], Nummer(tInstellingNr::AlgAfb_DelPay_Del, 50)},
        {s[12], Nummer(tInstellingNr::AlgAfb_DelPay_Pay, 50)},
        {s[13], Nummer(tInstellingNr::AlgAfb_Home_Highl, 2000)},
        {s[14], Nummer(tInstellingNr::AlgAfb_Home_Slider, 2000)},
    });
  }

  // Puts the switch for the second currency above its rates. The switch is bound like other
  // controls; the grid is filled by KoersenTonen and read by KoersenUitGrid.
  void PaginaOverzichten(QVBoxLayout* kolom) {
    CheckBox_TweedeValuta =
        Vinkje(QStringLiteral("AlgReport_RevenueBreakd_SecCur_Show"), QStringLiteral("Tweede valuta tonen"));

    Grid_Koersen = new QTableWidget(0, 2);
    Grid_Koersen->setObjectName(QStringLiteral("Grid_AlgReport_RevenueBreakd_SecCur_Rates"));
    Grid_Koersen->setHorizontalHeaderLabels({QStringLiteral("Datum"), QStringLiteral("Koers")});
    Grid_Koersen->horizontalHeader()->setStretchLastSection(true);
    Grid_Koersen->verticalHeader()->setVisible(false);
    Grid_Koersen->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, because the remove button takes away just the current row.
    Grid_Koersen->setSelectionMode(QAbstractItemView::SingleSelection);
    // setItemDelegate does not make the grid the owner of the delegate. Passing the grid as parent
    // does, so the delegate is deleted with it.
    Grid_Koersen->setItemDelegate(new TKoersDelegate(Grid_Koersen));
    Grid_Koersen->setMinimumHeight(160);
    QPushButton* nieuw = Knop(QStringLiteral("KoersNieuw"), QStringLiteral("Nieuw"));
    QPushButton* weg = Knop(QStringLiteral("KoersVerwijderen"), QStringLiteral("Verwijderen"));
    // Adds a row at the end without making items for its cells. A row that never gets a date is
    // dropped when the rates are written, so a click too many leaves nothing in the store.
    QObject::connect(nieuw, &QPushButton::clicked, Grid_Koersen, [this] {
      const int rij = Grid_Koersen->rowCount();
      Grid_Koersen->insertRow(rij);
      Grid_Koersen->setCurrentCell(rij, kKolomDatum);
    });
    QObject::connect(weg, &QPushButton::clicked, Grid_Koersen, [this] {
      // currentRow is -1 when no cell is current, for instance in an empty grid.
      if (Grid_Koersen->currentRow() >= 0)
        Grid_Koersen->removeRow(Grid_Koersen->currentRow());
    });
    auto* knoppen = new QHBoxLayout;
    knoppen->addWidget(nieuw);
    knoppen->addWidget(weg);
    knoppen->addStretch(1);
    // For example, with a rate of 1.0825 an amount of 100 in the base currency is 108.25 in the
    // second.
    auto* uitleg = new QLabel(QStringLiteral("Bedrag in basisvaluta × koers = bedrag in tweede valuta"));
    uitleg->setWordWrap(true);
    auto* koersen = new QVBoxLayout;
    koersen->addWidget(Grid_Koersen);
    koersen->addLayout(knoppen);
    koersen->addWidget(uitleg);
    GroupBox_Koersen = Groep(QStringLiteral("Koersen van tweede valuta"), koersen);
    GroupBox_Koersen->setObjectName(QStringLiteral("GroupBox_Koersen"));
    // Follows the user's clicks while the window is open; Laden sets the visibility at the start.
    QObject::connect(CheckBox_TweedeValuta, &QCheckBox::toggled, GroupBox_Koersen, &QWidget::setVisible);

    auto* omzet = new QVBoxLayout;
    omzet->addWidget(CheckBox_TweedeValuta);
    omzet->addWidget(GroupBox_Koersen);
    kolom->addWidget(Groep(QStringLiteral("Omzetuitsplitsing"), omzet));

    // The rates are absent here because they are a list in one text, which Laden and Opslaan
    // translate.
    Binden({{CheckBox_TweedeValuta, Nummer(tInstellingNr::AlgReport_RevenueBreakd_SecCur_Show, false)}});
  }

  void PaginaArtikelen(QVBoxLayout* kolom) {
    QCheckBox* korting = Vinkje(QStringLiteral("Data_Articles_StdReduction"),
                                QStringLiteral("Op nieuwe artikelen geldt standaard geen korting"));
    QCheckBox* formulieren = Vinkje(QStringLiteral("WShop_ArtCalcForms"), QStringLiteral("Berekeningsformulieren"));
    // The window asks this box (by its name) whether the document pages show
    // their composition groups.
    QCheckBox* samenstelling = Vinkje(QStringLiteral("EOrders_CompPartialDelivery"),
                                      QStringLiteral("Samenstelling van artikelen en/of deelleveringen"));
    QCheckBox* opties =
        Vinkje(QStringLiteral("Art_PictureOptionLists"), QStringLiteral("Afbeeldingen aan optielijsten toekennen"));
    for (QCheckBox* box : {korting, formulieren, samenstelling, opties})
      kolom->addWidget(box);
    // These four have no translation on this page: each box goes straight to the accessor of its
    // own setting.
    Binden({
        {korting, BR_ACCESSOR(Data_Articles_StdReduction)},
        {formulieren, BR_ACCESSOR(WShop_ArtCalcForms)},
        {samenstelling, BR_ACCESSOR(EOrders_CompPartialDelivery)},
        {opties, BR_ACCESSOR(Art_PictureOptionLists)},
    });
  }

  void PaginaLabels(QVBoxLayout* kolom) {
    QCheckBox* opschonen = Vinkje(QStringLiteral("Labels_Articles_List_CleanOnFormShow"),
                                  QStringLiteral("Lijst van artikellabels opschonen bij het openen van het venster"));
    kolom->addWidget(opschonen);
    Binden({{opschonen, BR_ACCESSOR(Labels_Articles_List_CleanOnFormShow)}});
  }

  // Replaces the contents of the grid by the list, in the order of the list.
  void KoersenTonen(const QList<rValutaKoers>& koersen) {
    // Removes the old rows with their items, so that a second Laden starts from an empty grid.
    Grid_Koersen->setRowCount(0);
    for (const rValutaKoers& koers : koersen) {
      const int rij = Grid_Koersen->rowCount();
      Grid_Koersen->insertRow(rij);
      auto* datum = new QTableWidgetItem;
      // The date is kept as a QDate under the edit role, the role the delegate and KoersenUitGrid
      // read. A formatted text would have to be parsed again.
      datum->setData(Qt::EditRole, koers.datum);
      auto* waarde = new QTableWidgetItem;
      waarde->setData(Qt::EditRole, koers.koers);
      // From here the table owns the item and deletes it with its row.
      Grid_Koersen->setItem(rij, kKolomDatum, datum);
      Grid_Koersen->setItem(rij, kKolomKoers, waarde);
    }
  }

  // Reads the rows from top to bottom, leaving the choice of what is stored to
  // ValutaKoersenSchrijven. Values are taken as typed variants, so nothing is rounded or parsed on
  // the way.
  QList<rValutaKoers> KoersenUitGrid() const {
    QList<rValutaKoers> koersen;
    for (int rij = 0; rij < Grid_Koersen->rowCount(); ++rij) {
      // Starts with no date and a rate of 1, which are the values that remain for cells never
      // filled in.
      rValutaKoers koers;
      // A cell of a new row has no item until something is put in it, so the pointer can be null.
      if (const QTableWidgetItem* datum = Grid_Koersen->item(rij, kKolomDatum))
        koers.datum = datum->data(Qt::EditRole).toDate();
      // A rate left empty is 1, as an unreadable one reads.
      if (const QTableWidgetItem* waarde = Grid_Koersen->item(rij, kKolomKoers);
          waarde && waarde->data(Qt::EditRole).isValid())
        koers.koers = waarde->data(Qt::EditRole).toDouble();
      // A row without a date goes into the list as well; it is ValutaKoersenSchrijven that leaves
      // it out.
      koersen << koers;
    }
    return koersen;
  }

  // These pointers are for use only: the widgets belong to the Qt objects they are placed in. The
  // page methods fill them during construction.
  QLineEdit* Edit_Office365 = nullptr;
  QGroupBox* GroupBox_VATCountriesEU = nullptr;
  QCheckBox* CheckBox_TweedeValuta = nullptr;
  QGroupBox* GroupBox_Koersen = nullptr;
  QTableWidget* Grid_Koersen = nullptr;
};

}  // namespace

// The class is local to this source file, so other code makes it here and works with it as a
// TInstellingenPagina. The environment is passed by reference.
std::unique_ptr<TInstellingenPagina> MaakInstellingenAlgemeen(TInstellingenOmgeving& omgeving) {
  return std::make_unique<TInstellingenAlgemeen>(omgeving);
}

}  // namespace brevanto
