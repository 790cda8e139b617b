// brevanto-test-files: what another program (or another account) does to the
// program's files while a test watches; one command per run.
//
//   ini-keys PATH PREFIX COUNT     writes PREFIX1..PREFIXn into a sectionless ini
//   lokaal PREFIX COUNT [VALUE]    writes keys through the per-workstation settings
//   register ADMINID FOLDER PORT   registers an administration with the server's ini
//   links PATH TARGET STOPFILE     keeps putting a link to TARGET at PATH until
//                                  STOPFILE exists (prints how often)
//   work-folder PREFIX             makes a work folder as a backup does, prints
//                                  its path and holds it until killed or until
//                                  its input ends
//   editor-save PROGRAMFOLDER      opens the translator's editor on the
//                                  program folder's translation files, changes
//                                  a word and a message, saves both (answering
//                                  yes) and prints what each save did and
//                                  whether the change flags stay set
//   resize-pictures ADMINFOLDER PROGRAMFOLDER KIND...
//                                  shrinks the pictures of those kinds in the
//                                  administration folder (no database: the
//                                  sizes' defaults; the message texts of the
//                                  program folder), prints every message it
//                                  would show and the number of entries handled
//   lightbox-claim FOLDER ARTICLE EXT COUNT STARTFILE
//                                  once STARTFILE exists, claims COUNT lightbox
//                                  names of the article in the folder as the
//                                  program does, printing each path
//
// Ends with 0 when every write reported success, 1 otherwise (the reasons on
// the output), 2 for a wrong command line.
#include "catalogue/pictures/U_ArtikelAfbeeldingen.h"
#include "data/administrations/U_DbVerbinding.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/db/U_MemTable.h"
#include "platform/files/U_WorkFolder.h"
#include "platform/ini/U_SectionlessIni.h"
#include "platform/ui/U_Presenter.h"
#include "shell/services/U_CentralModule.h"
#include "shell/services/U_ResizeImages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

#include <unistd.h>

using namespace brevanto;

namespace {

void WriteFile(const QString& path) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly))
    file.write(QByteArray(1024 * 1024, 'd'));
}

int Links(const QString& path, const QString& target, const QString& stopFile) {
  const QByteArray link = QFile::encodeName(path);
  const QByteArray temp = QFile::encodeName(path + QStringLiteral(".planted"));
  const QByteArray to = QFile::encodeName(target);
  const QByteArray stop = QFile::encodeName(stopFile);
  long planted = 0;
  while (::access(stop.constData(), F_OK) != 0) {
    ::unlink(temp.constData());
    if (::symlink(to.constData(), temp.constData()) == 0 && ::rename(temp.constData(), link.constData()) == 0)
      ++planted;
  }
  std::printf("%ld\n", planted);
  return 0;
}

// Nobody answers: every message is printed and closed.
class TOnbemand : public TPresenter {
 public:
  rMessageDialogAnswer ShowMessageDialog(const rMessageDialogRequest& request) override {
    std::printf("message: %s\n", qPrintable(request.footer));
    return {};
  }
  void PlaySound(tSystemSound) override {}
  int ShowModalForm(QDialog&) override { return QDialog::Rejected; }
  rFileDialogAnswer ShowFileDialog(const rFileDialogRequest&) override { return {}; }
};

// Yes to every question.
class TJa : public TOnbemand {
 public:
  rMessageDialogAnswer ShowMessageDialog(const rMessageDialogRequest& request) override {
    std::printf("question: %s\n", qPrintable(request.instruction));
    rMessageDialogAnswer ja;
    ja.button = 100;
    return ja;
  }
};

