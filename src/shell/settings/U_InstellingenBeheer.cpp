// The settings window's page of maintenance: logs, the settings exports and
// the two switches of this workstation, client/server and kiosk mode.
#include "shell/settings/U_InstellingenBeheer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/settings/U_InstellingSleutels.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NumbersAndDates.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "shell/settings/U_InstellingenPagina.h"
#include "till/U_KioskModus.h"

namespace brevanto {

namespace {
// The key name comes from the shared key table, so ClientServerModusLezen and
// ClientServerModusOpslaan cannot drift apart and use different ini keys.
QString ClientServerSleutel() {
  return QString::fromLatin1(LokaleSleutelInfo(tLokaleSleutel::BRS_m30_c).tekst);
}
}  // namespace

// Goes to the workstation's local settings directly, not through an accessor or a numbered key,
// which is why the page handles this box itself and leaves it out of its Binden table.
bool ClientServerModusLezen() {
  return StrToBoolean(LokaleInstellingOphalen(ClientServerSleutel()), false);
}

bool ClientServerModusOpslaan(bool aan, QString* fout) {
  return LokaleInstellingOpslaan(ClientServerSleutel(), BooleanToStr(aan), fout);
}

namespace {

// Makes a button without a parent; the layout it is added to gives it one. The object name is
// "Button_" plus naam, so Knop("InstellingenExporteren", ...) is found as
// "Button_InstellingenExporteren". Default and auto-default are off so that Enter pressed
// elsewhere in a dialog does not start an export.
QPushButton* Knop(const QString& naam, const QString& tekst) {
  auto* knop = new QPushButton(tekst);
  knop->setObjectName(QStringLiteral("Button_") + naam);
  knop->setAutoDefault(false);
  knop->setDefault(false);
  return knop;
}

// An export writes a file the user chooses; a failure to write it is told
// here instead of ending in the event loop.
void Exporteren(void (*exporteren)()) {
  try {
    exporteren();
  } catch (...) {
    // std::current_exception() only holds the exception while this handler runs, so the call has
    // to stay inside the catch block.
    ApplicationException(std::current_exception());
  }
}

// The logs and the PSP list are plain settings and travel through the table given to Binden. The
// client/server box and the kiosk box live elsewhere: Laden fills both, NaOpslaan writes the
// first, and the second takes effect in its click handler.
class TInstellingenBeheer : public TInstellingenPagina {
 public:
  explicit TInstellingenBeheer(TInstellingenOmgeving& omgeving) : TInstellingenPagina(omgeving) {
    QVBoxLayout* kolom = NieuwePagina(700);

    struct rLog {
      const char* naam;
      const char* tekst;
    };
    // The order matters: the boxes are appended to logs in this order and Binden below picks them
    // by index, so logs[3] must stay Managing_Logfile_POSHandeling. A row inserted in the middle
    // needs the same shift there. The name becomes the object name behind "CheckBox_".
    static constexpr rLog kLogs[] = {
        {"Managing_Logfile_General", "Algemeen (log-general)"},
        {"Managing_Logfile_AutoActions", "Automatische acties (log-autoactions)"},
        {"Managing_Logfile_WeborderProcessing", "Verwerking van online bestellingen (log-weborderprocessing)"},
        {"Managing_Logfile_POSHandeling", "Kassa-afhandelingen (log-poshandeling)"},
        {"Managing_Logfile_StatusSwitchSales", "Status-verandering bij verkopen (log-statusswitchsales)"},
        {"Managing_Logfile_NotProcessedOnlineOrder",
         "Niet verwerkte online bestellingen (log-notprocessesonlineorder)"},
        {"Managing_Logfile_ListOfPrinters", "Lijst van beschikbare printers (log-listofprinters)"},
    };
    QList<QCheckBox*> logs;
    auto* logKolom = new QVBoxLayout;
    for (const rLog& log : kLogs) {
      auto* box = new QCheckBox(QString::fromUtf8(log.tekst));
      box->setObjectName(QStringLiteral("CheckBox_") + QString::fromLatin1(log.naam));
      logKolom->addWidget(box);
      logs << box;
    }
    auto* brevantoLogs = new QGroupBox(QStringLiteral("Log-bestanden - Brevanto"));
    brevantoLogs->setLayout(logKolom);
    kolom->addWidget(brevantoLogs);

    auto* psp = new QComboBox;
    psp->setObjectName(QStringLiteral("Combo_Manag_Log_PSP"));
    // The position in this list is what gets stored, 0 for "Alleen fouten" up to 4 for "Alle
    // communicatie". Reordering or inserting items would change the meaning of values already
    // saved; a new choice can only be added at the end.
    psp->addItems({QStringLiteral("Alleen fouten"), QStringLiteral("Fouten & waarschuwingen"),
                   QStringLiteral("Fouten, waarschuwingen & notificaties"),
                   QStringLiteral("Fouten, waarschuwingen, notificaties & succesberichten"),
                   QStringLiteral("Alle communicatie")});
    auto* pspForm = new QFormLayout;
    pspForm->addRow(QStringLiteral("Betaalproviders:"), psp);
    auto* shopLogs = new QGroupBox(QStringLiteral("Log-bestanden - Tarvelle"));
    shopLogs->setLayout(pspForm);
    kolom->addWidget(shopLogs);

    QPushButton* exporteren = Knop(QStringLiteral("InstellingenExporteren"), QStringLiteral("Instellingen exporteren"));
    QPushButton* uitgebreid = Knop(QStringLiteral("InstellingenUitgebreidExporteren"),
                                   QStringLiteral("Instellingen exporteren - Uitgebreid"));
    // The button is also the context object of the connection, so the handler disappears together
    // with the button.
    QObject::connect(exporteren, &QPushButton::clicked, exporteren, [] { Exporteren(&InstellingenExporteren); });
    QObject::connect(uitgebreid, &QPushButton::clicked, uitgebreid,
                     [] { Exporteren(&InstellingenUitgebreidExporteren); });
    auto* exportRij = new QHBoxLayout;
    exportRij->addWidget(exporteren);
    exportRij->addWidget(uitgebreid);
    exportRij->addStretch(1);
    kolom->addLayout(exportRij);

    CheckBox_ClientServer = new QCheckBox(QStringLiteral("Client/server modus"));
    CheckBox_ClientServer->setObjectName(QStringLiteral("CheckBox_BRS_m30_c"));
    auto* waarschuwing = new QLabel(QStringLiteral(
        "Het in gebruik nemen van Brevanto in een Client/Server omgeving vergt diepgaande technische kennis. Neem "
        "altijd vooraf contact op met onze servicedesk. Een foutief ingerichte Client/Server omgeving kan verlies "
        "van data tot gevolg hebben."));
    waarschuwing->setObjectName(QStringLiteral("Label_ClientServerWaarschuwing"));
    waarschuwing->setWordWrap(true);
    auto* csKolom = new QVBoxLayout;
    csKolom->addWidget(waarschuwing);
    csKolom->addWidget(CheckBox_ClientServer);
    auto* clientServer = new QGroupBox(QStringLiteral("Client/Server"));
    clientServer->setLayout(csKolom);
    kolom->addWidget(clientServer);
    // Only the user's own tick asks; the box is written at every save.
    QObject::connect(CheckBox_ClientServer, &QCheckBox::clicked, CheckBox_ClientServer, [this](bool aan) {
      // Switching off needs no confirmation, and neither does a change made while the window
      // loads.
      if (Omgeving().Loading() || !aan)
        return;
      // Any answer but Yes, closing the dialog included, takes the tick away again. setChecked
      // does not emit clicked, so this does not ask a second time. A Yes only leaves the tick in
      // place; the ini is written later, in NaOpslaan.
      if (ShowMessageDialog(Omgeving().Caption(), 30786, QString(), QString(), kMsgJaNee, 30787) != kMrYes)
        CheckBox_ClientServer->setChecked(false);
    });

    // Kiosk mode is switched at the click, not by accepting the window.
    CheckBox_Kiosk = new QCheckBox(QStringLiteral("Kioskmodus actief voor huidige Windows user op dit systeem"));
    CheckBox_Kiosk->setObjectName(QStringLiteral("CheckBox_KioskMode"));
    kolom->addWidget(CheckBox_Kiosk);
    QObject::connect(CheckBox_Kiosk, &QCheckBox::clicked, CheckBox_Kiosk, [this](bool aan) {
      if (Omgeving().Loading())
        return;
      // The box follows the state SetKioskMode returns, not the click. If the user ticks it and
      // the call returns false, nu differs from the box and the tick is removed. That correction
      // emits no clicked signal and so does not switch again.
      const bool nu = SetKioskMode(aan);
      if (nu != CheckBox_Kiosk->isChecked())
        CheckBox_Kiosk->setChecked(nu);
    });

    // The log boxes use the store's named accessors. The PSP list uses a numbered key, and its
    // default 0 is an int, so the list is read and written as an item index; a text default would
    // make the binding look for the stored value among the item texts.
    Binden({
        {logs[0], BR_ACCESSOR(Managing_Logfile_General)},
        {logs[1], BR_ACCESSOR(Managing_Logfile_AutoActions)},
        {logs[2], BR_ACCESSOR(Managing_Logfile_WeborderProcessing)},
        {logs[3], BR_ACCESSOR(Managing_Logfile_POSHandeling)},
        {logs[4], BR_ACCESSOR(Managing_Logfile_StatusSwitchSales)},
        {logs[5], BR_ACCESSOR(Managing_Logfile_NotProcessedOnlineOrder)},
        {logs[6], BR_ACCESSOR(Managing_Logfile_ListOfPrinters)},
        {psp, Nummer(tInstellingNr::Manag_Log_PSP, 0)},
    });
  }

