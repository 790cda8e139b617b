/*
 * Encrypts single setting values with AES-256-GCM under a random key that each administration
 * folder holds in its own file, and derives further keys from it. Encrypting, decrypting and
 * deriving get the key from Sleutel, which uses the cache while the file on disk is unchanged and
 * reads the file otherwise. A missing key is made when encrypting or deriving, not when
 * decrypting. The first two raise on failure, while decrypting reports it through its ok flag.
 */
#include "data/settings/U_InstellingGeheim.h"

#include "platform/files/U_OwnFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace brevanto {
namespace {

constexpr char kVoorvoegsel[] = "brenc1:";
constexpr int kSleutelLengte = 32;
constexpr int kNonceLengte = 12;
constexpr int kTagLengte = 16;

// A key read before, with the identity of the file it came from: another
// administration unpacked or restored at the same path (a history work
// folder, a restore) brings another key file, which is then read anew.
struct rGelezenSleutel {
  QByteArray key;
  dev_t device = 0;
  ino_t inode = 0;
  timespec changed{};
  timespec modified{};
};

QHash<QString, rGelezenSleutel>& GelezenSleutels() {
  static QHash<QString, rGelezenSleutel> keys;
  return keys;
}

bool ZelfdeBestand(const rGelezenSleutel& gelezen, const struct stat& info) {
  return gelezen.device == info.st_dev && gelezen.inode == info.st_ino &&
         gelezen.changed.tv_sec == info.st_ctim.tv_sec && gelezen.changed.tv_nsec == info.st_ctim.tv_nsec &&
         gelezen.modified.tv_sec == info.st_mtim.tv_sec && gelezen.modified.tv_nsec == info.st_mtim.tv_nsec;
}

// Gives one cache entry for different spellings: with /srv as the current folder, "adm/" and
// "/srv/x/../adm" both become "/srv/adm". Symbolic links are not resolved.
QString Genormaliseerd(const QString& adminFolder) {
  return QDir::cleanPath(QDir::current().absoluteFilePath(adminFolder));
}

std::string Fout(const QString& text) {
  return text.toStdString();
}

// An absent file gives an empty result and bestaat false. An unreadable or damaged key raises
// instead, so that Sleutel never takes it for missing and goes on to make a new one.
QByteArray LeesSleutel(const QString& path, bool* bestaat) {
  *bestaat = false;
  QFile file(path);
  if (!file.exists())
    return {};
  *bestaat = true;
  if (!file.open(QIODevice::ReadOnly))
    throw EGeheimFout(
        Fout(QStringLiteral("The key of the administration (%1) cannot be read: %2").arg(path, file.errorString())));
  // One byte more than needed is asked for, so that a file that is too long is noticed: 40 bytes
  // give 33, which is not 32.
  const QByteArray key = file.read(kSleutelLengte + 1);
  if (key.size() != kSleutelLengte)
    throw EGeheimFout(Fout(QStringLiteral("The key of the administration (%1) is damaged.").arg(path)));
  return key;
}

// Makes the key file without ever replacing one: a complete file is written
// under a temporary name and linked to the final name, so that two
// workstations making a key at the same moment end up with the same one.
QByteArray MaakSleutel(const QString& adminFolder, const QString& path) {
  QByteArray key(kSleutelLengte, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kSleutelLengte) != 1)
    throw EGeheimFout("No random numbers for a new key are available.");