int EditorSave(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("BREVANTO_PROGRAM_DIR", argv[2]);
  QApplication app(argc, argv);
  InstallPresenter(std::make_unique<TJa>());
  TInternationaliseerForm* form = InternationaliseerderAanmaken();
  form->EditorOpenen();
  for (TMemTable* tabel : {form->dxMemData1(), form->dxMemData2()}) {
    tabel->First();
    tabel->Edit();
    tabel->FieldByName(QStringLiteral("E")).SetAsString(QStringLiteral("changed"));
    tabel->Post();
  }
  for (const auto& [naam, opslaan] : {std::pair{"general", &TInternationaliseerForm::AlgemeenOpslaan},
                                      std::pair{"messages", &TInternationaliseerForm::BerichtenOpslaan}}) {
    try {
      std::printf("%s saved: %d\n", naam, (form->*opslaan)() ? 1 : 0);
    } catch (const std::exception& e) {
      std::printf("%s error: %s\n", naam, e.what());
    }
  }
  std::printf("general changed: %d\nmessages changed: %d\n", form->IetsGewijzigdGeneral ? 1 : 0,
              form->IetsGewijzigdMessages ? 1 : 0);
  InternationaliseerderVrijgeven();
  return 0;
}

int PicturesResize(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("BREVANTO_PROGRAM_DIR", argc > 3 ? argv[3] : "");
  QApplication app(argc, argv);
  const QStringList a = QCoreApplication::arguments().mid(2);
  InstallPresenter(std::make_unique<TOnbemand>());
  InternationaliseerderAanmaken();
  TCentralModule central;
  central.SetAdminFolder(a.value(0));
  QList<int> kinds;
  for (const QString& kind : a.mid(2))
    kinds << kind.toInt();
  std::printf("handled: %d\n", AfbeeldingenTerugSchalen(kinds));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && QByteArray(argv[1]) == "editor-save")
    return EditorSave(argc, argv);
  if (argc >= 3 && QByteArray(argv[1]) == "resize-pictures")
    return PicturesResize(argc, argv);
  QCoreApplication app(argc, argv);
  const QStringList a = QCoreApplication::arguments().mid(1);
  if (a.size() == 4 && a[0] == QLatin1String("ini-keys")) {
    int failed = 0;
    for (int i = 1; i <= a[3].toInt(); ++i) {
      QString error;
      if (!TSectionlessIni::WriteValue(a[1], a[2] + QString::number(i), QStringLiteral("v%1").arg(i), &error)) {
        ++failed;
        std::printf("failed: %s\n", qPrintable(error));
      }
    }
    return failed == 0 ? 0 : 1;
  }
  if ((a.size() == 3 || a.size() == 4) && a[0] == QLatin1String("lokaal")) {
    int failed = 0;
    for (int i = 1; i <= a[2].toInt(); ++i) {
      QString error;
      const QString value = a.size() == 4 ? a[3] : QStringLiteral("v%1").arg(i);
      if (!LokaleInstellingOpslaan(a[1] + QString::number(i), value, &error)) {
        ++failed;
        std::printf("failed: %s\n", qPrintable(error));
      }
    }
    return failed == 0 ? 0 : 1;
  }
  if (a.size() == 4 && a[0] == QLatin1String("register")) {
    try {
      return DbServerBlokRegistreren(a[1], QStringLiteral("127.0.0.1"), a[3], a[2]) ? 0 : 1;
    } catch (const std::exception& e) {
      std::printf("failed: %s\n", e.what());
      return 1;
    }
  }
  if (a.size() == 4 && a[0] == QLatin1String("links"))
    return Links(a[1], a[2], a[3]);
  if (a.size() == 2 && a[0] == QLatin1String("work-folder")) {
    TWorkFolder folder(a[1]);
    if (!folder.isValid())
      return 1;
    WriteFile(folder.filePath(QStringLiteral("database.sqlite")));
    std::printf("%s\n", qPrintable(folder.path()));
    std::fflush(stdout);
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    return 0;
  }
  if (a.size() == 6 && a[0] == QLatin1String("lightbox-claim")) {
    while (!QFileInfo::exists(a[5]))
      QThread::usleep(200);
    int fouten = 0;
    for (int i = 0; i < a[4].toInt(); ++i) {
      const QString pad = LightboxNaamClaimen(a[1], a[2].toInt(), a[3]);
      if (pad.isEmpty())
        ++fouten;
      std::printf("%s\n", qPrintable(pad));
    }
    std::fflush(stdout);
    return fouten == 0 ? 0 : 1;
  }
  std::fprintf(stderr, "usage: brevanto-test-files ini-keys|lokaal|register|links ...\n");
  return 2;
}
