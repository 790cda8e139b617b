#include "data/administrations/D_Inloggen.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Mappen.h"
#include "data/administrations/U_Modules.h"
#include "data/administrations/U_WachtwoordCoderen.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_EncryptIt.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_System.h"
#include "platform/paths/U_Locations.h"
#include "platform/ui/U_KnoppenRij.h"
#include "schema/U_DataMigrations.h"
#include "schema/U_SchemaChanges.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/startup/U_ApplicationEvents.h"

#include <openssl/crypto.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

#include <unistd.h>

namespace brevanto {

bool Ingelogd = false;
bool WerknemerWisselBezig = false;
bool BackupTerugzettenBezig = false;
QString InlogReden;
TInloggenDialoog* InloggenDialoog = nullptr;

namespace {

// The stored form of the built-in Administrator's password that this run made
// or found to hold the default password (with that password): a bcrypt
// round costs a noticeable part of a start, so the same form is not checked
// twice in one run.
struct rBekendStandaard {
  QString opgeslagen;
  QString wachtwoord;
};

rBekendStandaard& BekendStandaard() {
  static rBekendStandaard bekend;
  return bekend;
}

void StandaardOnthouden(const QString& opgeslagen) {
  BekendStandaard() = {opgeslagen, StandaardBeheerderWachtwoord()};
}

// The check of that form against the default password that the login began
// before its window was made, so that the bcrypt round runs while the form
// runner waits.
struct rVoorafControle {
  QString opgeslagen;
  QString wachtwoord;
  std::shared_future<tWachtwoordUitslag> uitslag;
};

rVoorafControle& VoorafControle() {
  static rVoorafControle vooraf;
  return vooraf;
}

// The hash of the default password that the login began making before its
// window was made, for the built-in Administrator that it is about to add.
struct rVoorafHash {
  QString wachtwoord;
  std::shared_future<QString> hash;
};

rVoorafHash& VoorafHash() {
  static rVoorafHash vooraf;
  return vooraf;
}

// A hash of the default password: the one begun before, when it was begun
// for this password, else one made now.
QString StandaardWachtwoordCoderen() {
  const QString standaard = StandaardBeheerderWachtwoord();
  rVoorafHash vooraf = std::move(VoorafHash());
  VoorafHash() = {};
  if (vooraf.hash.valid() && vooraf.wachtwoord == standaard)
    return vooraf.hash.get();
  return WachtwoordCoderen(standaard);
}

bool IsStandaardBeheerderWachtwoord(const QString& opgeslagen) {
  const QString standaard = StandaardBeheerderWachtwoord();
  const rBekendStandaard& bekend = BekendStandaard();
  if (!opgeslagen.isEmpty() && opgeslagen == bekend.opgeslagen && standaard == bekend.wachtwoord)
    return true;
  rVoorafControle& vooraf = VoorafControle();
  bool goed = false;
  if (vooraf.uitslag.valid() && !opgeslagen.isEmpty() && opgeslagen == vooraf.opgeslagen &&
      standaard == vooraf.wachtwoord) {
    goed = vooraf.uitslag.get() == tWachtwoordUitslag::wuGoed;
    vooraf = {};
  } else {
    goed = WachtwoordKlopt(opgeslagen, standaard);
  }
  if (!goed)
    return false;
  StandaardOnthouden(opgeslagen);
  return true;
}

const QString kBeheerder = QStringLiteral("Administrator");

struct rCommandLineLogin {
  QString naam;
  QString wachtwoord;
};
rCommandLineLogin& CommandLine() {
  static rCommandLineLogin login;
  return login;
}

struct rWerknemer {
  bool gevonden = false;
  int nummer = -1;
  QString inlognaam;
  QString inlogww;
  bool barcodeLogin = false;
};

rWerknemer Lezen(TMBQuery& query) {
  rWerknemer w;
  if (!query.Active() || query.IsEmpty())
    return w;
  w.gevonden = true;
  w.nummer = query.FieldByName(QStringLiteral("Nummer")).AsInteger();
  w.inlognaam = query.FieldByName(QStringLiteral("Inlognaam")).AsString();
  w.inlogww = query.FieldByName(QStringLiteral("Inlogww")).AsString();
  const TField* barcode = query.FindField(QStringLiteral("ur_barcodelogin"));
  w.barcodeLogin = barcode && !barcode->IsNull() && barcode->AsBoolean();
  return w;
}

// The first employee who may log in whose column (a name from this unit)
// equals the value.
rWerknemer ZoekWerknemer(const QString& kolom, const QString& waarde) {
  if (waarde.isEmpty())
    return {};
  TMBQuery query;
  query.SetSQL(QStringLiteral("SELECT * FROM Werknemers WHERE Inloggen = TRUE AND ") + kolom +
               QStringLiteral(" = :waarde ORDER BY Nummer LIMIT 1"));
  query.ParamByName(QStringLiteral("waarde")).SetAsString(waarde);
  query.Open();
  return Lezen(query);
}

// The employee of that number, when he may log in.
rWerknemer ZoekWerknemerNummer(int nummer) {
  TMBQuery query;
  query.SetSQL(QStringLiteral("SELECT * FROM Werknemers WHERE Inloggen = TRUE AND Nummer = :nummer"));
  query.ParamByName(QStringLiteral("nummer")).SetValue(TDbValue(nummer));
  query.Open();
  return Lezen(query);
}

// Up to two employees who may log in (enough to tell none, one and more).
QList<rWerknemer> EersteWerknemers() {
  TMBQuery query;
  query.SetSQL(QStringLiteral("SELECT * FROM Werknemers WHERE Inloggen = TRUE ORDER BY Nummer LIMIT 2"));
  query.Open();
  QList<rWerknemer> lijst;
  if (!query.Active())
    return lijst;
  for (query.First(); !query.Eof(); query.Next())
    lijst << Lezen(query);
  return lijst;
}

// Whether some employee who may log in has a stored password this program can
// check (an empty one or one of our hashes). Without one nobody could log in.
bool IemandKanGecontroleerdInloggen() {
  TMBQuery query;
  query.SetSQL(QStringLiteral("SELECT Inlogww FROM Werknemers WHERE Inloggen = TRUE"));
  query.Open();
  if (!query.Active())
    return false;
  for (query.First(); !query.Eof(); query.Next()) {
    const QString opgeslagen = query.FieldByName(QStringLiteral("Inlogww")).AsString();
    if (opgeslagen.isEmpty() || IsBcryptHash(opgeslagen))
      return true;
  }
  return false;
}

// Whether the administration has employees besides the built-in one.
bool AndereWerknemersBestaan() {
  TMBQuery query;
  query.SetSQL(QStringLiteral("SELECT Nummer FROM Werknemers WHERE Inlognaam IS NULL OR Inlognaam <> :naam LIMIT 1"));
  query.ParamByName(QStringLiteral("naam")).SetAsString(kBeheerder);
  query.Open();
  return query.Active() && !query.IsEmpty();
}

// The key of the account links: this machine's identity, which every user of
// the machine shares and which stays the same across re-installations; where
// the machine has none, a random key made once for this installation.
QString& MachineIdPad() {
  static QString pad;
  return pad;
}

QByteArray AccountSleutel() {
  QFile machineId(MachineIdPad().isEmpty() ? QStringLiteral("/etc/machine-id") : MachineIdPad());
  if (machineId.open(QIODevice::ReadOnly)) {
    const QByteArray id = machineId.readAll().trimmed();
    if (id.size() >= 16)
      return id;
  }
  const QString pad = locations::MachineFolder() + QStringLiteral("/account-link.key");
  QFile bestaand(pad);
  if (bestaand.exists()) {
    // Another user's key (unreadable here) or a damaged one is never
    // replaced: the links made with it would all be lost.
    if (!bestaand.open(QIODevice::ReadOnly))
      return {};
    const QByteArray sleutel = bestaand.readAll();
    return sleutel.size() == 32 ? sleutel : QByteArray();
  }
  QByteArray sleutel(32, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(sleutel.data()), sleutel.size() / 4);
  QSaveFile bestand(pad);
  if (!bestand.open(QIODevice::WriteOnly))
    return {};
  bestand.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (bestand.write(sleutel) != sleutel.size() || !bestand.commit())
    return {};
  return sleutel;
}

// Two digests compared in constant time.
bool DigestGelijk(const QString& a, const QString& b) {
  const QByteArray x = a.toLatin1();
  const QByteArray y = b.toLatin1();
  return !x.isEmpty() && x.size() == y.size() && CRYPTO_memcmp(x.constData(), y.constData(), x.size()) == 0;
}

// The first employee who may log in and whose account link names the current
// account, in table order.
rWerknemer WerknemerVanAccount(QString* opgeslagenNaam) {
  const QString digest = GetWindowsUserSID();
  if (digest.isEmpty())
    return {};
  TMBQuery query;
  query.SetSQL(
      QStringLiteral("SELECT * FROM Werknemers WHERE Inloggen = TRUE AND sid_autologin = TRUE ORDER BY Nummer"));
  query.Open();
  if (!query.Active())
    return {};
  for (query.First(); !query.Eof(); query.Next()) {
    if (DigestGelijk(query.FieldByName(QStringLiteral("sid")).AsString(), digest)) {
      *opgeslagenNaam = query.FieldByName(QStringLiteral("sid_name")).AsString();
      return Lezen(query);
    }
  }
  return {};
}

// The main window's status bar shows who is logged in.
void InlognaamInStatusbalk(const QString& naam) {
  if (Hoofdscherm)
    Hoofdscherm->InlognaamInStatusbalk(naam);
}

}  // namespace

void SetCommandLineLogin(const QString& naam, const QString& wachtwoord) {
  CommandLine() = {naam, wachtwoord};
}

QString CommandLineLoginName() {
  return CommandLine().naam;
}

TInloggenDialoog::TInloggenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("InloggenDialoog"));
  setWindowTitle(QStringLiteral("Inloggen"));
  edtInlognaam = new QLineEdit(this);
  edtWachtwoord = new QLineEdit(this);
  edtWachtwoord->setEchoMode(QLineEdit::Password);
  cbKassa = new QComboBox(this);
  chkKoppelen = new QCheckBox(QStringLiteral("Koppelen aan Windows-account (Single sign-on)"), this);
  btnAccepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  btnAnnuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  btnAccepteren->setDefault(true);

  auto* velden = new QFormLayout;
  velden->addRow(new QLabel(QStringLiteral("Naam"), this), edtInlognaam);
  velden->addRow(new QLabel(QStringLiteral("Wachtwoord"), this), edtWachtwoord);
  velden->addRow(new QLabel(QStringLiteral("Kassa"), this), cbKassa);
  QHBoxLayout* knoppen = KnoppenRij({btnAnnuleren, btnAccepteren});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(velden);
  layout->addWidget(chkKoppelen);
  layout->addLayout(knoppen);

  Timer1 = new QTimer(this);
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, &TInloggenDialoog::Timer1Timer);
  connect(btnAccepteren, &QPushButton::clicked, this, &TInloggenDialoog::AccepterenClick);
  connect(btnAnnuleren, &QPushButton::clicked, this, &TInloggenDialoog::reject);

  if (WerknemerWisselBezig) {
    // No way back during an employee switch: only accepting remains.
    setWindowFlag(Qt::WindowSystemMenuHint, false);
    btnAnnuleren->hide();
  }
}

