#pragma once
// Reading an FTP server's folder listing: the names of a LIST reply in the
// Unix "ls -l" form (names with spaces, "name -> target" links) or the DOS
// and IIS form, and of an MLSD reply by its facts. "." and ".." and lines of
// no known form are left out; folders stay in.

#include <QByteArray>
#include <QStringList>

namespace brevanto {

QStringList FTPLijstNamen(const QByteArray& antwoord);
QStringList FTPMlsdNamen(const QByteArray& antwoord);

}  // namespace brevanto
