// brevanto-test-workstation ADMINFOLDER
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
//   quit
// It answers "ready" once the tables are open, or "failed" and ends with 1.
// Nobody sits at it: a message it would show goes to its error output and is
// answered as closed, so that a refused opening ends instead of waiting.
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/administrations/U_ExclusieveToegang.h"
#include "platform/ui/U_Presenter.h"
#include "shell/services/U_CentralModule.h"

#include <QApplication>
#include <QDialog>

#include <cstdio>
#include <iostream>
#include <string>

using namespace brevanto;

namespace {

class TOnbemand : public TPresenter {
 public:
  rMessageDialogAnswer ShowMessageDialog(const rMessageDialogRequest& request) override {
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
  central.SetAdminFolder(QString::fromLocal8Bit(argv[1]));
  TDataMod_Ord dm;
  if (!central.ConnectToDatabase() || !dm.BestandenOpenen(false, false) || !dm.Klanten_Table->Active()) {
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
    } else if (command == QLatin1String("exclusive")) {
      // What the database check and the restore ask before they start.
      TExclusieveToegang toegang;
      std::printf(toegang.Verkregen() ? "exclusive\n" : "refused\n");
    } else if (command == QLatin1String("quit")) {
      break;
    }
    std::fflush(stdout);
  }
  return 0;
}