TInloggenDialoog::~TInloggenDialoog() {
  if (InloggenDialoog == this)
    InloggenDialoog = nullptr;
}

void TInloggenDialoog::SetAdminFolder(const QString& folder) {
  adminFolder_ = folder;
  while (adminFolder_.endsWith(QLatin1Char('\\')) || adminFolder_.endsWith(QLatin1Char('/')))
    adminFolder_.chop(1);
}

void TInloggenDialoog::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  Timer1->start();
}

void TInloggenDialoog::BeheerderInvullen(bool wachtwoordBekend) {
  edtInlognaam->setText(kBeheerder);
  edtWachtwoord->setText(StandaardBeheerderWachtwoord());
  autoAccepteren_ = true;
  // The password was just checked or set: hashing it again would only cost
  // the start another bcrypt round.
  autoZonderControle_ = wachtwoordBekend;
}

bool TInloggenDialoog::BeheerderToevoegenOfHerstellen(bool standaardNodig) {
  TSchemaChanges schema;
  const bool metRechten = schema.FieldExists(QStringLiteral("Werknemers"), QStringLiteral("RechtenWijzigen"));
  TMBQuery zoek;
  zoek.SetSQL(QStringLiteral("SELECT Nummer, Inlogww FROM Werknemers WHERE Inlognaam = :naam ORDER BY Nummer LIMIT 1"));
  zoek.ParamByName(QStringLiteral("naam")).SetAsString(kBeheerder);
  zoek.Open();
  const bool bestaat = zoek.Active() && !zoek.IsEmpty();
  const QString opgeslagen = bestaat ? zoek.FieldByName(QStringLiteral("Inlogww")).AsString() : QString();
  // A password that can be checked is the administrator's own: it is never
  // replaced. Only one that cannot be checked gets the default back.
  const bool nieuwWachtwoord = !bestaat || (!opgeslagen.isEmpty() && !IsBcryptHash(opgeslagen));
  TMBQuery query;
  if (bestaat) {
    query.SetSQL(QStringLiteral("UPDATE Werknemers SET Inloggen = TRUE") +
                 (nieuwWachtwoord ? QStringLiteral(", Inlogww = :ww") : QString()) +
                 (metRechten ? QStringLiteral(", RechtenWijzigen = TRUE") : QString()) +
                 QStringLiteral(" WHERE Nummer = :nummer"));
    query.ParamByName(QStringLiteral("nummer"))
        .SetValue(TDbValue(zoek.FieldByName(QStringLiteral("Nummer")).AsInteger()));
  } else {
    query.SetSQL(QStringLiteral("INSERT INTO Werknemers (Naam, Inlognaam, Trefwoord, Inloggen, Inlogww") +
                 (metRechten ? QStringLiteral(", RechtenWijzigen") : QString()) +
                 QStringLiteral(") VALUES (:naam, :naam, '', TRUE, :ww") +
                 (metRechten ? QStringLiteral(", TRUE") : QString()) + QStringLiteral(")"));
    query.ParamByName(QStringLiteral("naam")).SetAsString(kBeheerder);
  }
  QString nieuw;
  if (nieuwWachtwoord) {
    nieuw = StandaardWachtwoordCoderen();
    query.ParamByName(QStringLiteral("ww")).SetAsString(nieuw);
  }
  query.ExecSQL();
  if (nieuwWachtwoord)
    StandaardOnthouden(nieuw);
  return nieuwWachtwoord || (standaardNodig && IsStandaardBeheerderWachtwoord(opgeslagen));
}

