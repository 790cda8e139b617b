#include "relations/U_PrinterKeuze.h"

#include <QPrinterInfo>

#include <cmath>

#include "relations/U_DataMod_Print.h"

namespace brevanto {

namespace {

// The queue's printer as the print dialog sees it; null when the print
// system does not know it.
QPrinterInfo PrinterVan(const QString& wachtrij) {
  const QString naam = wachtrij.isEmpty() ? print::StandaardWachtrij() : wachtrij;
  if (naam.isEmpty())
    return {};
  return QPrinterInfo::printerInfo(naam);
}

// Whether the printer says anything of duplex: a queue without a driver
// description offers only "none", which means "not told".
bool MeldtDuplex(const QPrinterInfo& printer) {
  const QList<QPrinter::DuplexMode> modi = printer.supportedDuplexModes();
  return modi.contains(QPrinter::DuplexLongSide) || modi.contains(QPrinter::DuplexShortSide);
}

int StandaardDuplexVan(const QPrinterInfo& printer) {
  if (printer.isNull() || !MeldtDuplex(printer))
    return 0;
  switch (printer.defaultDuplexMode()) {
    case QPrinter::DuplexLongSide:
      return 1;
    case QPrinter::DuplexShortSide:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

QString WachtrijVanIndex(int index) {
  if (index < 0)
    return {};
  const QStringList printers = GetPrinterList();
  return index < printers.size() ? printers.at(index) : QString();
}

int PrinterStandaardDuplex(int index) {
  return StandaardDuplexVan(PrinterVan(WachtrijVanIndex(index)));
}

tDuplexModus PrinterDuplexModus(int index) {
  switch (PrinterStandaardDuplex(index)) {
    case 1:
      return dmHorizontaal;
    case 2:
      return dmVerticaal;
    default:
      return dmSimplex;
  }
}

QString ZijdenVanWachtrij(const QString& wachtrij) {
  const QPrinterInfo printer = PrinterVan(wachtrij);
  if (printer.isNull() || !MeldtDuplex(printer))
    return {};
  switch (StandaardDuplexVan(printer)) {
    case 1:
      return QStringLiteral("two-sided-long-edge");
    case 2:
      return QStringLiteral("two-sided-short-edge");
    default:
      return QStringLiteral("one-sided");
  }
}

QString MediaVoorPagina(const QSizeF& punten) {
  if (punten.isEmpty())
    return {};
  // std::nearbyint rounds in the current mode, which is to nearest, halves
  // to even.
  const auto mm = [](qreal p) { return static_cast<int>(std::nearbyint(p / 72.0 * 25.4)); };
  const int b = mm(punten.width());
  const int h = mm(punten.height());
  struct rPapier {
    int korte;
    int lange;
    const char* naam;
  };
  static const rPapier papieren[] = {{210, 297, "A4"}, {148, 210, "A5"}, {105, 148, "A6"}, {216, 279, "Letter"}};
  for (const rPapier& p : papieren)
    if ((b == p.korte && h == p.lange) || (b == p.lange && h == p.korte))
      return QString::fromLatin1(p.naam);
  return QStringLiteral("Custom.%1x%2mm").arg(b).arg(h);
}

}  // namespace brevanto
