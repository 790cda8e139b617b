#include "relations/U_MailEngineDesktop.h"

#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "platform/shellexec/U_ShellExec.h"

#include <QProcess>
#include <QTextDocumentFragment>

namespace brevanto {

namespace {

constexpr int kMailsVoorPauze = 26;
constexpr int kPauzeMs = 2500;
// xdg-email hands the mail over and returns; a program that hangs must not
// hold the run for ever.
constexpr int kOverdrachtMs = 30000;

QString AdresTekst(const brevanto::net::rMailAdres& a) {
  return a.adres.trimmed();
}

class TDesktopMailEngine : public IMailEngine {
 public:
  bool Starten(IMailVoortgang& voortgang, IMailKlok& klok, QString& fout) override {
    FVoortgang = &voortgang;
    FKlok = &klok;
    FSindsPauze = 0;
    if (!DesktopMailProgrammaZoeken().beschikbaar) {
      fout = GeefBericht(QStringLiteral("31059"));
      return false;
    }
    return true;
  }
  void PasBegint(int) override {}
  bool MailBeginnen(const rMailKop& kop, QString&) override {
    // The same breathing space as the other desktop roads: a mail program
    // that gets many compose windows at once loses some.
    if (FSindsPauze >= kMailsVoorPauze) {
      FKlok->Wachten(kPauzeMs);
      FSindsPauze = 0;
    }
    FKop = kop;
    FAfbeeldingen.clear();
    return true;
  }
  QString AfbeeldingAanbieden(const QString& pad, const QString& bestandsnaam) override {
    FAfbeeldingen << pad;
    return bestandsnaam;
  }
  bool MailVersturen(const rMailInhoud& inhoud, QString& fout) override {
    // xdg-email would read an address that starts with "-" as an option and
    // one that starts with "mailto:" as the whole mail.
    for (const auto* lijst : {&FKop.aan, &FKop.cc, &FKop.bcc})
      for (const auto& a : *lijst)
        if (AdresTekst(a).startsWith(QLatin1Char('-')) || AdresTekst(a).isEmpty() ||
            AdresTekst(a).startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
          fout = GeefBericht(QStringLiteral("32502"), a.adres);
          return false;
        }
    const QString tekst = inhoud.html ? QTextDocumentFragment::fromHtml(inhoud.tekst).toPlainText() : inhoud.tekst;
    QStringList bijlagen;
    for (const brevanto::net::rMailBijlage& b : inhoud.bijlagen)
      bijlagen << b.pad;
    bijlagen << FAfbeeldingen;
    QProcess p;
    p.setProgram(shellexec::FindProgram(QStringLiteral("xdg-email")));
    p.setArguments(DesktopMailArgumenten(FKop, tekst, bijlagen));
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(kOverdrachtMs)) {
      fout = p.errorString();
      return false;
    }
    if (!p.waitForFinished(kOverdrachtMs)) {
      p.kill();
      p.waitForFinished(2000);
      fout = QStringLiteral("xdg-email: time-out");
      return false;
    }
    ++FSindsPauze;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
      fout = QStringLiteral("xdg-email: ") + QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
      if (fout.endsWith(QLatin1String(": ")))
        fout += QString::number(p.exitCode());
      return false;
    }
    return true;
  }
  void Beeindigen() override {}

 private:
  IMailVoortgang* FVoortgang = nullptr;
  IMailKlok* FKlok = nullptr;
  int FSindsPauze = 0;
  rMailKop FKop;
  QStringList FAfbeeldingen;
};

}  // namespace

rDesktopMailProgramma DesktopMailProgrammaZoeken() {
  rDesktopMailProgramma p;
  // Without a desktop session xdg-email has nothing to open a compose
  // window on.
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    return p;
  if (shellexec::FindProgram(QStringLiteral("xdg-email")).isEmpty())
    return p;
  const QString desktop = shellexec::DefaultApplicationFor(QStringLiteral("x-scheme-handler/mailto"));
  if (desktop.isEmpty())
    return p;
  p.beschikbaar = true;
  p.naam = shellexec::DesktopEntryName(desktop);
  return p;
}

QStringList DesktopMailArgumenten(const rMailKop& kop, const QString& tekst, const QStringList& bijlagen) {
  QStringList args;
  for (const auto& a : kop.cc)
    args << QStringLiteral("--cc") << AdresTekst(a);
  for (const auto& a : kop.bcc)
    args << QStringLiteral("--bcc") << AdresTekst(a);
  // xdg-email refuses an option with an empty text.
  if (!kop.onderwerp.isEmpty())
    args << QStringLiteral("--subject") << kop.onderwerp;
  if (!tekst.isEmpty())
    args << QStringLiteral("--body") << tekst;
  for (const QString& b : bijlagen)
    args << QStringLiteral("--attach") << b;
  // The addresses last; one that starts with "-" never gets here.
  for (const auto& a : kop.aan)
    args << AdresTekst(a);
  return args;
}

bool DesktopMailsToestaan(int aantal, const QString& titel) {
  if (aantal <= 10)
    return true;
  return ShowMessageDialog(titel, 32501, QString::number(aantal), QString(), kMsgJaNee) == kMrYes;
}

std::unique_ptr<IMailEngine> MaakDesktopMailEngine() {
  return std::make_unique<TDesktopMailEngine>();
}

}  // namespace brevanto