void TInloggenDialoog::BeheerderBewaken() {
  // Other employees mean the administration is in use: whoever opens it as
  // Administrator types its password. Only an administration of nobody but
  // the built-in employee with the default password opens by itself.
  const bool anderen = AndereWerknemersBestaan();
  // With others around the answer changes nothing: no bcrypt round for it.
  const bool standaard = BeheerderToevoegenOfHerstellen(/*standaardNodig=*/!anderen);
  if (!anderen && standaard) {
    BeheerderInvullen(true);
    return;
  }
  edtInlognaam->setText(kBeheerder);
  edtWachtwoord->clear();
  edtWachtwoord->setFocus();
}

void TInloggenDialoog::KassasVoorbereiden() {
  cbKassa->clear();
  {
    // A single till without a number (left by an older conversion) becomes
    // till 1, so that it can be chosen.
    TMBQuery telling;
    telling.SetSQL(
        QStringLiteral("SELECT count(*) AS n, sum(CASE WHEN Nummer IS NULL THEN 1 ELSE 0 END) AS leeg FROM Kassas"));
    telling.Open();
    if (telling.Active() && telling.FieldByName(QStringLiteral("n")).AsInteger() == 1 &&
        telling.FieldByName(QStringLiteral("leeg")).AsInteger() == 1) {
      ExecCompanySql(QStringLiteral("DELETE FROM Kassas WHERE Nummer IS NULL"));
      TMBQuery toevoegen;
      toevoegen.SetSQL(QStringLiteral("INSERT INTO Kassas (Nummer, Omschrijving) VALUES (1, :omschrijving)"));
      toevoegen.ParamByName(QStringLiteral("omschrijving"))
          .SetAsString(WoordSnelVertalen(QStringLiteral("Kassa")) + QStringLiteral(" 1"));
      toevoegen.ExecSQL();
    }
  }
  TMBQuery query;
  query.SetSQL(QStringLiteral("SELECT Nummer, Omschrijving FROM Kassas ORDER BY Nummer"));
  query.Open();
  if (!query.Active())
    return;
  for (query.First(); !query.Eof(); query.Next()) {
    const TField& nummer = query.FieldByName(QStringLiteral("Nummer"));
    if (nummer.IsNull())
      continue;
    cbKassa->addItem(QString::number(nummer.AsInteger()) + QStringLiteral(" ") +
                         query.FieldByName(QStringLiteral("Omschrijving")).AsString(),
                     nummer.AsInteger());
  }
  const int gekozen = RegistryWaardeOphalen(QStringLiteral("POS\\") + GeefAdminNaamUitMap(adminFolder_),
                                            QStringLiteral("SelectedPoint"))
                          .toInt();
  const int index = gekozen >= 1 ? cbKassa->findData(gekozen) : -1;
  cbKassa->setCurrentIndex(index >= 0 ? index : (cbKassa->count() > 0 ? 0 : -1));
}

