// bench-resizeimages [--work DIR] [--pictures N]
//
// Shrinking the stored pictures in place: writes N (500) JPEGs of 3,000 by
// 2,000 pixels, half into the articles' big folder and half into their zoom
// folder, of an administration folder in the work folder, runs the
// unattended resize (as the administration check does) twice, and then
// fully decodes the shrunk pictures once. The sizes are the settings'
// defaults (400 and 1,200). The second run finds every picture fitting; it
// reads only their headers. Prints:
//   resize-images: N pictures, first run F s, second run S s, full decode D s; ratio S/D R
#include "data/administrations/U_Mappen.h"
#include "platform/ui/U_Presenter.h"
#include "shell/services/U_CentralModule.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace brevanto;

namespace {

// Nothing may wait for a user: every question is printed and closed.
class TBenchPresenter : public TPresenter {
 public:
  rMessageDialogAnswer ShowMessageDialog(const rMessageDialogRequest& request) override {
    std::fprintf(stderr, "message: %s %s\n", qPrintable(request.instruction), qPrintable(request.content));
    return {};
  }
  void PlaySound(tSystemSound) override {}
  int ShowModalForm(QDialog&) override { return 2; }
  rFileDialogAnswer ShowFileDialog(const rFileDialogRequest&) override { return {}; }
};

double Seconden(const QElapsedTimer& timer) {
  return timer.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addOption({"work", "folder for the administration (a temporary one by default)", "dir"});
  parser.addOption({"pictures", "number of pictures (500)", "n", "500"});
  parser.process(app);
  const int aantal = qMax(2, parser.value("pictures").toInt());
  QTemporaryDir tijdelijk;
  const QString werk = parser.isSet("work") ? parser.value("work") : tijdelijk.path();
  const QString admin = werk + "/resize-admin";
  QDir(admin).removeRecursively();
  QDir().mkpath(admin);
  InstallPresenter(std::make_unique<TBenchPresenter>());
  TCentralModule central;
  central.SetAdminFolder(admin);

  // One picture encoded once, written under every name.
  QImage beeld(3000, 2000, QImage::Format_RGB32);
  for (int y = 0; y < beeld.height(); ++y) {
    auto* regel = reinterpret_cast<QRgb*>(beeld.scanLine(y));
    for (int x = 0; x < beeld.width(); ++x)
      regel[x] = qRgb((x * 7 + y) & 0xFF, (x ^ y) & 0xFF, (y * 3) & 0xFF);
  }
  const QString voorbeeld = werk + "/voorbeeld.jpg";
  if (!beeld.save(voorbeeld, "JPG", 90)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(voorbeeld));
    return 1;
  }
  const QStringList mappen{GeefMapPicturesArticlesBig(), GeefMapPicturesArticlesZoom()};
  QStringList bestanden;
  for (int i = 0; i < aantal; ++i) {
    const QString bestand = mappen[i % 2] + QStringLiteral("/%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
    if (!QFile::copy(voorbeeld, bestand)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(bestand));
      return 1;
    }
    bestanden << bestand;
  }

  QElapsedTimer timer;
  timer.start();
  central.ResizeImages(true);
  const double eerste = Seconden(timer);
  timer.restart();
  central.ResizeImages(true);
  const double tweede = Seconden(timer);
  timer.restart();
  qint64 pixels = 0;
  for (const QString& bestand : bestanden) {
    QImageReader lezer(bestand);
    const QImage gelezen = lezer.read();
    if (gelezen.isNull() || qMax(gelezen.width(), gelezen.height()) > 1200) {
      std::fprintf(stderr, "%s was not shrunk\n", qPrintable(bestand));
      return 1;
    }
    pixels += qint64(gelezen.width()) * gelezen.height();
  }
  const double decode = Seconden(timer);
  std::printf("resize-images: %d pictures, first run %.2f s, second run %.3f s, full decode %.3f s; ratio S/D %.3f\n",
              aantal, eerste, tweede, decode, decode > 0 ? tweede / decode : 0.0);
  std::fprintf(stderr, "(%lld pixels decoded)\n", static_cast<long long>(pixels));
  QDir(admin).removeRecursively();
  return 0;
}
