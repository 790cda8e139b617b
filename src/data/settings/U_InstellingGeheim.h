#pragma once
// Secrets in an administration's settings (passwords, tokens, API secrets)
// are kept encrypted in the settings table, so that a copy of the database
// alone does not reveal them.
//
// The key is a random 256-bit key in the file "secrets.key" of the
// administration folder, made the first time a secret is written. It travels
// with the administration (backups, other workstations, other users of the
// administration), and it is readable only by the users who may open the
// administration: the owner, and the folder's group when the folder is open
// to its group; never by others.
//
// A protected value is "brenc1:" followed by the base64 of a fresh 96-bit
// nonce, the AES-256-GCM cipher text and its 128-bit tag. The settings key
// (lower case) is authenticated with it, so a protected value copied under
// another key does not decrypt.

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace brevanto {

// The administration's key cannot be read or made; the text says why (never
// anything of the secret).
class EGeheimFout : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The key file of an administration folder.
QString GeheimSleutelBestand(const QString& adminFolder);

// Whether a stored value is in the protected form.
bool IsBeschermd(const QString& stored);

// The protected form of a value for a settings key; an empty value stays
// empty. Makes the administration's key when it has none yet. Throws
// EGeheimFout when the key cannot be read or made.
QString GeheimBeschermen(const QString& adminFolder, const QString& sleutel, const QString& waarde);

// The plain value of a stored value: a value not in the protected form comes
// back unchanged (values stored before protection was used). A protected
// value that cannot be decrypted (no key, another administration's key, a
// damaged text) gives an empty text and *ok false.
QString GeheimOntsleutelen(const QString& adminFolder, const QString& sleutel, const QString& opgeslagen,
                           bool* ok = nullptr);

// A key of 256 bits for one purpose ("doel", a fixed text of the caller),
// derived from the administration's key with HKDF-SHA-256: a value made
// with it (a keyed hash of a code) stays valid wherever the administration's
// key goes, while no two purposes share a key. Makes the administration's
// key when it has none yet; throws EGeheimFout when it cannot be read or
// made.
QByteArray GeheimAfgeleideSleutel(const QString& adminFolder, const QString& doel);

// Forgets the keys read so far (when an administration closes or opens). A
// key is also read anew when its file is no longer the one it was read from
// (another administration unpacked or restored at the same path).
void GeheimSleutelsVergeten();

}  // namespace brevanto