void TInloggenDialoog::FormShow() {
  TSchemaChanges schema;
  WachtwoordKolommenControleren(schema);
  const QList<rWerknemer> werknemers = EersteWerknemers();
  if (!werknemers.isEmpty()) {
    BackupTerugzettenBezig = false;
    if (!IemandKanGecontroleerdInloggen()) {
      BeheerderBewaken();
    } else if (werknemers.size() == 1 && werknemers[0].inlognaam == kBeheerder &&
               IsStandaardBeheerderWachtwoord(werknemers[0].inlogww)) {
      BeheerderInvullen(true);
    } else if (!CommandLine().naam.isEmpty()) {
      edtInlognaam->setText(CommandLine().naam);
      edtWachtwoord->setText(CommandLine().wachtwoord);
      autoAccepteren_ = true;
    }
  } else if (BackupTerugzettenBezig) {
    BeheerderInvullen(false);
  } else {
    BeheerderBewaken();
  }
  KassasVoorbereiden();

  if (AutoLogin && !AutoLoginName.isEmpty()) {
    const rWerknemer w = ZoekWerknemer(QStringLiteral("Inlognaam"), AutoLoginName);
    if (w.gevonden) {
      edtInlognaam->setText(w.inlognaam);
      edtWachtwoord->setFocus();
      AutoLoginWithoutPasswordCheck = w.barcodeLogin;
      Accept(false);
      return;
    }
  }
  // The account link is for starting the program, not for a later opening
  // or an employee switch.
  if (!HoofdschermGeactiveerd && AccountLogin())
    return;
  if (autoAccepteren_)
    Accept(autoZonderControle_);
}

