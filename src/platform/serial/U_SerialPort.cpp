#include "platform/serial/U_SerialPort.h"

#include <QSerialPort>

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace brevanto::serial {
namespace {

QString Systeem(int fout) {
  return QString::fromLocal8Bit(std::strerror(fout));
}

rPoortResultaat Mislukt(tPoortUitkomst uitkomst, const QString& pad, const QString& waarom) {
  return {uitkomst, {}, pad + QStringLiteral(": ") + waarom};
}

// Why a device cannot be opened for writing, judged from the path alone;
// none when it looks usable. A FIFO or a file is never opened: opening a FIFO
// for writing would wait for a reader.
std::optional<rPoortResultaat> PadFout(const QString& pad, const QByteArray& naam) {
  if (pad.isEmpty())
    return Mislukt(tPoortUitkomst::Ontbreekt, QStringLiteral("(no path)"), QStringLiteral("no device path set"));
  struct stat info {};
  if (::stat(naam.constData(), &info) != 0) {
    const int fout = errno;
    if (fout == EACCES)
      return Mislukt(tPoortUitkomst::GeenToegang, pad, Systeem(fout));
    return Mislukt(tPoortUitkomst::Ontbreekt, pad, Systeem(fout));
  }
  if (!S_ISCHR(info.st_mode))
    return Mislukt(tPoortUitkomst::GeenApparaat, pad, QStringLiteral("not a character device"));
  if (::access(naam.constData(), W_OK) != 0)
    return Mislukt(tPoortUitkomst::GeenToegang, pad, Systeem(errno));
  return std::nullopt;
}

rPoortResultaat SchrijfSerieel(const QString& pad, const QByteArray& bytes, const rLijnInstellingen& lijn,
                               const std::function<void()>& naInstellen) {
  QSerialPort poort;
  poort.setPortName(pad);
  if (!poort.open(QIODevice::WriteOnly)) {
    // The path was checked: what is left is the lock or TIOCEXCL of another
    // open, or a permission the check could not see.
    const bool toegang =
        poort.error() == QSerialPort::PermissionError && ::access(pad.toLocal8Bit().constData(), W_OK) != 0;
    if (poort.error() == QSerialPort::DeviceNotFoundError)
      return Mislukt(tPoortUitkomst::Ontbreekt, pad, poort.errorString());
    return Mislukt(toegang ? tPoortUitkomst::GeenToegang : tPoortUitkomst::Bezet, pad, poort.errorString());
  }
  rPoortResultaat resultaat;
  const auto weiger = [&resultaat](const QString& instelling) {
    if (!resultaat.GeweigerdeInstellingen.contains(instelling))
      resultaat.GeweigerdeInstellingen.append(instelling);
  };
  const QString baud = QStringLiteral("baud rate %1").arg(lijn.Baud);
  const QString bits = QStringLiteral("data bits %1").arg(lijn.DataBits);
  const QString pariteit = QStringLiteral("parity");
  const QString stop = QStringLiteral("stop bits code %1").arg(lijn.StopBitsCode);
  // Each setting on its own: one the port refuses leaves the others, and the
  // bytes go out with what the port has.
  if (lijn.Baud <= 0 || !poort.setBaudRate(lijn.Baud))
    weiger(baud);
  if (lijn.DataBits < 5 || lijn.DataBits > 8 || !poort.setDataBits(static_cast<QSerialPort::DataBits>(lijn.DataBits)))
    weiger(bits);
  if (!poort.setParity(lijn.EvenParity ? QSerialPort::EvenParity : QSerialPort::NoParity))
    weiger(pariteit);
  // Termios knows one or two stop bits; one and a half (code 1) is refused
  // and the port keeps its own.
  if (lijn.StopBitsCode == 0 || lijn.StopBitsCode == 2) {
    if (!poort.setStopBits(lijn.StopBitsCode == 0 ? QSerialPort::OneStop : QSerialPort::TwoStop))
      weiger(stop);
  } else {
    weiger(stop);
  }
  poort.setFlowControl(QSerialPort::NoFlowControl);
  poort.clearError();
  // A device can take a setting without an error and still not keep it (a
  // pseudo-terminal stays 8 bits without parity): what it kept counts.
  termios nu{};
  if (::tcgetattr(static_cast<int>(poort.handle()), &nu) == 0) {
    if (lijn.DataBits >= 5 && lijn.DataBits <= 8) {
      static constexpr tcflag_t kGrootte[] = {CS5, CS6, CS7, CS8};
      if ((nu.c_cflag & CSIZE) != kGrootte[lijn.DataBits - 5])
        weiger(bits);
    }
    const bool even = (nu.c_cflag & PARENB) && !(nu.c_cflag & PARODD);
    if (even != lijn.EvenParity)
      weiger(pariteit);
    if ((lijn.StopBitsCode == 0 || lijn.StopBitsCode == 2) && bool(nu.c_cflag & CSTOPB) != (lijn.StopBitsCode == 2))
      weiger(stop);
  }
  if (naInstellen)
    naInstellen();

  const qint64 geschreven = poort.write(bytes);
  bool weg = geschreven == bytes.size();
  while (weg && poort.bytesToWrite() > 0) {
    if (!poort.waitForBytesWritten(1000))
      weg = false;
  }
  if (!weg) {
    const QString waarom = poort.errorString();
    poort.close();
    return Mislukt(tPoortUitkomst::SchrijvenMislukt, pad, waarom);
  }
  // Closing puts the port's own settings back at once: the last bytes must
  // have left the line at our baud rate first.
  ::tcdrain(static_cast<int>(poort.handle()));
  poort.close();
  if (!resultaat.GeweigerdeInstellingen.isEmpty())
    resultaat.Tekst = pad + QStringLiteral(": refused ") + resultaat.GeweigerdeInstellingen.join(QStringLiteral(", "));
  return resultaat;
}

rPoortResultaat SchrijfApparaat(const QString& pad, const QByteArray& naam, const QByteArray& bytes) {
  // Never created; O_NONBLOCK only for the open, so that a device that
  // turned into something else meanwhile cannot make it wait.
  const int fd = ::open(naam.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int fout = errno;
    switch (fout) {
      case ENOENT:
      case ENXIO:
      case ENODEV:
        return Mislukt(tPoortUitkomst::Ontbreekt, pad, Systeem(fout));
      case EACCES:
      case EPERM:
        return Mislukt(tPoortUitkomst::GeenToegang, pad, Systeem(fout));
      case EBUSY:
        return Mislukt(tPoortUitkomst::Bezet, pad, Systeem(fout));
      case EISDIR:
        return Mislukt(tPoortUitkomst::GeenApparaat, pad, QStringLiteral("not a character device"));
      default:
        return Mislukt(tPoortUitkomst::SchrijvenMislukt, pad, Systeem(fout));
    }
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) {
    ::close(fd);
    return Mislukt(tPoortUitkomst::GeenApparaat, pad, QStringLiteral("not a character device"));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  qsizetype weg = 0;
  while (weg < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + weg, static_cast<size_t>(bytes.size() - weg));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      const int fout = n < 0 ? errno : EIO;
      ::close(fd);
      return Mislukt(tPoortUitkomst::SchrijvenMislukt, pad, Systeem(fout));
    }
    weg += n;
  }
  if (::close(fd) != 0 && errno != EINTR)
    return Mislukt(tPoortUitkomst::SchrijvenMislukt, pad, Systeem(errno));
  return {};
}

}  // namespace

rPoortResultaat SchrijfNaarApparaat(const QString& pad, const QByteArray& bytes,
                                    const std::optional<rLijnInstellingen>& lijn,
                                    const std::function<void()>& naInstellen) {
  const QByteArray naam = pad.toLocal8Bit();
  if (naam.contains('\0'))
    return Mislukt(tPoortUitkomst::Ontbreekt, pad, QStringLiteral("not a device path"));
  if (std::optional<rPoortResultaat> fout = PadFout(pad, naam))
    return *fout;
  if (lijn)
    return SchrijfSerieel(pad, bytes, *lijn, naInstellen);
  return SchrijfApparaat(pad, naam, bytes);
}

}  // namespace brevanto::serial
