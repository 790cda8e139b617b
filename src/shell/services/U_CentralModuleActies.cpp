// The central module's command list: making the commands, finding them by
// name, translating them, their enabling rules at idle moments, and the
// employee switch.
#include "shell/commands/U_ActionList.h"
#include "shell/services/U_CentralModule.h"
#include "shell/commands/U_CommandoZichtbaarheid.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/services/U_Notifications.h"
#include "shell/services/U_Reservekopie.h"
#include "shell/services/U_ResizeImages.h"

#include "catalogue/D_ArtikelSnelkoppelingAanmaken.h"
#include "data/administrations/D_BedrijfSelecteren.h"
#include "data/administrations/D_Inloggen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/settings/U_Instellingen.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/administrations/U_Modules.h"
#include "foundation/U_DataSetHelpers.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_System.h"
#include "platform/ui/U_Iconen.h"
#include "platform/ui/U_Ribbon.h"
#include "till/U_KassaSchermen.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace brevanto {

namespace {

// The commands that would open the articles, a new or another
// administration: a till-only employee, whose ribbon is disabled, cannot
// give them by their shortcut either.
bool VoorbijKassaRecht(const QString& naam) {
  return naam == QLatin1String("Action_Bewerken_Artikelen") || naam == QLatin1String("Action_Bestand_Nieuw") ||
         naam == QLatin1String("Action_Bestand_Openen");
}

int HuidigNummer(TDataSet* tabel) {
  if (!tabel || !tabel->Active() || (tabel->Bof() && tabel->Eof()))
    return -1;
  TField* nummer = tabel->FindField(QStringLiteral("Nummer"));
  return nummer && !nummer->IsNull() ? nummer->AsInteger() : -1;
}

}  // namespace

void TCentralModule::ActionListMainAanmaken() {
  ActionList_Main.reserve(kAantalActies);
  for (const rActieGegevens& gegevens : kActies) {
    const QString naam = QStringLiteral("Action_") + QString::fromLatin1(gegevens.naam);
    auto* actie = new QAction(this);
    actie->setObjectName(naam);
    actie->setProperty("Category", QString::fromLatin1(gegevens.categorie));
    actie->setProperty("BronCaption", QString::fromUtf8(gegevens.caption));
    actie->setProperty("BronHint", QString::fromUtf8(gegevens.hint));
    actie->setText(QString::fromUtf8(gegevens.caption));
    actie->setToolTip(QString::fromUtf8(gegevens.hint));
    actie->setIcon(ThemaIcoon(ActieIcoonNaam(naam)));
    if (const QString toets = ActieSneltoets(naam); !toets.isEmpty()) {
      actie->setShortcut(QKeySequence(toets, QKeySequence::PortableText));
      actie->setShortcutContext(Qt::WindowShortcut);
    }
    if (gegevens.zonderHandler) {
      actie->setEnabled(false);
    } else {
      connect(actie, &QAction::triggered, this, [this, actie] {
        if (VoorbijKassaRecht(actie->objectName()) && Hoofdscherm && !Hoofdscherm->RibbonIngeschakeld())
          return;
        ActionExecute(actie);
      });
    }
    ActionList_Main << actie;
    actiesOpNaam_.insert(naam.toLower(), actie);
  }
  // Hidden until they are needed: the one never, the other at the first
  // notification.
  Actie(QStringLiteral("Action_Inkoop_IngekochteGoederenBestellen"))->setVisible(false);
  Actie(QStringLiteral("Action_Messages_Meldingen"))->setVisible(MeldingenZichtbaar);
  InstellingenKoppelingen().CommandoZichtbaar = [this](const QString& naam, bool zichtbaar) {
    if (QAction* actie = Actie(naam))
      actie->setVisible(zichtbaar);
  };
}

QAction* TCentralModule::Actie(const QString& naam) const {
  return actiesOpNaam_.value(naam.toLower());
}