bool TInloggenDialoog::AccountLogin() {
  {
    TSchemaChanges schema;
    CheckBasicsForLogin(schema);
  }
  QString opgeslagenNaam;
  const rWerknemer w = WerknemerVanAccount(&opgeslagenNaam);
  if (!w.gevonden)
    return false;
  edtInlognaam->setText(w.inlognaam);
  const QString gebruiker = GetWindowsUserName();
  if (opgeslagenNaam != gebruiker) {
    try {
      TMBQuery query;
      query.SetSQL(QStringLiteral("UPDATE Werknemers SET sid_name = :naam WHERE Nummer = :nummer"));
      query.ParamByName(QStringLiteral("naam")).SetAsString(gebruiker);
      query.ParamByName(QStringLiteral("nummer")).SetValue(TDbValue(w.nummer));
      query.ExecSQL();
    } catch (const std::exception&) {
      // The name is shown to the administrator only; the login goes on.
    }
  }
  Accept(true);
  return true;
}

void TInloggenDialoog::AccountKoppelen(int nummer) {
  const QString digest = GetWindowsUserSID();
  if (digest.isEmpty())
    return;
  TSchemaChanges schema;
  CheckBasicsForLogin(schema);
  TMBQuery query;
  query.SetSQL(QStringLiteral(
      "UPDATE Werknemers SET sid_autologin = TRUE, sid = :sid, sid_name = :naam WHERE Nummer = :nummer"));
  query.ParamByName(QStringLiteral("sid")).SetAsString(digest);
  query.ParamByName(QStringLiteral("naam")).SetAsString(GetWindowsUserName());
  query.ParamByName(QStringLiteral("nummer")).SetValue(TDbValue(nummer));
  query.ExecSQL();
}