  // Runs the base step first, then fills the two boxes that are not in the Binden table.
  // setChecked emits toggled but not clicked, so loading neither shows the client/server question
  // nor switches kiosk mode.
  void Laden() override {
    TInstellingenPagina::Laden();
    CheckBox_ClientServer->setChecked(ClientServerModusLezen());
    CheckBox_Kiosk->setChecked(IsKioskMode());
  }

  // Writes the client/server state at each call, changed or not. A failure is shown as a warning
  // with the reason from fout and goes no further, since the method returns nothing. Kiosk mode is
  // absent here because its click handler has already applied it.
  void NaOpslaan() override {
    QString fout;
    if (!ClientServerModusOpslaan(CheckBox_ClientServer->isChecked(), &fout))
      ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1, fout);
  }

 private:
  // Kept as members because Laden, NaOpslaan and the click handlers need them after the
  // constructor; both are set there, before any of those can run.
  QCheckBox* CheckBox_ClientServer = nullptr;
  QCheckBox* CheckBox_Kiosk = nullptr;
};

}  // namespace

// The page class is local to this source file, so this function is the way for the rest of the
// program to create the page, and callers see only the base type.
std::unique_ptr<TInstellingenPagina> MaakInstellingenBeheer(TInstellingenOmgeving& omgeving) {
  return std::make_unique<TInstellingenBeheer>(omgeving);
}

}  // namespace brevanto
