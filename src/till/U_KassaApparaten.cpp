/*
 * Turns a port index into a port name, a workstation key and a device path, and sends the bytes
 * for the cash drawer and the customer display there. OpenCashDrawer and ShowOnCustomerDisplay
 * settle the bytes and line settings; both go through Schrijf, which looks the path up for each
 * write, has a device's first failure reported and hands the result back. An unknown index or name
 * falls back to COM1. The set of paths already reported is the state kept between calls. The
 * colour functions at the end stand apart from the devices.
 */
#include "till/U_KassaApparaten.h"

#include <QMutex>
#include <QSet>

#include <cstdio>

#include "data/datamodule/U_ArtikelOpzoeken.h"
#include "data/settings/U_InstellingSleutels.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "platform/text/U_TextEncoding.h"

namespace brevanto {
namespace {

// The position in the table below is the index the port lists pass in: 4 is Lpt1, 7 is USB.
// Reordering it would pair list positions with other devices.
struct rPoort {
  const char* naam;
  tLokaleSleutel sleutel;
};

// Index to port name, and the workstation key of its device path.
constexpr rPoort kPoorten[] = {
    {"Com1", tLokaleSleutel::Device_COM1}, {"Com2", tLokaleSleutel::Device_COM2}, {"Com3", tLokaleSleutel::Device_COM3},
    {"Com4", tLokaleSleutel::Device_COM4}, {"Lpt1", tLokaleSleutel::Device_LPT1}, {"Lpt2", tLokaleSleutel::Device_LPT2},
    {"Lpt3", tLokaleSleutel::Device_LPT3}, {"USB", tLokaleSleutel::Device_USB},
};
constexpr const char* kAnderePoort = "com1";

// Compares the whole name without regard to case, so the fallback com1 finds Com1, while a name
// that still has its colon finds nothing.
const rPoort* PoortVanNaam(const QString& apparaatNaam) {
  for (const rPoort& p : kPoorten) {
    if (apparaatNaam.compare(QLatin1String(p.naam), Qt::CaseInsensitive) == 0)
      return &p;
  }
  return nullptr;
}

// The first failure of each device per run goes to standard error, so that
// whoever sets the till up sees why the drawer stays shut; the cashier sees
// nothing.
void MeldEersteFout(const QString& pad, const serial::rPoortResultaat& r) {
  // A write that succeeded is still reported when some line settings were refused.
  if (r.Gedaan() && r.GeweigerdeInstellingen.isEmpty())
    return;
  static QMutex slot;
  static QSet<QString> gemeld;
  {
    // The path goes into the set under the lock and before the message is written, so two threads
    // failing on one device give one line.
    QMutexLocker vast(&slot);
    if (gemeld.contains(pad))
      return;
    gemeld.insert(pad);
  }
  QString tekst = r.Tekst;
  if (r.Uitkomst == serial::tPoortUitkomst::GeenToegang)
    tekst += QStringLiteral(" (add the user to the group dialout)");
  const QByteArray regel = QStringLiteral("till device: ").toLocal8Bit() + tekst.toLocal8Bit() + '\n';
  std::fwrite(regel.constData(), 1, static_cast<size_t>(regel.size()), stderr);
}

serial::rPoortResultaat Schrijf(int poortIndex, const QByteArray& bytes, const serial::rLijnInstellingen& lijn) {
  const QString pad = KassaApparaatPad(poortIndex);
  std::optional<serial::rLijnInstellingen> serieel;
  // Lpt and USB ports get no line settings, whatever the caller passed.
  if (IsSerielePoort(KassaApparaatNaam(poortIndex)))
    serieel = lijn;
  serial::rPoortResultaat r = serial::SchrijfNaarApparaat(pad, bytes, serieel);
  MeldEersteFout(pad, r);
  return r;
}

// A number as the settings text gives it, or the fallback when it is none.
int GetalOf(const QString& tekst, int standaard) {
  // Empty text or "8N" gives the fallback, but "0" is a number and is returned as 0.
  bool ok = false;
  const int waarde = tekst.trimmed().toInt(&ok);
  return ok ? waarde : standaard;
}

// Lowers each channel by p percent of itself, rounded down.
QColor Donkerder(QRgb kleur, int procent) {
  if (procent < 1)
    return QColor(kleur);
  const int p = procent > 100 ? 100 : procent;
  // Integer division rounds down the part taken off: 192 at 20 percent loses 38 and becomes 154.
  // The cap at 100 keeps a channel from going below 0.
  const auto kanaal = [p](int c) { return c - c * p / 100; };
  return QColor(kanaal(qRed(kleur)), kanaal(qGreen(kleur)), kanaal(qBlue(kleur)));
}

}  // namespace

QString KassaPoortNaam(int index) {
  // A combo box without a selection has index -1, which ends at com1.
  if (index >= 0 && index < static_cast<int>(std::size(kPoorten)))
    return QLatin1String(kPoorten[index].naam);
  return QLatin1String(kAnderePoort);
}

QString KassaApparaatNaam(int index) {
  return KassaPoortNaam(index).remove(QLatin1Char(':'));
}

bool IsSerielePoort(const QString& apparaatNaam) {
  return apparaatNaam.startsWith(QLatin1String("COM"), Qt::CaseInsensitive);
}

QString KassaApparaatSleutel(const QString& apparaatNaam) {
  const rPoort* p = PoortVanNaam(apparaatNaam);
  return QLatin1String(LokaleSleutelInfo(p ? p->sleutel : tLokaleSleutel::Device_COM1).tekst);
}

QString KassaApparaatPad(int index) {
  const rPoort* p = PoortVanNaam(KassaApparaatNaam(index));
  const rLokaleSleutel& info = LokaleSleutelInfo(p ? p->sleutel : tLokaleSleutel::Device_COM1);
  const QString pad = LokaleInstellingOphalen(QLatin1String(info.tekst));
  // An empty setting stands for the key's own default path, so clearing it restores that default.
  return pad.isEmpty() ? QString::fromLatin1(info.standaard.s) : pad;
}

QByteArray LadeBytes() {
  return QByteArray(1, '\x01');
}

QByteArray KlantDisplayBytes(const QString& regel1, const QString& regel2, bool knipperen) {
  // A control character in a description would clear or move the display.
  const auto zichtbaar = [](QString tekst) {
    for (QChar& c : tekst) {
      if (c.unicode() < 0x20)
        c = QLatin1Char(' ');
    }
    return EncodeWindows1252(tekst);
  };
  QByteArray bytes;
  bytes.append('\x1F');
  bytes.append('\x45');
  bytes.append(knipperen ? '\x14' : '\x00');
  bytes.append('\x0C');
  bytes.append('\x0B');
  bytes.append(zichtbaar(regel1));
  bytes.append('\x0B');
  bytes.append('\x0A');
  bytes.append(zichtbaar(regel2));
  return bytes;
}

serial::rLijnInstellingen KlantDisplayLijn(const QString& baud, const QString& bytesize, const QString& stopbits) {
  serial::rLijnInstellingen lijn;
  lijn.Baud = GetalOf(baud, 9600);
  lijn.DataBits = GetalOf(bytesize, 8);
  lijn.EvenParity = true;
  lijn.StopBitsCode = GetalOf(stopbits, 1);
  return lijn;
}

serial::rPoortResultaat OpenCashDrawer(int poortIndex) {
  serial::rLijnInstellingen lijn;
  lijn.Baud = 300;
  lijn.DataBits = 7;
  lijn.EvenParity = true;
  lijn.StopBitsCode = 1;
  return Schrijf(poortIndex, LadeBytes(), lijn);
}

serial::rPoortResultaat ShowOnCustomerDisplay(int poortIndex, const QString& regel1, const QString& regel2,
                                              bool knipperen) {
  // Takes the line settings from the sales settings on each call; the other overload lets a caller
  // supply its own.
  return ShowOnCustomerDisplay(
      poortIndex, regel1, regel2, knipperen,
      KlantDisplayLijn(GetSales_POS_Customerdisplay_Baudrate(), GetSales_POS_Customerdisplay_Bytesize(),
                       GetSales_POS_Customerdisplay_Stopbits()));
}

serial::rPoortResultaat ShowOnCustomerDisplay(int poortIndex, const QString& regel1, const QString& regel2,
                                              bool knipperen, const serial::rLijnInstellingen& lijn) {
  return Schrijf(poortIndex, KlantDisplayBytes(regel1, regel2, knipperen), lijn);
}

QColor PosColorByIndex(int kleurNummer) {
  switch (kleurNummer) {
    case 1:
      return Donkerder(qRgb(0xC0, 0xDC, 0xC0), 20);
    case 2:
      return Donkerder(qRgb(0xFF, 0xFB, 0xF0), 20);
    case 3:
      return QColor(0x80, 0x80, 0x80);
    case 4:
      return QColor(0xFF, 0x00, 0xFF);
    case 5:
      return QColor(0x00, 0x80, 0x80);
    case 6:
      return QColor(0xFF, 0x00, 0x00);
    case 7:
      return Donkerder(qRgb(0x00, 0xFF, 0x00), 10);
    case 8:
      return Donkerder(qRgb(0xFF, 0xFF, 0x00), 10);
    case 9:
      return Donkerder(qRgb(0x00, 0xFF, 0xFF), 10);
    default:
      return QColor(0x34, 0x69, 0xBA);
  }
}

QColor PosColorForArticle(int artikelnummer, int standaardNummer) {
  // standaardNummer counts only when there is no article; an article whose colour number is
  // outside 1 to 8 gets the default colour of PosColorByIndex instead.
  return PosColorByIndex(artikelnummer > 0 ? GeefArtikelPoscolor(artikelnummer) : standaardNummer);
}

}  // namespace brevanto