void TInloggenDialoog::AccepterenClick() {
  const QString invoer = edtInlognaam->text();
  if (!ZoekWerknemer(QStringLiteral("Inlognaam"), invoer).gevonden) {
    // A scanned badge (with or without a check character): the data module's
    // employee lookup by barcode.
    const int nummer = DataMod_Ord ? DataMod_Ord->EmployeeByBarcode(invoer) : -1;
    rWerknemer w = nummer == -1 ? rWerknemer{} : ZoekWerknemerNummer(nummer);
    if (w.gevonden) {
      edtInlognaam->setText(w.inlognaam);
      AutoLoginName = w.inlognaam;
      AutoLogin = true;
      AutoLoginWithoutPasswordCheck = w.barcodeLogin;
    }
  }
  Accept(false);
}

void TInloggenDialoog::Accept(bool skipPasswordCheck) {
  setResult(0);
  if (cbKassa->count() > 0 && cbKassa->currentIndex() < 0) {
    PlaySystemSound(0);
    return;
  }
  // The till is taken only with the login: a refused one leaves the
  // employee at work (an employee switch) on his own till.
  const auto kassaNemen = [this] {
    if (cbKassa->count() > 0) {
      HuidigeKassanummer = cbKassa->currentData().toInt();
      HuidigeKassaOmschrijving = cbKassa->currentText().section(QLatin1Char(' '), 1);
      RegistryWaardeOpslaan(QStringLiteral("POS\\") + GeefAdminNaamUitMap(adminFolder_),
                            QStringLiteral("SelectedPoint"), QString::number(HuidigeKassanummer));
    } else {
      HuidigeKassanummer = 0;
      HuidigeKassaOmschrijving.clear();
    }
  };
  if (BackupTerugzettenBezig) {
    kassaNemen();
    Ingelogd = true;
    Sluiten();
    return;
  }
  const rWerknemer w = ZoekWerknemer(QStringLiteral("Inlognaam"), edtInlognaam->text());
  if (!w.gevonden) {
    ShowMessageDialog(windowTitle(), 5026, QString(), QString(), kMsgInformatie);
    return;
  }
  bool geaccepteerd = skipPasswordCheck || (AutoLogin && AutoLoginWithoutPasswordCheck);
  if (!geaccepteerd) {
    const tWachtwoordUitslag uitslag = WachtwoordControleren(w.inlogww, edtWachtwoord->text());
    if (uitslag == tWachtwoordUitslag::wuOnbekendeVorm) {
      ShowMessageDialog(windowTitle(), 5024, QString(), QString(), kMsgWaarschuwing);
      return;
    }
    geaccepteerd = uitslag == tWachtwoordUitslag::wuGoed;
  }
  if (!geaccepteerd) {
    if (AutoLogin && !AutoLoginWithoutPasswordCheck) {
      AutoLogin = false;
    } else {
      ShowMessageDialog(windowTitle(), 5025, QString(), QString(), kMsgInformatie);
      // The next try starts from an empty password field.
      edtWachtwoord->clear();
      edtWachtwoord->setFocus();
    }
    return;
  }
  // The command line's name and password served this login; later openings
  // ask again, and no copy of the password is left in memory.
  CommandLine().wachtwoord.fill(QChar(0));
  CommandLine() = {};
  // The rights are read before anything changes: a database that fails
  // here leaves whoever was logged in as he was.
  TbrModulesEnRechten rechten;
  rechten.GetUserrights(w.nummer);
  kassaNemen();
  LoggedInEmployeeNumber = w.nummer;
  LoggedInEmployeeName = w.inlognaam;
  brModulesEnRechten() = rechten;
  InlognaamInStatusbalk(w.inlognaam);
  Ingelogd = true;
  WerknemerWisselBezig = false;
  if (chkKoppelen->isChecked())
    AccountKoppelen(w.nummer);
  Sluiten();
}

void TInloggenDialoog::Sluiten() {
  setResult(1);
  if (isVisible())
    done(1);
}

void TInloggenDialoog::Timer1Timer() {
  if (Ingelogd) {
    Timer1->stop();
    if (isVisible())
      done(1);
  }
}

void TInloggenDialoog::reject() {
  if (WerknemerWisselBezig)
    return;
  QDialog::reject();
}

