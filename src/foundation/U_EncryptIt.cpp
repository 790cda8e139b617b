#include "foundation/U_EncryptIt.h"

#include <crypt.h>
#include <openssl/crypto.h>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>

#include <cstring>
#include <memory>

namespace brevanto {
namespace {

// The register's multiplier and addend. They are part of the file format:
// every installation must use the same values to read another's files.
constexpr std::uint16_t kMultiplier = 52845;
constexpr std::uint16_t kAddend = 22719;

class TStreamCipher {
 public:
  explicit TStreamCipher(std::uint16_t key) : r_(key) {}

  // The register is always fed with the ciphered byte, so deciphering runs
  // the same steps on the ciphered bytes.
  void Encipher(char* bytes, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i) {
      const auto out = std::uint8_t(std::uint8_t(bytes[i]) ^ std::uint8_t(r_ >> 8));
      Feed(out);
      bytes[i] = char(out);
    }
  }
  void Decipher(char* bytes, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i) {
      const auto in = std::uint8_t(bytes[i]);
      bytes[i] = char(in ^ std::uint8_t(r_ >> 8));
      Feed(in);
    }
  }

 private:
  void Feed(std::uint8_t ciphered) { r_ = std::uint16_t((std::uint16_t(r_ + ciphered) * kMultiplier) + kAddend); }

  std::uint16_t r_;
};

void CipherFile(const QString& sourceFile, const QString& targetFile, std::uint16_t key, bool encipher) {
  QFile source(sourceFile);
  if (!source.open(QIODevice::ReadOnly))
    throw ECipherFileError(
        QStringLiteral("Cannot read \"%1\": %2").arg(sourceFile, source.errorString()).toStdString());
  // QSaveFile writes beside the target and renames at the end, which also
  // makes ciphering a file onto itself safe.
  QSaveFile target(targetFile);
  if (!target.open(QIODevice::WriteOnly))
    throw ECipherFileError(
        QStringLiteral("Cannot write \"%1\": %2").arg(targetFile, target.errorString()).toStdString());
  TStreamCipher cipher(key);
  QByteArray chunk;
  while (!source.atEnd()) {
    chunk = source.read(1 << 16);
    if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
      throw ECipherFileError(
          QStringLiteral("Cannot read \"%1\": %2").arg(sourceFile, source.errorString()).toStdString());
    if (encipher)
      cipher.Encipher(chunk.data(), chunk.size());
    else
      cipher.Decipher(chunk.data(), chunk.size());
    if (target.write(chunk) != chunk.size())
      throw ECipherFileError(
          QStringLiteral("Cannot write \"%1\": %2").arg(targetFile, target.errorString()).toStdString());
  }
  source.close();
  if (!target.commit())
    throw ECipherFileError(
        QStringLiteral("Cannot write \"%1\": %2").arg(targetFile, target.errorString()).toStdString());
}

// Wipes a buffer that held a password before it is freed.
struct TWipe {
  void* data;
  std::size_t size;
  ~TWipe() { OPENSSL_cleanse(data, size); }
};

}  // namespace

QByteArray EncryptString(const QByteArray& text, std::uint16_t key) {
  QByteArray result = text;
  if (!result.isEmpty())
    TStreamCipher(key).Encipher(result.data(), result.size());
  return result;
}

void EncryptFile(const QString& sourceFile, const QString& targetFile, std::uint16_t key) {
  CipherFile(sourceFile, targetFile, key, true);
}

void DecryptFile(const QString& sourceFile, const QString& targetFile, std::uint16_t key) {
  CipherFile(sourceFile, targetFile, key, false);
}

QString HashShopPassword(const QString& password, int cost, QString& salt) {
  salt.clear();
  if (cost < 4 || cost > 31 || password.contains(QChar(0)))
    return {};

  // 16 salt bytes from the system's cryptographic source.
  quint32 random[4];
  QRandomGenerator::system()->fillRange(random);
  char setting[CRYPT_GENSALT_OUTPUT_SIZE] = {};
  if (!crypt_gensalt_rn("$2y$", static_cast<unsigned long>(cost), reinterpret_cast<const char*>(random),
                        int(sizeof random), setting, int(sizeof setting)))
    return {};

  QByteArray phrase = password.toUtf8();
  TWipe wipePhrase{phrase.data(), std::size_t(phrase.size())};
  auto data = std::make_unique<crypt_data>();
  TWipe wipeData{data.get(), sizeof(crypt_data)};
  const char* hashed = crypt_r(phrase.constData(), setting, data.get());
  // On failure libxcrypt returns NULL or a text starting with "*".
  if (!hashed || hashed[0] != '$')
    return {};
  const QString hash = QString::fromLatin1(hashed);
  // "$2y$" + two digits + "$" + 22 salt characters + 31 hash characters.
  if (hash.size() != 60 || !hash.startsWith(QLatin1String("$2y$")))
    return {};
  salt = hash.mid(7, 22);
  return hash;
}

bool IsBcryptHash(const QString& hash) {
  static const QRegularExpression form(QStringLiteral("^\\$2[aby]\\$[0-3][0-9]\\$[./A-Za-z0-9]{53}$"));
  return form.match(hash).hasMatch();
}

bool BcryptPasswordMatches(const QString& password, const QString& hash) {
  if (!IsBcryptHash(hash) || password.contains(QChar(0)))
    return false;
  const QByteArray setting = hash.toLatin1();
  QByteArray phrase = password.toUtf8();
  TWipe wipePhrase{phrase.data(), std::size_t(phrase.size())};
  auto data = std::make_unique<crypt_data>();
  TWipe wipeData{data.get(), sizeof(crypt_data)};
  const char* hashed = crypt_r(phrase.constData(), setting.constData(), data.get());
  if (!hashed || hashed[0] != '$')
    return false;
  const std::size_t length = std::strlen(hashed);
  return length == std::size_t(setting.size()) && CRYPTO_memcmp(hashed, setting.constData(), length) == 0;
}

}  // namespace brevanto
