#pragma once
// Writing a few bytes to a device of the till (cash drawer, pole display):
// open an existing device by path, apply the line settings of a serial port,
// write, close. No handle lives between calls, so another program (or the
// next call) finds the device free again.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace brevanto::serial {

enum class tPoortUitkomst {
  Gedaan,           // every byte written
  Ontbreekt,        // no such path (or an empty path)
  GeenApparaat,     // the path is no character device (a file, a folder, ...)
  Bezet,            // another program holds the port
  GeenToegang,      // no permission to write to it
  SchrijvenMislukt  // opened, but the bytes did not go out
};

// The stop bits as the till's settings code them: 0 one, 1 one and a half,
// 2 two.
struct rLijnInstellingen {
  int Baud = 9600;
  int DataBits = 8;
  bool EvenParity = true;
  int StopBitsCode = 0;
};

struct rPoortResultaat {
  tPoortUitkomst Uitkomst = tPoortUitkomst::Gedaan;
  // The line settings the port refused (left as the port had them); the
  // bytes were written all the same.
  QStringList GeweigerdeInstellingen;
  // What happened, for the log or standard error; empty when done.
  QString Tekst;
  bool Gedaan() const { return Uitkomst == tPoortUitkomst::Gedaan; }
};

// Writes bytes to the device at path. With line settings it is a serial
// port: opened exclusively (a lock file and TIOCEXCL), each setting applied
// on its own, no flow control, the write waited for up to one second. Without
// them the device is opened for writing only and must be a character device.
// A path is never created. naInstellen, when given, runs once the line
// settings are applied and before the bytes are written (the port restores
// its own settings when it is closed, so a test reads them back there).
rPoortResultaat SchrijfNaarApparaat(const QString& pad, const QByteArray& bytes,
                                    const std::optional<rLijnInstellingen>& lijn,
                                    const std::function<void()>& naInstellen = {});

}  // namespace brevanto::serial
