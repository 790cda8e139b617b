#pragma once
// Pushes a customer's stored password hash to the shop servers: per shop
// that publishes automatically, the shop's users list "data/users/index.lst"
// names the login's user id, whose file "user_<id>.xml" gets the hash (and
// the salt) in its password (and salt) element and goes back under the same
// name. Through the transport window (FTP or SFTP as the shop's profile
// says), under the shared progress window with cancel.
//
//   WachtwoordOnlineUpdaten(this, klantnummer);   // the command

#include <QString>

class QWidget;

namespace brevanto {

class TFTPDialoog;

// The user id of the login in the text of "index.lst": the first field of
// the first line whose second field (fields split on ":") equals the login
// exactly, case and all. Taken only when it is digits: it becomes a local
// and a remote file name. Empty when no line gives one.
QString WachtwoordOnlineGebruikerId(const QString& indexTekst, const QString& inlognaam);

// The user file with the hash in its password element: the content of the
// first password element found (without regard to case, attributes kept)
// decides which elements are rewritten: every one with that content gets
// "<![CDATA[" + hash + "]]>". The salt element likewise gets the salt, or is
// removed when the salt is empty. False (the text unchanged) when the file
// has no password element.
bool WachtwoordOnlineBestandBijwerken(QString& tekst, const QString& hash, const QString& salt);

// One shop's update on a window that is connected: downloads, rewrites and
// uploads; true when the user file went back. Shows 30757 when the users
// folder cannot be opened.
bool WachtwoordOnlineWinkelBijwerken(TFTPDialoog& ftp, const QString& doelmap, const QString& inlognaam,
                                     const QString& hash, const QString& salt);

// The command for that customer: 30907 without login name; otherwise asks
// 30906 and updates every shop whose "EOrders_FTPNotAutoPublish" is off,
// 30907 for each one that was not updated.
void WachtwoordOnlineUpdaten(QWidget* parent, int klantnummer);

}  // namespace brevanto