void TCentralModule::ActiesVertalen() {
  for (QAction* actie : ActionList_Main) {
    actie->setText(WoordSnelVertalen(actie->property("BronCaption").toString()));
    actie->setToolTip(WoordSnelVertalen(actie->property("BronHint").toString()));
  }
}

void TCentralModule::ModuleEnRechtenZetten() {
  ZichtbaarheidToepassen(ZichtbaarheidInvoerLezen(), [this](const QString& naam, bool zichtbaar) {
    if (QAction* actie = Actie(naam))
      actie->setVisible(zichtbaar);
  });
  // An administration opened (or its settings changed): the last receipt
  // is that of this administration only.
  BonCommandosBijwerken();
}

void TCentralModule::ActiesBijwerken() {
  bool gelezen = false;
  rCommandoStaat staat;
  for (const QString& naam : CommandosMetRegel()) {
    QAction* actie = Actie(naam);
    if (!actie)
      continue;
    // Only commands that a visible control shows are brought up to date.
    bool getoond = false;
    for (QObject* o : actie->associatedObjects()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (w && !w->isWindow() && w->isVisible()) {
        getoond = true;
        break;
      }
    }
    if (!getoond)
      for (QWidget* w : KnoppenVan(actie))
        if (w->isVisible()) {
          getoond = true;
          break;
        }
    if (!getoond)
      continue;
    if (!gelezen) {
      staat = CommandoStaatLezen();
      gelezen = true;
    }
    try {
      const tRegel regel = CommandoRegel(naam, staat);
      if (regel != tRegel::rGeen && actie->isEnabled() != (regel == tRegel::rAan))
        actie->setEnabled(regel == tRegel::rAan);
    } catch (...) {
      // A table that cannot answer leaves the command as it was.
    }
  }
}

void TCentralModule::Action_Kassa_AndereMedewerkerExecute() {
  QAction* actie = Actie(QStringLiteral("Action_Kassa_AndereMedewerker"));
  actie->setEnabled(false);
  try {
    EmployeeLogin(false, -1);
  } catch (...) {
    actie->setEnabled(true);
    throw;
  }
  actie->setEnabled(true);
}

namespace {

// Everything a login sets, as it stands before an employee switch.
struct rAangemeld {
  int nummer = -1;
  QString naam;
  int kassa = 0;
  QString kassaOmschrijving;
  TbrModulesEnRechten rechten;
  bool ingelogd = false;
  bool adminGeopend = false;
};

rAangemeld Aangemeld() {
  rAangemeld a;
  a.nummer = LoggedInEmployeeNumber;
  a.naam = LoggedInEmployeeName;
  a.kassa = HuidigeKassanummer;
  a.kassaOmschrijving = HuidigeKassaOmschrijving;
  a.rechten = brModulesEnRechten();
  a.ingelogd = Ingelogd;
  a.adminGeopend = DataMod_Ord && DataMod_Ord->AdminGeopend;
  return a;
}

void AangemeldHerstellen(const rAangemeld& a) {
  LoggedInEmployeeNumber = a.nummer;
  LoggedInEmployeeName = a.naam;
  HuidigeKassanummer = a.kassa;
  HuidigeKassaOmschrijving = a.kassaOmschrijving;
  brModulesEnRechten() = a.rechten;
  Ingelogd = a.ingelogd;
  if (DataMod_Ord)
    DataMod_Ord->AdminGeopend = a.adminGeopend;
  if (Hoofdscherm)
    Hoofdscherm->InlognaamInStatusbalk(a.naam);
  if (CentralModule) {
    try {
      CentralModule->ModuleEnRechtenZetten();
    } catch (...) {
      // Commands follow their rules again at the next refresh.
    }
  }
}

}  // namespace

