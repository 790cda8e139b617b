#pragma once
// The program's own byte stream cipher and the shop's password hashes.
//
// The stream cipher keeps one 16-bit register started from a 16-bit key and
// fed back with every ciphered byte, so one changed byte changes every byte
// after it. It serves the article export files that the program writes and
// later reads back. It is NOT a protection for passwords: a 16-bit key can be
// searched in an instant. Passwords are stored as salted slow hashes.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <stdexcept>

namespace brevanto {

// A cipher file could not be read or written; the text names file and reason.
class ECipherFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Enciphers 8-bit text; the result has the same length. There is no text
// decipher: callers compare enciphered forms.
QByteArray EncryptString(const QByteArray& text, std::uint16_t key);

// Enciphers (or deciphers) the source file into the target file. Source and
// target may be the same file: the target is replaced only once it is
// complete, so a failure leaves the old file as it was. Throws
// ECipherFileError when the source cannot be read or the target not written.
void EncryptFile(const QString& sourceFile, const QString& targetFile, std::uint16_t key);
void DecryptFile(const QString& sourceFile, const QString& targetFile, std::uint16_t key);

// The bcrypt hash of a shop customer's password in the form the shop's PHP
// side checks with password_verify: "$2y$", the cost as two digits, "$", the
// 22-character salt and the 31-character hash. A fresh random salt is drawn
// for every call; salt receives the 22-character bcrypt salt that the hash
// carries (a storable text). The password is hashed as UTF-8; bcrypt uses at
// most its first 72 bytes, as PHP does.
//
// Returns an empty text (and an empty salt) when no hash can be made: a cost
// outside 4..31, or a password holding a NUL character (bcrypt would ignore
// everything after it). Never store an empty result as a password hash.
QString HashShopPassword(const QString& password, int cost, QString& salt);

// Whether a text has the form of a bcrypt hash this program makes or checks:
// "$2y$" (or "$2b$"/"$2a$"), a cost of two digits, "$" and 53 characters of
// bcrypt's base64 alphabet.
bool IsBcryptHash(const QString& hash);
// Whether the password hashes to the bcrypt hash (with its salt and cost).
// The two hashes are compared in constant time. False for a hash that is not
// one (IsBcryptHash) and for a password holding a NUL character.
bool BcryptPasswordMatches(const QString& password, const QString& hash);

}  // namespace brevanto
