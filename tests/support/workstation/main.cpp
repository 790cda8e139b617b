// brevanto-test-workstation ADMINFOLDER
// brevanto-test-workstation --database ENGINE FILE-OR-DATABASE HOST PORT USER PASSWORD [ADMINFOLDER]
//
// The second form opens only the connection of the data module (no tables,
// no administration folder), for the stock commands below: many such
// workstations can book stock on one database at the same time, also on
// the embedded engine. With ADMINFOLDER the settings it reads are those of
// that administration (its protected values readable).
//
// A second workstation for tests: opens the administration the way the
// program does (this workstation's mode, its connection, its tables) and then
// answers commands on its standard input, one per line:
//   post NAME   appends a customer with that company name through Klanten_Table
//   find NAME   re-reads Klanten_Table and answers "found" or "missing"
//   edit NAME   puts that customer in edit: "editing PLAATS" or "error CODE"
//   set VALUE   sets the Plaats of the customer in edit: "set"
//   save        posts it: "saved" or "error CODE"
//   cancel      cancels the edit: "cancelled"
//   stock ARTS N SEED FILE
//               N stock changes through the stock module on the articles
//               ARTS (comma-separated): receipts, order lines, deliveries
//               over the dated rows, returns, picked by SEED; before each it
//               appends "pending K ART KIND PLANNED DONE" to FILE, after its
//               commit "done K": "finished"
//   hold ART    puts that article in edit: "holding" or "error CODE"
//   release     cancels that edit: "released"
//   holdedit ART  puts that article in edit through the article table also
//               in the second form: "holding" or "error CODE"
//   holdsave TEXT  gives the held article that description and posts it:
//               "saved" or "error CODE"
//   crash POINT K  ends the process at once (SIGKILL) at the K-th pass of
//               the stock module's point POINT: "armed"
//   drain       works the stock queue until nothing is applied: "drained N"
//   tables FOLDER  (second form) opens the data module's tables on the
//               database, with FOLDER as the administration folder: "ready"
//               or "failed"
//   checkouts N ARTS FILE
//               N till sales checked out in cash through the checkout, as
//               till of its own (see U_WerkplekAfrekenen.h)
//   till N      this workstation is till N: "till N"
//   newsale     asks the till for a new sale (NieuweVerkoophandeling for the
//               till channel): "new NR" when one was inserted, "reused NR"
//               when its empty sale is current again, held in edit
//   salepost    posts the current sale: "saleposted" or "error CODE"
//   pause POINT MS  waits MS milliseconds at the coupon point POINT: "armed"
//   coupon SALE CODE  applies the coupon to that sale through the data
//               module: "applied", or "refused N" with the message shown
//   couponpause MS  waits MS milliseconds after a new coupon's code was
//               counted, under the code's lock: "armed"
//   newcoupon CODE  inserts a coupon with that code through
//               Kortingsbonnen_Table and stores it as the coupon dialog
//               does: "stored", or "taken" (the coupon cancelled)
//   apicredentials
//               re-reads the settings, as a workstation that has just
//               opened, then reads the shop API's id and secret (drawn when
//               empty):
//               "credentials ID SIGNATURE", the signature over "probe"
//   freefields N  appends N article free fields through
//               Artfreefieldsdef_Table, each posted on its own:
//               "freefields N" or "error CODE"
//   relations N [FILE]
//               N times, one after the other: a customer through
//               Klanten_Table, a supplier through Leveranciers_Table and a
//               contact moment of that customer through
//               ContactMomentToevoegen (every other one with FILE as its
//               attachment when given): "relations N", or "error TEXT" at
//               the first that failed
//   invoice KIND SALES FILE
//               carries out each sale of SALES (comma-separated) in turn
//               as an invoice (KIND 6), till receipt (9) or till invoice
//               (10) through FactuurBoeken, with a list of all its lines as
//               they stand: the delivered quantities when some line has
//               one, else everything, invoiced before delivery; after each
//               invoice the last number is stored. Before each sale it
//               appends "pending SALE" to FILE, after it "done SALE NUMBER
//               KEY" or "refused SALE CODE LINE": "invoiced N refused M"
//   carryout KIND SALES FILE
//               the same through the carry-out run itself: each sale made
//               current in the data module and carried out by
//               VerkoopdocumentCreeren (printing off, the document merged
//               and archived), which builds its own list and proposes and
//               stores the number; the same lines in FILE and the same
//               answer
//   invoicepoint POINT K ACTION
//               at the K-th pass of FactuurBoeken's point POINT: "kill"
//               ends the process at once (SIGKILL), "pause:MS" waits MS
//               milliseconds: "armed"
//   holdsale NR puts that sale in edit through Verkoophandelingen_Table:
//               "holding" or "error CODE"
//   releasesale cancels that edit: "released"
//   holdgroup NR  puts that article group in edit through
//               ArtikelgroepenNG_Table, as the groups editor does:
//               "holding" or "error CODE"
//   releasegroup cancels that edit: "released"
//   merge SOURCES TARGET [POINT]
//               merges the customers SOURCES (comma-separated) into TARGET;
//               with POINT the process ends at once (SIGKILL) at that point
//               of the first source's merge: "merged N" (the sources merged)
//               or "failed CODE N"
//   determine ACCOUNT [POINT MS FILE]
//               determines the customer of a web buyer with that account
//               name (always the same company, address and contact for one
//               account name) through KlantToevoegenUpdaten under automatic
//               determination; with POINT it writes "at POINT" to FILE when
//               the determination reaches that point and waits MS
//               milliseconds there: "determined NR" (the customer) or
//               "error TEXT"
//   receiptsinvoice CUSTOMER FROM TO [MS]
//               see U_WerkplekKassabonnen.h
//   dayreport TILL EMPLOYEE DATE [MS]
//               see U_WerkplekDagverslag.h
//   quit
// It answers "ready" once the tables are open, or "failed" and ends with 1.
// Nobody sits at it: a message it would show goes to its error output and is
// answered as closed, so that a refused opening ends instead of waiting.
#include "catalogue/U_Kortingsbonnen.h"
#include "data/administrations/U_ExclusieveToegang.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "platform/ui/U_Presenter.h"
#include "relations/U_DataMod_Print.h"
#include "relations/U_KlantenSamenvoegen.h"
#include "sales/U_Factureren.h"
#include "sales/U_KlantBepaling.h"
#include "sales/U_VerkoopUitvoeren.h"
#include "support/workstation/U_WerkplekDagverslag.h"
#include "support/workstation/U_WerkplekKassabonnen.h"
#include "sales/discounts/U_Kortingen.h"
#include "sales/stock/U_DataMod_Mut.h"
#include "shell/services/U_CentralModule.h"
#include "support/workstation/U_WerkplekAfrekenen.h"
#include "support/workstation/U_WerkplekKoper.h"
#include "weborders/U_API.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <memory>