void TInloggenDialoog::closeEvent(QCloseEvent* event) {
  if (WerknemerWisselBezig && !Ingelogd) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void SetMachineIdFile(const QString& path) {
  MachineIdPad() = path;
}

QString AccountDigest(uint uid, const QString& userName) {
  const QByteArray sleutel = AccountSleutel();
  if (sleutel.isEmpty())
    return {};
  const QByteArray account =
      QByteArrayLiteral("brevanto-account") + '\0' + QByteArray::number(uid) + '\0' + userName.toUtf8();
  return QString::fromLatin1(QMessageAuthenticationCode::hash(account, sleutel, QCryptographicHash::Sha256).toHex());
}

QString GetWindowsUserSID() {
  const QString naam = GetWindowsUserName();
  if (naam.isEmpty())
    return {};
  return AccountDigest(static_cast<uint>(::getuid()), naam);
}

void BeheerderWachtwoordVergeten() {
  BekendStandaard() = {};
  VoorafControle() = {};
  VoorafHash() = {};
}

namespace {

// Nobody may log in: the preparation adds the built-in Administrator (or
// gives it the default password back) unless it has a password that can be
// checked. Its hash is begun now.
void BeheerderHashVooraf() {
  if (BackupTerugzettenBezig)
    return;
  TMBQuery zoek;
  zoek.SetSQL(QStringLiteral("SELECT Inlogww FROM Werknemers WHERE Inlognaam = :naam ORDER BY Nummer LIMIT 1"));
  zoek.ParamByName(QStringLiteral("naam")).SetAsString(kBeheerder);
  zoek.Open();
  if (zoek.Active() && !zoek.IsEmpty()) {
    const QString opgeslagen = zoek.FieldByName(QStringLiteral("Inlogww")).AsString();
    if (opgeslagen.isEmpty() || IsBcryptHash(opgeslagen))
      return;  // kept as it is
  }
  const QString standaard = StandaardBeheerderWachtwoord();
  if (VoorafHash().hash.valid() && VoorafHash().wachtwoord == standaard)
    return;
  VoorafHash() = {standaard, WachtwoordCoderenApart(standaard)};
}

// The bcrypt round that the login's preparation (its window's FormShow)
// will need for the built-in Administrator starts now, on a thread of its
// own, and runs while the form runner waits before making the window: the
// check whether it still has the default password, when it is the only
// employee who may log in, or the hash of the default password it is about
// to get. The answer is the same round's; only the order changes.
void BeheerderRondeVooraf() {
  const QList<rWerknemer> werknemers = EersteWerknemers();
  if (werknemers.isEmpty()) {
    BeheerderHashVooraf();
    return;
  }
  if (werknemers.size() != 1 || werknemers[0].inlognaam != kBeheerder || !IsBcryptHash(werknemers[0].inlogww))
    return;
  const QString opgeslagen = werknemers[0].inlogww;
  const QString standaard = StandaardBeheerderWachtwoord();
  if (opgeslagen == BekendStandaard().opgeslagen && standaard == BekendStandaard().wachtwoord)
    return;
  rVoorafControle& vooraf = VoorafControle();
  if (vooraf.uitslag.valid() && vooraf.opgeslagen == opgeslagen && vooraf.wachtwoord == standaard)
    return;
  vooraf = {opgeslagen, standaard, WachtwoordControlerenApart(opgeslagen, standaard)};
}

void BeheerderControleVooraf() {
  try {
    BeheerderRondeVooraf();
  } catch (...) {
    // Only an earlier start of the same work: the preparation reads the
    // employees again and reports what fails.
  }
}

}  // namespace

bool ShowLoginDialog(const QString& folder, bool /*reconnect*/, bool autoLogin, const QString& autoLoginName) {
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    return false;
  Ingelogd = false;
  BeheerderControleVooraf();
  CreateDialogForm(InloggenDialoog, true, false);
  if (!InloggenDialoog)
    return false;
  InloggenDialoog->SetAdminFolder(folder);
  if (!InlogReden.isEmpty())
    InloggenDialoog->setWindowTitle(InloggenDialoog->windowTitle() + QStringLiteral(" - ") + InlogReden);
  InloggenDialoog->AutoLogin = autoLogin;
  InloggenDialoog->AutoLoginName = autoLoginName;
  // The preparation and the automatic routes run before the window appears,
  // so that a login that needs nobody never shows it.
  InloggenDialoog->FormShow();
  if (Ingelogd)
    delete InloggenDialoog;
  else
    ShowDialogModal(InloggenDialoog, true);
  return Ingelogd;
}

}  // namespace brevanto