  struct stat folderInfo {};
  const QByteArray folder = QFile::encodeName(adminFolder);
  if (::stat(folder.constData(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode))
    throw EGeheimFout(Fout(QStringLiteral("The administration folder %1 does not exist.").arg(adminFolder)));
  // The users who may open the administration: its owner, and its group when
  // the folder is open to the group (group-writable).
  const rFolderModes modes = FolderModes(adminFolder);
  const mode_t mode = modes.secret;

  // Placed beside the final file, because a hard link cannot cross file systems. mkstemp fills in
  // the XXXXXX within temp itself, so the later link and unlink use the real name.
  QByteArray temp = QFile::encodeName(path + QStringLiteral(".XXXXXX"));
  const int fd = ::mkstemp(temp.data());
  if (fd < 0)
    throw EGeheimFout(Fout(QStringLiteral("The key of the administration (%1) cannot be made: %2")
                               .arg(path, QString::fromLocal8Bit(std::strerror(errno)))));
  // The key belongs to the folder's owner and group (also when root makes
  // it), set on the descriptor before the file takes its name.
  if (::geteuid() == 0)
    (void)::fchown(fd, folderInfo.st_uid, folderInfo.st_gid);
  else if (modes.shared)
    (void)::fchown(fd, static_cast<uid_t>(-1), folderInfo.st_gid);
  // Rights are set only after the ownership step; until then the mode mkstemp gives keeps the file
  // to its owner. A short write counts as failed.
  bool written = ::fchmod(fd, mode) == 0 && ::write(fd, key.constData(), key.size()) == key.size();
  // The bytes are flushed before the file gets its final name, to keep a crash from leaving a
  // named but incomplete key.
  written = ::fsync(fd) == 0 && written;
  ::close(fd);
  int linkError = 0;
  // link fails with EEXIST where rename would replace the other key. errno is kept at once, since
  // unlink may change it.
  if (written && ::link(temp.constData(), QFile::encodeName(path).constData()) != 0)
    linkError = errno;
  ::unlink(temp.constData());
  if (!written || (linkError != 0 && linkError != EEXIST))
    throw EGeheimFout(Fout(QStringLiteral("The key of the administration (%1) cannot be made.").arg(path)));
  if (linkError == EEXIST) {  // another workstation was first: use its key
    bool bestaat = false;
    return LeesSleutel(path, &bestaat);
  }
  return key;
}

// A cached key counts only while its file is still there and unchanged; otherwise the entry is
// dropped and the file is read anew.
QByteArray Sleutel(const QString& adminFolder, bool maken) {
  if (adminFolder.isEmpty())
    throw EGeheimFout("No administration is open.");
  const QString folder = Genormaliseerd(adminFolder);
  const QString path = GeheimSleutelBestand(folder);
  const QByteArray encoded = QFile::encodeName(path);
  struct stat info {};
  const bool bekend = ::stat(encoded.constData(), &info) == 0;
  auto found = GelezenSleutels().constFind(folder);
  if (found != GelezenSleutels().constEnd()) {
    if (bekend && ZelfdeBestand(found.value(), info))
      return found.value().key;
    GelezenSleutels().remove(folder);
  }
  bool bestaat = false;
  QByteArray key = LeesSleutel(path, &bestaat);
  if (!bestaat) {
    // Decrypting ends here: a new key could not open values made with the lost one.
    if (!maken)
      throw EGeheimFout(Fout(QStringLiteral("The administration has no key (%1).").arg(path)));
    key = MaakSleutel(folder, path);
  }
  // Remembered with the file it was read from (as it stands now: a key just
  // made, or one another workstation made first).
  if (::stat(encoded.constData(), &info) == 0)
    GelezenSleutels().insert(folder, {key, info.st_dev, info.st_ino, info.st_ctim, info.st_mtim});
  return key;
}

struct rCtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using TCtx = std::unique_ptr<EVP_CIPHER_CTX, rCtxFree>;

// The setting's name is authenticated with the value but not stored in it, so a value copied to
// another setting does not decrypt. Case does not matter: "Naam" and "NAAM" give the same bytes.
QByteArray Aad(const QString& sleutel) {
  return sleutel.toLower().toUtf8();
}

}  // namespace

QString GeheimSleutelBestand(const QString& adminFolder) {
  return Genormaliseerd(adminFolder) + QStringLiteral("/secrets.key");
}

bool IsBeschermd(const QString& stored) {
  return stored.startsWith(QLatin1String(kVoorvoegsel));
}

QString GeheimBeschermen(const QString& adminFolder, const QString& sleutel, const QString& waarde) {
  if (waarde.isEmpty())
    return {};
  const QByteArray key = Sleutel(adminFolder, true);
  // A fresh nonce for each call, as GCM must not see one twice under the same key. The same text
  // encrypted twice therefore gives two different results.
  QByteArray nonce(kNonceLengte, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceLengte) != 1)
    throw EGeheimFout("No random numbers for a nonce are available.");
  const QByteArray plain = waarde.toUtf8();
  const QByteArray aad = Aad(sleutel);
  QByteArray out(plain.size() + kTagLengte, '\0');
  TCtx ctx(EVP_CIPHER_CTX_new());
  int len = 0;
  int total = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  // The order is fixed: nonce length before nonce, name (null output) before text, tag after the
  // final call. The comma expressions move total on between the steps, so the tag lands right
  // behind the ciphertext.
  const bool ok =
      ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLengte, nullptr) == 1 &&
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                         reinterpret_cast<const unsigned char*>(nonce.constData())) == 1 &&
      EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(aad.constData()),
                        aad.size()) == 1 &&
      EVP_EncryptUpdate(ctx.get(), o, &len, reinterpret_cast<const unsigned char*>(plain.constData()), plain.size()) ==
          1 &&
      (total = len, EVP_EncryptFinal_ex(ctx.get(), o + total, &len) == 1) &&
      (total += len, EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLengte, o + total) == 1);
  if (!ok)
    throw EGeheimFout("The value cannot be encrypted.");
  out.truncate(total + kTagLengte);
  // For a text of 5 bytes: 12 + 5 + 16 = 33 bytes, which is 44 characters in base64 and 51 with
  // the prefix.
  return QLatin1String(kVoorvoegsel) + QString::fromLatin1((nonce + out).toBase64());
}