#include <cstdio>
#include <iostream>
#include <string>

using namespace brevanto;

namespace {

// The number of the message shown last (as its footer gives it).
QString laatsteBericht;

class TOnbemand : public TPresenter {
 public:
  rMessageDialogAnswer ShowMessageDialog(const rMessageDialogRequest& request) override {
    const QRegularExpressionMatch nummer =
        QRegularExpression(QStringLiteral("\\b\\d{5}\\b"))
            .match(request.footer + QLatin1Char(' ') + request.instruction + QLatin1Char(' ') + request.content);
    laatsteBericht = nummer.hasMatch() ? nummer.captured() : request.footer;
    std::fprintf(stderr, "message: %s %s %s\n", qPrintable(request.instruction), qPrintable(request.content),
                 qPrintable(request.footer));
    return {};
  }
  void PlaySound(tSystemSound) override {}
  int ShowModalForm(QDialog&) override { return QDialog::Rejected; }
  rFileDialogAnswer ShowFileDialog(const rFileDialogRequest&) override { return {}; }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InstallPresenter(std::make_unique<TOnbemand>());
  if (argc < 2)
    return 2;
  TCentralModule central;
  TDataMod_Ord dm;
  TDataMod_Mut mut;
  // Made by the first carry-out, as the program makes it before printing.
  std::unique_ptr<TDataMod_Print> print;
  const bool alleenDatabase = QByteArray(argv[1]) == "--database";
  std::unique_ptr<TDbConnection> houder;
  if (alleenDatabase) {
    if (argc < 8)
      return 2;
    TDbConnectionParams p;
    p.engine = QByteArray(argv[2]) == "pg" ? dePostgreSQL : deSQLite;
    (p.engine == dePostgreSQL ? p.database : p.file) = QString::fromLocal8Bit(argv[3]);
    p.host = QString::fromLocal8Bit(argv[4]);
    p.port = QByteArray(argv[5]).toInt();
    p.user = QString::fromLocal8Bit(argv[6]);
    p.password = QString::fromLocal8Bit(argv[7]);
    if (argc >= 9)
      central.SetAdminFolder(QString::fromLocal8Bit(argv[8]));
    try {
      dm.EDBDatabase.SetParams(p);
      dm.EDBDatabase.Open();
    } catch (const std::exception& e) {
      std::printf("failed %s\n", e.what());
      std::fflush(stdout);
      return 1;
    }
  } else {
    central.SetAdminFolder(QString::fromLocal8Bit(argv[1]));
  }
  if (!alleenDatabase &&
      (!central.ConnectToDatabase() || !dm.BestandenOpenen(false, false) || !dm.Klanten_Table->Active())) {
    std::printf("failed\n");
    std::fflush(stdout);
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  std::string line;
  while (std::getline(std::cin, line)) {
    const QString command = QString::fromStdString(line).trimmed();
    const QString name = command.section(QLatin1Char(' '), 1);
    if (command.startsWith(QLatin1String("post "))) {
      dm.Klanten_Table->Append();
      dm.Klanten_Table->FieldByName(QStringLiteral("Bedrijfsnaam")).SetAsString(name);
      dm.Klanten_Table->Post();
      std::printf("posted\n");
    } else if (command.startsWith(QLatin1String("find "))) {
      dm.Klanten_Table->Refresh();
      std::printf(dm.Klanten_Table->Locate(QStringLiteral("Bedrijfsnaam"), {name}) ? "found\n" : "missing\n");
    } else if (command.startsWith(QLatin1String("edit "))) {
      TMBTable& t = *dm.Klanten_Table;
      try {
        if (!t.Locate(QStringLiteral("Bedrijfsnaam"), {name})) {
          std::printf("missing\n");
        } else {
          t.Edit();
          std::printf("editing %s\n", qPrintable(t.FieldByName(QStringLiteral("Plaats")).AsString()));
        }
      } catch (const EDatabaseError& e) {
        std::printf("error %d\n", e.ErrorCode());
      }
    } else if (command.startsWith(QLatin1String("set "))) {
      dm.Klanten_Table->FieldByName(QStringLiteral("Plaats")).SetAsString(name);
      std::printf("set\n");
    } else if (command == QLatin1String("save")) {
      try {
        dm.Klanten_Table->Post();
        std::printf("saved\n");
      } catch (const EDatabaseError& e) {
        std::printf("error %d\n", e.ErrorCode());
      }
    } else if (command == QLatin1String("cancel")) {
      dm.Klanten_Table->Cancel();
      std::printf("cancelled\n");
    } else if (command.startsWith(QLatin1String("stock "))) {
      const QStringList delen = command.split(QLatin1Char(' '));
      QList<int> artikelen;
      for (const QString& a : delen.value(1).split(QLatin1Char(',')))
        artikelen << a.toInt();
      const int n = delen.value(2).toInt();
      QRandomGenerator kans(delen.value(3).toUInt());
      QFile voortgang(delen.value(4));
      voortgang.open(QIODevice::Append | QIODevice::Unbuffered);
      try {
        for (int k = 0; k < n; ++k) {
          const int art = artikelen[static_cast<int>(kans.bounded(static_cast<int>(artikelen.size())))];
          const int soort = static_cast<int>(kans.bounded(4));
          const Currency aantal = Currency::FromInteger(1 + kans.bounded(3));
          // 0 an order line, 1 a delivery of it, 2 a receipt, 3 a return.
          Currency gepland;
          Currency gedaan;
          if (soort == 0) {
            gepland = aantal;
          } else if (soort == 1) {
            gepland = -aantal;
            gedaan = aantal;
          } else if (soort == 3) {
            gedaan = -aantal;
          } else {
            gedaan = aantal;
          }
          voortgang.write(
              QStringLiteral("pending %1 %2 %3 %4 %5\n")
                  .arg(k)
                  .arg(art)
                  .arg(soort == 2 ? QStringLiteral("in") : QStringLiteral("out"), gepland.ToText(), gedaan.ToText())
                  .toUtf8());
          if (soort == 2)
            mut.Mutatie_WijzigingInkoopAantal(art, vovVerhoging, {}, gedaan, nullptr, -1, {}, false);
          else
            mut.Mutatie_WijzigingVerkoopAantal(art, vovVerhoging, gepland, gedaan, nullptr, -1, {}, false, false);
          voortgang.write(QStringLiteral("done %1\n").arg(k).toUtf8());
          QCoreApplication::processEvents();
        }
        std::printf("finished\n");
      } catch (const std::exception& e) {
        std::printf("error %s\n", e.what());
      }
    } else if (command.startsWith(QLatin1String("hold ")) && alleenDatabase) {
      // Another session holds the article's row as an edit elsewhere does.
      try {
        houder = dm.EDBDatabase.Connection().Clone();
        houder->StartTransaction();
        houder->Execute(QStringLiteral("SELECT Nummer FROM Artikels WHERE Nummer = ?") + houder->LockRowsNowaitClause(),
                        {name.toInt()});
        std::printf("holding\n");
      } catch (const EDatabaseError& e) {
        std::printf("error %d\n", e.ErrorCode());
      }
    } else if (command == QLatin1String("release") && alleenDatabase) {
      if (houder)
        houder->Rollback();
      houder.reset();
      std::printf("released\n");
    } else if (command.startsWith(QLatin1String("hold ")) || command.startsWith(QLatin1String("holdedit ")) ||
               command.startsWith(QLatin1String("holdsale ")) || command.startsWith(QLatin1String("holdgroup "))) {
      // An article, a sale or a group held in edit as a user at this
      // workstation would.
      const bool groep = command.startsWith(QLatin1String("holdgroup "));
      TMBTable& t = command.startsWith(QLatin1String("holdsale ")) ? *dm.Verkoophandelingen_Table
                    : groep                                        ? *dm.ArtikelgroepenNG_Table
                                                                   : *dm.Artikels_Table;
      try {
        if (!t.Active())
          t.Open();
        t.Refresh();
        if (!t.Locate(groep ? QStringLiteral("Artikelgroepnr") : QStringLiteral("Nummer"), {name.toInt()})) {
          std::printf("missing\n");
        } else {
          t.Edit();
          std::printf("holding\n");
        }
      } catch (const EDatabaseError& e) {
        std::printf("error %d\n", e.ErrorCode());
      }
    } else if (command.startsWith(QLatin1String("holdsave "))) {
      try {
        dm.Artikels_Table->FieldByName(QStringLiteral("Omschrijving")).SetAsString(command.mid(9));
        dm.Artikels_Table->Post();
        std::printf("saved\n");
      } catch (const EDatabaseError& e) {
        std::printf("error %d\n", e.ErrorCode());
      }
    } else if (command == QLatin1String("release") || command == QLatin1String("releasesale") ||
               command == QLatin1String("releasegroup")) {
      (command == QLatin1String("release")       ? dm.Artikels_Table
       : command == QLatin1String("releasesale") ? dm.Verkoophandelingen_Table
                                                 : dm.ArtikelgroepenNG_Table)
          ->Cancel();
      QCoreApplication::processEvents();
      std::printf("released\n");
    } else if (command.startsWith(QLatin1String("crash "))) {
      const QByteArray punt = command.section(QLatin1Char(' '), 1, 1).toUtf8();
      auto teller = std::make_shared<int>(command.section(QLatin1Char(' '), 2, 2).toInt());
      TDataMod_Mut::SetTestHook([punt, teller](const char* hier) {
        if (punt == hier && --*teller <= 0)
          std::raise(SIGKILL);
      });
      std::printf("armed\n");
    } else if (command == QLatin1String("drain")) {
      int totaal = 0;
      for (int n = mut.VoorraadQueueVerwerken(); n > 0; n = mut.VoorraadQueueVerwerken())
        totaal += n;
      std::printf("drained %d\n", totaal);
    } else if (command.startsWith(QLatin1String("pause "))) {
      const QByteArray punt = command.section(QLatin1Char(' '), 1, 1).toUtf8();
      const int ms = command.section(QLatin1Char(' '), 2, 2).toInt();
      Kortingsbon_SetTestHook([punt, ms](const char* hier) {
        if (punt == hier)
          QThread::msleep(static_cast<unsigned long>(ms));
      });
      std::printf("armed\n");
    } else if (command.startsWith(QLatin1String("coupon "))) {
      try {
        // The sale is current with its customer current, as the till has it.
        const int verkoop = command.section(QLatin1Char(' '), 1, 1).toInt();
        const TDbValue klant =
            dm.EDBDatabase.Connection()
                .Execute(QStringLiteral("SELECT Klantnr FROM Verkoophandelingen WHERE Nummer = ?"), {verkoop})
                .Scalar();
        for (TMBTable* t : {dm.Klanten_Table, dm.Verkoophandelingen_Table, dm.Verkoop_Table})
          if (!t->Active())
            t->Open();
        if (!dm.Klanten_Table->Locate(QStringLiteral("Nummer"), {klant}) ||
            !dm.Verkoophandelingen_Table->Locate(QStringLiteral("Nummer"), {verkoop})) {
          std::printf("missing\n");
        } else {
          laatsteBericht.clear();
          const bool toegepast = Kortingsbon_ToepassenOpActieveVerkoop(command.section(QLatin1Char(' '), 2));
          std::printf(toegepast ? "applied\n" : "refused %s\n", qPrintable(laatsteBericht));
        }
      } catch (const std::exception& e) {
        std::printf("error %s\n", e.what());
      }
    } else if (command == QLatin1String("exclusive")) {
      // What the database check and the restore ask before they start.
      TExclusieveToegang toegang;
      std::printf(toegang.Verkregen() ? "exclusive\n" : "refused\n");
    } else if (command.startsWith(QLatin1String("tables ")) && alleenDatabase) {
      central.SetAdminFolder(name);
      bool open = false;
      try {
        open = dm.BestandenOpenen(false, false) && dm.Klanten_Table->Active();
      } catch (const std::exception& e) {
        std::fprintf(stderr, "tables: %s\n", e.what());
      }
      std::printf(open ? "ready\n" : "failed\n");
    } else if (command.startsWith(QLatin1String("checkouts "))) {
      std::printf("%s\n", qPrintable(test::WerkplekAfrekeningen(dm, name)));
    } else if (command.startsWith(QLatin1String("till "))) {
      HuidigeKassanummer = name.toInt();
      std::printf("till %d\n", HuidigeKassanummer);
    } else if (command == QLatin1String("newsale")) {
      try {
        int klant = -1;
        int verkoop = -1;
        const bool nieuw = dm.NieuweVerkoophandeling(sctPOS, -1, -1, -1, -1, false, klant, verkoop);
        const int huidig = dm.Verkoophandelingen_Table->FieldByName(QStringLiteral("Nummer")).AsInteger();
        std::printf("%s %d\n", nieuw ? "new" : "reused", huidig);
      } catch (const std::exception& e) {
        std::printf("error %s\n", e.what());
      }
    } else if (command == QLatin1String("salepost")) {
      try {
        dm.Verkoophandelingen_Table->Post();
        std::printf("saleposted\n");
      } catch (const EDatabaseError& e) {
        std::printf("error %d\n", e.ErrorCode());
      }
    } else if (command.startsWith(QLatin1String("couponpause "))) {
      const int ms = name.toInt();
      Kortingsbonnen_SetTestHook([ms](const char* hier) {
        if (QByteArray(hier) == "geteld")
          QThread::msleep(static_cast<unsigned long>(ms));
      });
      std::printf("armed\n");
    } else if (command.startsWith(QLatin1String("newcoupon "))) {
      TMBTable& t = *dm.Kortingsbonnen_Table;
      try {
        if (!t.Active())
          t.Open();
        t.Insert();
        t.FieldByName(QStringLiteral("Boncode")).SetAsString(name);
        const bool opgeslagen = KortingsbonOpslaan(t, QString());
        if (!opgeslagen)
          t.Cancel();
        std::printf(opgeslagen ? "stored\n" : "taken\n");
      } catch (const std::exception& e) {
        std::printf("error %s\n", e.what());
      }
    } else if (command == QLatin1String("apicredentials")) {
      if (!Settings_Table) {
        InstellingenTabelMaken(&dm.EDBDatabase);
        Settings_Table->Open();
      }
      InstellingenTabellenVerversen();
      const QString id = GetEOrders_API_Common_ID();
      const QString secret = GetEOrders_API_Common_Secret();
      std::printf("credentials %s %s\n", qPrintable(id),
                  qPrintable(ShopApiOndertekening(ShopApiOndertekeningTekst(id, {QStringLiteral("probe")}, secret))));
    } else if (command.startsWith(QLatin1String("freefields "))) {
      TMBTable& t = *dm.Artfreefieldsdef_Table;
      const int aantal = name.toInt();
      try {
        if (!t.Active())
          t.Open();
        for (int i = 0; i < aantal; ++i) {
          t.Append();
          t.FieldByName(QStringLiteral("description")).SetAsString(QStringLiteral("Veld %1").arg(i + 1));
          t.Post();
        }
        std::printf("freefields %d\n", aantal);
      } catch (const EDatabaseError& e) {
        std::printf("error %d\n", e.ErrorCode());
      }
    } else if (command.startsWith(QLatin1String("relations "))) {
      const int aantal = command.section(QLatin1Char(' '), 1, 1).toInt();
      const QString bijlage = command.section(QLatin1Char(' '), 2);
      QString fout;
      try {
        for (TMBTable* t : {dm.Klanten_Table, dm.Leveranciers_Table})
          if (!t->Active())
            t->Open();
        for (int i = 0; i < aantal && fout.isEmpty(); ++i) {
          for (TMBTable* t : {dm.Klanten_Table, dm.Leveranciers_Table}) {
            t->Append();
            t->FieldByName(QStringLiteral("Bedrijfsnaam")).SetAsString(QStringLiteral("Relatie %1").arg(i + 1));
            t->Post();
          }
          const int klant = dm.Klanten_Table->FieldByName(QStringLiteral("Nummer")).AsInteger();
          if (!dm.ContactMomentToevoegen(dsKlanten, klant, QStringLiteral("Moment %1").arg(i + 1),
                                         QStringLiteral("werkplek"), i % 2 ? bijlage : QString(), false, {}))
            fout = QStringLiteral("contact moment %1").arg(i + 1);
        }
      } catch (const std::exception& e) {
        fout = QString::fromUtf8(e.what());
      }
      if (fout.isEmpty())
        std::printf("relations %d\n", aantal);
      else
        std::printf("error %s\n", qPrintable(fout));
    } else if (command.startsWith(QLatin1String("invoice "))) {
      const auto soort = static_cast<TVerkoopdocumentType>(command.section(QLatin1Char(' '), 1, 1).toInt());
      QFile voortgang(command.section(QLatin1Char(' '), 3));
      voortgang.open(QIODevice::Append | QIODevice::Unbuffered);
      TDbConnection& db = dm.EDBDatabase.Connection();
      int gemaakt = 0;
      int geweigerd = 0;
      try {
        for (const QString& nr : command.section(QLatin1Char(' '), 2, 2).split(QLatin1Char(','))) {
          rFactuurOpdracht o;
          o.Verkoophandelingnr = nr.toInt();
          o.Soort = soort;
          o.Datum = QDate::currentDate();
          if (soort == otKassabon)
            o.Betalingen = QStringLiteral("1=10.00");
          const TDbResult regels =
              db.Execute(QStringLiteral("SELECT Nummer, Aantal, AantalGeleverd FROM Verkoop WHERE Verkoophandelingnr "
                                        "= ? ORDER BY Nummer"),
                         {o.Verkoophandelingnr});
          const auto bedrag = [](const TDbValue& v) {
            return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
          };
          bool geleverd = false;
          for (const TDbRow& r : regels.rows)
            geleverd = geleverd || !bedrag(r[2]).IsZero();
          o.NietGeleverdeArtikelenFactureren = !geleverd;
          for (const TDbRow& r : regels.rows)
            o.Regels.append(
                {static_cast<int>(r[0].ToInt64()), geleverd ? bedrag(r[2]) : bedrag(r[1]), bedrag(r[1]), bedrag(r[2])});
          voortgang.write(QStringLiteral("pending %1\n").arg(nr).toUtf8());
          const rFactuurResultaat f = FactuurBoeken(o);
          if (f.Gemaakt) {
            ++gemaakt;
            if (soort != otKassabon)
              LaatsteFactuurnummerZetten(db, f.Factuurnummer.toLongLong());
            voortgang.write(QStringLiteral("done %1 %2 %3\n").arg(nr, f.Factuurnummer).arg(f.Factuurnr).toUtf8());
          } else {
            ++geweigerd;
            voortgang.write(QStringLiteral("refused %1 %2 %3\n").arg(nr).arg(f.FoutCode).arg(f.Regelfout).toUtf8());
            std::fprintf(stderr, "refused %s: %s\n", qPrintable(nr), qPrintable(f.Fout));
          }
          QCoreApplication::processEvents();
        }
        std::printf("invoiced %d refused %d\n", gemaakt, geweigerd);
      } catch (const std::exception& e) {
        std::printf("error %s\n", e.what());
      }
    } else if (command.startsWith(QLatin1String("carryout "))) {
      const auto soort = static_cast<TVerkoopdocumentType>(command.section(QLatin1Char(' '), 1, 1).toInt());
      QFile voortgang(command.section(QLatin1Char(' '), 3));
      voortgang.open(QIODevice::Append | QIODevice::Unbuffered);
      TDbConnection& db = dm.EDBDatabase.Connection();
      if (!print)
        print = std::make_unique<TDataMod_Print>();
      // Nobody watches: the print module's pauses between its steps are left out.
      TDataMod_Print::TestHook().opWachten = [](int) {};
      int gemaakt = 0;
      int geweigerd = 0;
      try {
        for (const QString& nr : command.section(QLatin1Char(' '), 2, 2).split(QLatin1Char(','))) {
          const int verkoop = nr.toInt();
          voortgang.write(QStringLiteral("pending %1\n").arg(nr).toUtf8());
          const TDbValue klant =
              db.Execute(QStringLiteral("SELECT Klantnr FROM Verkoophandelingen WHERE Nummer = ?"), {verkoop}).Scalar();
          TVerkoopUitvoeren run(db);
          const bool huidig = !klant.IsNull() && dm.Verkoophandeling_Vinden(static_cast<int>(klant.ToInt64()), verkoop);
          const QStringList betalingen = soort == otKassabon ? QStringList{QStringLiteral("1=10.00")} : QStringList{};
          if (huidig && run.VerkoopdocumentCreeren(soort, false, false, betalingen, {}, {}, {}, false, {}) &&
              run.GemaakteFactuur >= 0) {
            ++gemaakt;
            voortgang.write(
                QStringLiteral("done %1 %2 %3\n").arg(nr, run.Factuurnummer).arg(run.GemaakteFactuur).toUtf8());
          } else {
            ++geweigerd;
            voortgang.write(QStringLiteral("refused %1 %2 0\n").arg(nr, laatsteBericht).toUtf8());
          }
          QCoreApplication::processEvents();
        }
        std::printf("invoiced %d refused %d\n", gemaakt, geweigerd);
      } catch (const std::exception& e) {
        std::printf("error %s\n", e.what());
      }
    } else if (command.startsWith(QLatin1String("invoicepoint "))) {
      const QByteArray punt = command.section(QLatin1Char(' '), 1, 1).toUtf8();
      auto teller = std::make_shared<int>(command.section(QLatin1Char(' '), 2, 2).toInt());
      const QString actie = command.section(QLatin1Char(' '), 3, 3);
      const int ms = actie.startsWith(QLatin1String("pause:")) ? actie.mid(6).toInt() : -1;
      Factureren_SetTestHook([punt, teller, ms](const char* hier) {
        if (punt != hier || --*teller > 0)
          return;
        if (ms < 0)
          std::raise(SIGKILL);
        QThread::msleep(static_cast<unsigned long>(ms));
      });
      std::printf("armed\n");
    } else if (command.startsWith(QLatin1String("merge "))) {
      QList<int> bronnen;
      for (const QString& b : command.section(QLatin1Char(' '), 1, 1).split(QLatin1Char(',')))
        bronnen << b.toInt();
      const int doel = command.section(QLatin1Char(' '), 2, 2).toInt();
      const QByteArray punt = command.section(QLatin1Char(' '), 3, 3).toUtf8();
      if (!punt.isEmpty())
        KlantenSamenvoegen_SetTestHook([punt](const char* hier) {
          if (punt == hier)
            std::raise(SIGKILL);
        });
      const rSamenvoegUitkomst uit = KlantenSamenvoegen(dm.EDBDatabase.Connection(), bronnen, doel);
      KlantenSamenvoegen_SetTestHook({});
      if (uit.Gelukt())
        std::printf("merged %d\n", static_cast<int>(uit.samengevoegd.size()));
      else
        std::printf("failed %d %d\n", uit.foutCode, static_cast<int>(uit.samengevoegd.size()));
    } else if (command.startsWith(QLatin1String("determine "))) {
      const QString account = command.section(QLatin1Char(' '), 1, 1);
      const QByteArray punt = command.section(QLatin1Char(' '), 2, 2).toUtf8();
      const int ms = command.section(QLatin1Char(' '), 3, 3).toInt();
      const QString bestand = command.section(QLatin1Char(' '), 4, 4);
      if (!punt.isEmpty())
        KlantBepaling_SetTestHook([punt, ms, bestand](const char* hier) {
          if (punt != hier)
            return;
          QFile f(bestand);
          if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write("at " + punt + "\n");
          f.close();
          QThread::msleep(static_cast<unsigned long>(ms));
        });
      const rInkomendeKlant k = test::WerkplekKoper(account);
      int fa = -1, aa = -1, fc = -1, ac = -1;
      try {
        TKlantBepaling bepaling(dm);
        if (bepaling.KlantToevoegenUpdaten(k, true, fa, aa, fc, ac))
          std::printf("determined %d\n", dm.Klanten_Table->FieldByName(QStringLiteral("Nummer")).AsInteger());
        else
          std::printf("error not determined\n");
      } catch (const std::exception& e) {
        std::printf("error %s\n", e.what());
      }
      KlantBepaling_SetTestHook({});
    } else if (test::WerkplekKassabonnenCommando(command)) {
    } else if (test::WerkplekDagverslagCommando(dm, command)) {
    } else if (command == QLatin1String("quit")) {
      break;
    }
    std::fflush(stdout);
  }
  return 0;
}