void TCentralModule::EmployeeLogin(bool /*cTryAutoLogin*/, int cEmpNrForAutoLogin) {
  // 1. The cashier who leaves the touch till, when the sale is parked for
  // him.
  const bool parkeren = Hoofdscherm && Hoofdscherm->ActievePagina() == QLatin1String("TabSheet_Kassa2") &&
                        InstellingNrOphalen(tInstellingNr::POS_Queue_AutoInQueueWhenOtherCashier, QString(), false);
  const int oudeNummer = parkeren ? LoggedInEmployeeNumber : -1;
  const QString oudeNaam = parkeren ? LoggedInEmployeeName : QString();
  const auto parkerenAlsNodig = [&] {
    if (parkeren)
      Kassa2_ZetInWachtrij(zikwUserCurrentInOldOut, oudeNummer, oudeNaam);
  };

  try {
    // 2. A scanned employee number logs that employee in when it is known.
    QString inlognaam;
    if (cEmpNrForAutoLogin != -1)
      inlognaam = LookupFieldValue(QStringLiteral("Werknemers"), QStringLiteral("Inlognaam"), QStringLiteral("Nummer"),
                                   QString::number(cEmpNrForAutoLogin), false);
    const bool automatisch = !inlognaam.isEmpty();
    // 3, 4.
    BackstageMenuSluiten();
    const int klant = DataMod_Ord ? HuidigNummer(DataMod_Ord->Klanten_Table) : -1;
    const int verkoop = DataMod_Ord ? HuidigNummer(DataMod_Ord->Verkoophandelingen_Table) : -1;
    // 10. Back on the sale of the customer, or on the customer when there
    // was no sale.
    const auto terugNaarVerkoop = [klant, verkoop] {
      if (!DataMod_Ord || klant == -1)
        return;
      if (verkoop == -1)
        DataMod_Ord->Klant_Vinden(klant);
      else
        DataMod_Ord->Verkoophandeling_Vinden(klant, verkoop);
    };
    // 5. While the switch runs the window stays where it is and the login
    // cannot be cancelled.
    if (Hoofdscherm)
      Hoofdscherm->WerknemerWisselActief = true;
    WerknemerWisselBezig = true;
    // Who works now, with everything that follows from it: a switch that
    // does not end with the new employee logged in and the administration
    // open again leaves this one at work, never half of each.
    const rAangemeld voor = Aangemeld();
    bool losgemaakt = false;
    const auto opruimen = [&] {
      if (BedrijfSelecterenDialoog)
        FreeAndNilSafe(BedrijfSelecterenDialoog);
      if (losgemaakt)
        Kassa2_KnoppenGridsKoppelen();
      if (Hoofdscherm)
        Hoofdscherm->WerknemerWisselActief = false;
      WerknemerWisselBezig = false;
      AangemeldHerstellen(voor);
      try {
        terugNaarVerkoop();
      } catch (...) {
        // The failure that undoes the switch is the one to report.
      }
    };
    try {
      // 6, 7. The same administration, logged in again: tables, the
      // opening's temporary folder and the connection stay.
      Kassa2_KnoppenGridsLosmaken();
      losgemaakt = true;
      CreateDialogForm(BedrijfSelecterenDialoog, /*freeAfter=*/true, /*ownedByApplication=*/true);
      const bool geopend =
          TBedrijfSelecterenDialoog::OpenAdmin(AdminFolder, false, true, false, automatisch, inlognaam);
      FreeAndNilSafe(BedrijfSelecterenDialoog);
      if (!geopend) {
        // Told already where it failed (the connection, the login).
        opruimen();
        parkerenAlsNodig();
        return;
      }
      // 8.
      Kassa2_KnoppenGridsKoppelen();
      losgemaakt = false;
    } catch (...) {
      opruimen();
      throw;
    }
    // 9, 10.
    if (Hoofdscherm)
      Hoofdscherm->WerknemerWisselActief = false;
    WerknemerWisselBezig = false;
    terugNaarVerkoop();
    // 11.
    if (Hoofdscherm && Hoofdscherm->ActievePagina() == QLatin1String("TabSheet_DagOverzicht3"))
      Hoofdscherm->DagOverzichtVullen();
  } catch (...) {
    parkerenAlsNodig();
    throw;
  }
  // 12.
  parkerenAlsNodig();
}

}  // namespace brevanto