// A value without the prefix, also an empty one, comes back unchanged with ok true. A failure
// gives an empty text, which a caller that passes no ok cannot tell from an empty value.
QString GeheimOntsleutelen(const QString& adminFolder, const QString& sleutel, const QString& opgeslagen, bool* ok) {
  if (ok)
    *ok = true;
  if (!IsBeschermd(opgeslagen))
    return opgeslagen;
  const auto mislukt = [ok]() {
    if (ok)
      *ok = false;
    return QString();
  };
  QByteArray key;
  try {
    key = Sleutel(adminFolder, false);
  } catch (const EGeheimFout&) {
    return mislukt();
  }
  // A wrong character makes the decoded array empty instead of being skipped, and the length test
  // then refuses it. The shortest that passes is 28 bytes: nonce and tag with no text.
  const QByteArray raw = QByteArray::fromBase64(opgeslagen.mid(int(std::strlen(kVoorvoegsel))).toLatin1(),
                                                QByteArray::AbortOnBase64DecodingErrors);
  if (raw.size() < kNonceLengte + kTagLengte)
    return mislukt();
  const QByteArray nonce = raw.left(kNonceLengte);
  const QByteArray cipher = raw.mid(kNonceLengte, raw.size() - kNonceLengte - kTagLengte);
  QByteArray tag = raw.right(kTagLengte);
  const QByteArray aad = Aad(sleutel);
  QByteArray plain(cipher.size() + 1, '\0');
  auto* p = reinterpret_cast<unsigned char*>(plain.data());
  TCtx ctx(EVP_CIPHER_CTX_new());
  int len = 0;
  int total = 0;
  // The tag has to be set before EVP_DecryptFinal_ex, which checks it. Until that succeeds the
  // bytes in plain are unverified, so none of them are returned when a step fails.
  const bool good =
      ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLengte, nullptr) == 1 &&
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                         reinterpret_cast<const unsigned char*>(nonce.constData())) == 1 &&
      EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(aad.constData()),
                        aad.size()) == 1 &&
      EVP_DecryptUpdate(ctx.get(), p, &len, reinterpret_cast<const unsigned char*>(cipher.constData()),
                        cipher.size()) == 1 &&
      (total = len, EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagLengte, tag.data()) == 1) &&
      EVP_DecryptFinal_ex(ctx.get(), p + total, &len) == 1;
  if (!good)
    return mislukt();
  plain.truncate(total + len);
  return QString::fromUtf8(plain);
}

// Uses HKDF with SHA-256: the same doel gives the same key as long as the key file stays the same,
// and another doel gives a different one.
QByteArray GeheimAfgeleideSleutel(const QString& adminFolder, const QString& doel) {
  const QByteArray key = Sleutel(adminFolder, true);
  // Part of each derived key, so another text changes them all. sizeof counts the closing zero, so
  // 21 - 1 = 20 bytes go in.
  static constexpr char kZout[] = "brevanto-derived-key";
  const QByteArray info = doel.toUtf8();
  QByteArray out(kSleutelLengte, '\0');
  size_t outLen = static_cast<size_t>(out.size());
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr),
                                                                  &EVP_PKEY_CTX_free);
  const bool ok =
      ctx && EVP_PKEY_derive_init(ctx.get()) == 1 && EVP_PKEY_CTX_set_hkdf_md(ctx.get(), EVP_sha256()) == 1 &&
      EVP_PKEY_CTX_set1_hkdf_salt(ctx.get(), reinterpret_cast<const unsigned char*>(kZout),
                                  static_cast<int>(sizeof(kZout) - 1)) == 1 &&
      EVP_PKEY_CTX_set1_hkdf_key(ctx.get(), reinterpret_cast<const unsigned char*>(key.constData()), key.size()) == 1 &&
      EVP_PKEY_CTX_add1_hkdf_info(ctx.get(), reinterpret_cast<const unsigned char*>(info.constData()), info.size()) ==
          1 &&
      EVP_PKEY_derive(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &outLen) == 1 &&
      outLen == static_cast<size_t>(kSleutelLengte);
  if (!ok)
    throw EGeheimFout("No key for this purpose can be derived.");
  return out;
}

// Only the cache is emptied; the key files stay, and the next call that needs a key reads it
// again.
void GeheimSleutelsVergeten() {
  GelezenSleutels().clear();
}

}  // namespace brevanto
