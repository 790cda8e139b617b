/*
 * Keeps a tree of keys with typed values in a text file that several programs may share. Reads
 * compare the file's stamp with the one last loaded and parse the file again when it differs;
 * writes go through Modify, which locks, reloads, applies the change to that fresh tree and saves
 * the whole file. Encode and Decode turn the tree into lines and back, a value line belonging to
 * the key line before it. Names are matched by their case-folded form but stored as spelled.
 */
#include "platform/registry/U_UserStore.h"

#include "platform/files/U_OwnFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QtDebug>

#include <sys/stat.h>

#include "platform/paths/U_Locations.h"

namespace brevanto {
namespace {

constexpr const char* kHeader = "brevanto-store 1";

QString Fold(const QString& name) {
  return name.toCaseFolded();
}

QStringList SplitPath(const QString& keyPath) {
  return keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// Field escaping: UTF-8 with '%', '"' and control bytes written as %XX.
QByteArray Escape(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  QByteArray out;
  out.reserve(utf8.size() + 2);
  out += '"';
  for (const char c : utf8) {
    // As a signed char, the UTF-8 bytes from 0x80 up would be negative, count as control bytes and
    // give a negative index into hex. A line feed becomes %0A, which keeps a value on one line, as
    // Decode splits at line feeds before it reads fields.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '%' || c == '"') {
      static const char* hex = "0123456789ABCDEF";
      out += '%';
      out += hex[byte >> 4];
      out += hex[byte & 0x0F];
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

// Reads one quoted field at pos (skipping blanks before it); pos ends after it.
bool ReadField(const QByteArray& line, int& pos, QByteArray& raw) {
  while (pos < line.size() && line.at(pos) == ' ')
    ++pos;
  if (pos >= line.size() || line.at(pos) != '"')
    return false;
  ++pos;
  raw.clear();
  while (pos < line.size() && line.at(pos) != '"') {
    const char c = line.at(pos);
    // An escaped quote does not end the field, since the loop looks for a bare one: a%22b reads as
    // a, 2 * 16 + 2 = 34 (the quote), b. Both digits must lie within the line.
    if (c == '%') {
      if (pos + 2 >= line.size())
        return false;
      const int high = HexDigit(line.at(pos + 1));
      const int low = HexDigit(line.at(pos + 2));
      if (high < 0 || low < 0)
        return false;
      raw += static_cast<char>(high * 16 + low);
      pos += 3;
    } else {
      raw += c;
      ++pos;
    }
  }
  if (pos >= line.size())
    return false;
  ++pos;  // closing quote
  return true;
}

bool ReadTextField(const QByteArray& line, int& pos, QString& text) {
  QByteArray raw;
  if (!ReadField(line, pos, raw))
    return false;
  text = QString::fromUtf8(raw);
  return true;
}

bool AtLineEnd(const QByteArray& line, int pos) {
  while (pos < line.size() && line.at(pos) == ' ')
    ++pos;
  return pos == line.size();
}

using TNode = TUserStore::TNode;

TNode* FindKey(TNode& root, const QString& keyPath) {
  TNode* node = &root;
  for (const QString& part : SplitPath(keyPath)) {
    const auto it = node->children.find(Fold(part));
    if (it == node->children.end())
      return nullptr;
    node = it->second.get();
  }
  return node;
}

// Creates the missing keys on the way, parents included. An existing key keeps the spelling it was
// first made with.
TNode& MakeKey(TNode& root, const QString& keyPath) {
  TNode* node = &root;
  for (const QString& part : SplitPath(keyPath)) {
    auto& child = node->children[Fold(part)];
    if (!child) {
      child = std::make_unique<TNode>();
      child->name = part;
    }
    node = child.get();
  }
  return *node;
}

void EncodeNode(const TNode& node, const QString& path, QByteArray& out) {
  // Values at the root itself go under the empty key path, which reads back
  // as the root; a root without values writes no line for itself.
  if (!path.isEmpty() || !node.values.empty()) {
    // The key line comes before the values and these before the child keys, because Decode gives a
    // value to the last key line it read. A key without values still gets its line, or it would be
    // gone after the next load.
    out += "key " + Escape(path) + '\n';
    for (const auto& [folded, named] : node.values) {
      switch (named.value.type) {
        case tStoreValueType::svtInteger:
          out += "int " + Escape(named.name) + ' ' + QByteArray::number(named.value.integer) + '\n';
          break;
        case tStoreValueType::svtText:
          out += "text " + Escape(named.name) + ' ' + Escape(named.value.text) + '\n';
          break;
        case tStoreValueType::svtBinary:
          out += "bin " + Escape(named.name) + " \"" + named.value.binary.toHex() + "\"\n";
          break;
        case tStoreValueType::svtNone:
          break;
      }
    }
  }
  for (const auto& [folded, child] : node.children)
    EncodeNode(*child, path.isEmpty() ? child->name : path + QLatin1Char('\\') + child->name, out);
}

struct rStores {
  std::unique_ptr<TUserStore> user;
  std::unique_ptr<TUserStore> machine;
};

rStores& Stores() {
  static rStores stores;
  return stores;
}

}  // namespace

QByteArray TUserStore::Encode(const TNode& root) {
  QByteArray out = QByteArray(kHeader) + '\n';
  EncodeNode(root, QString(), out);
  return out;
}

// Returns false when the bytes are no store. With dropped given, damaged lines after the header
// are listed there and skipped; without it the first one ends the reading, and root is left with
// what was read before it.
bool TUserStore::Decode(const QByteArray& bytes, TNode& root, QString* error, QStringList* dropped) {
  root.children.clear();
  root.values.clear();
  const QList<QByteArray> lines = bytes.split('\n');
  TNode* current = nullptr;
  bool headerSeen = false;
  for (int i = 0; i < lines.size(); ++i) {
    QByteArray line = lines.at(i);
    if (line.endsWith('\r'))
      line.chop(1);
    if (line.trimmed().isEmpty() || line.startsWith('#'))
      continue;
    // True means the line was dropped and the loop goes on, false that Decode must give up. Before
    // the header has been seen it is false, as nothing yet shows that this is a store at all.
    const auto fail = [&](const char* what) {
      const QString text = QStringLiteral("line %1: %2").arg(i + 1).arg(QLatin1String(what));
      if (dropped && headerSeen) {
        *dropped << text;
        return true;
      }
      if (error)
        *error = text;
      return false;
    };
    if (!headerSeen) {
      if (line.trimmed() != kHeader) {
        if (!fail("not a store file of this version"))
          return false;
        continue;
      }
      headerSeen = true;
      continue;
    }
    const int space = line.indexOf(' ');
    if (space <= 0) {
      if (!fail("malformed line"))
        return false;
      continue;
    }
    const QByteArray word = line.left(space);
    int pos = space;
    QString name;
    if (word == "key") {
      if (!ReadTextField(line, pos, name) || !AtLineEnd(line, pos)) {
        if (!fail("malformed key"))
          return false;
        // Without this the values below a damaged key line would land in the key above it. They
        // are dropped as well, each with its own message, until the next readable key line.
        current = nullptr;
        continue;
      }
      current = &MakeKey(root, name);
      continue;
    }
    if (!current) {
      if (!fail("value before any key"))
        return false;
      continue;
    }
    if (!ReadTextField(line, pos, name)) {
      if (!fail("malformed value name"))
        return false;
      continue;
    }
    rStoreValue value;
    if (word == "int") {
      bool ok = false;
      value.type = tStoreValueType::svtInteger;
      value.integer = line.mid(pos).trimmed().toLongLong(&ok);
      if (!ok) {
        if (!fail("malformed integer"))
          return false;
        continue;
      }
    } else if (word == "text") {
      value.type = tStoreValueType::svtText;
      if (!ReadTextField(line, pos, value.text) || !AtLineEnd(line, pos)) {
        if (!fail("malformed text"))
          return false;
        continue;
      }
    } else if (word == "bin") {
      QByteArray hex;
      value.type = tStoreValueType::svtBinary;
      bool hexOk = ReadField(line, pos, hex) && AtLineEnd(line, pos) && hex.size() % 2 == 0;
      // fromHex silently skips characters that are not hex digits, so they are refused here first;
      // an odd count would leave half a byte. 4A0F gives the two bytes 4A and 0F.
      for (const char c : hex)
        hexOk = hexOk && HexDigit(c) >= 0;
      if (!hexOk) {
        if (!fail("malformed binary"))
          return false;
        continue;
      }
      value.binary = QByteArray::fromHex(hex);
    } else {
      {
        if (!fail("unknown line"))
          return false;
        continue;
      }
    }
    // When a name occurs twice under a key, in whatever case, the later line wins, value and
    // spelling both.
    current->values[Fold(name)] = {name, value};
  }
  if (!headerSeen && !bytes.trimmed().isEmpty()) {
    if (error)
      *error = QStringLiteral("not a store file");
    return false;
  }
  return true;
}

TUserStore::TUserStore(QString filePath) : path_(std::move(filePath)), root_(std::make_unique<TNode>()) {}

TUserStore::~TUserStore() = default;

QString TUserStore::RootFilePath(tStoreRoot root) {
  return root == tStoreRoot::srCurrentUser ? locations::UserConfigFolder() + QStringLiteral("/brevanto-user.store")
                                           : locations::MachineFolder() + QStringLiteral("/brevanto-machine.store");
}

// One store per root is kept and shared by the callers, made on first use. When its file path has
// changed since, the store is replaced, and a reference kept from an earlier call no longer holds.
TUserStore& TUserStore::Root(tStoreRoot root) {
  auto& slot = root == tStoreRoot::srCurrentUser ? Stores().user : Stores().machine;
  const QString path = RootFilePath(root);
  if (!slot || slot->FilePath() != path)
    slot = std::make_unique<TUserStore>(path);
  return *slot;
}

// The inode is part of the stamp because a file put in place by a rename can have the same size
// and time as the old one. A failed stat gives the stamp as constructed.
TUserStore::rFileStamp TUserStore::Stamp() const {
  struct stat info {};
  rFileStamp stamp;
  if (::stat(QFile::encodeName(path_).constData(), &info) != 0)
    return stamp;
  stamp.exists = true;
  stamp.size = info.st_size;
  stamp.modifiedNs = static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  stamp.inode = info.st_ino;
  return stamp;
}

void TUserStore::Load() {
  root_ = std::make_unique<TNode>();
  // Taken before the reading: if the file changes in between, the stamp is the old one and the
  // next refresh reads again. Taken afterwards, it would hide that change.
  loadedStamp_ = Stamp();
  loaded_ = true;
  if (!loadedStamp_.exists)
    return;
  // Never through a link: the machine-wide store lies in a folder every
  // user of the machine may write.
  QString reason;
  const std::optional<QByteArray> read = ReadOwnFile(path_, &reason);
  if (!read) {
    lastError_ = QStringLiteral("cannot read %1: %2").arg(path_, reason);
    loaded_ = false;  // try again next time rather than treating it as empty
    return;
  }
  QString error;
  QStringList dropped;
  const QByteArray& bytes = *read;
  const bool isStore = Decode(bytes, *root_, &error, &dropped);
  if (isStore && !dropped.isEmpty()) {
    // One damaged line costs that line, not the store: the file is kept
    // aside for inspection as it was, and the values that read are written
    // back in its place.
    const QString aside =
        path_ + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    WriteOwnFile(aside, bytes);
    qWarning("per-user store %s: %lld damaged line(s) dropped (%s); the file as it was is kept as %s",
             qPrintable(path_), static_cast<long long>(dropped.size()), qPrintable(dropped.join(QStringLiteral("; "))),
             qPrintable(aside));
    WriteOwnFile(path_, Encode(*root_));
    loadedStamp_ = Stamp();
    return;
  }
  if (!isStore) {
    // Keep the damaged file for inspection instead of overwriting it with
    // the next write, and go on with an empty store.
    const QString aside =
        path_ + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    QFile::rename(path_, aside);
    qWarning("per-user store %s is damaged (%s); kept as %s", qPrintable(path_), qPrintable(error), qPrintable(aside));
    root_ = std::make_unique<TNode>();
    loadedStamp_ = Stamp();
  }
}

// After a failed load loaded_ is false, so each read tries the file again; until that works the
// tree is empty and reads find nothing.
void TUserStore::RefreshIfChanged() {
  if (!loaded_ || Stamp() != loadedStamp_)
    Load();
}

// Runs change on the newest content under the lock and saves when it sets changed. The result is
// that of change, or false with the reason in lastError_ when the folder, the lock, the reading or
// the saving fails.
template <typename Change>
bool TUserStore::Modify(Change change) {
  lastError_.clear();
  const QString folder = QFileInfo(path_).path();
  if (!QDir().mkpath(folder)) {
    lastError_ = QStringLiteral("cannot create %1").arg(folder);
    return false;
  }
  // The lock is a file of its own beside the store, since the store itself may be replaced when
  // written. Its destructor releases it on every return below. Waiting ends after 5 seconds; a
  // lock older than 10 seconds counts as stale.
  QLockFile lock(path_ + QStringLiteral(".lock"));
  lock.setStaleLockTime(10000);
  if (!lock.tryLock(5000)) {
    lastError_ = QStringLiteral("%1 is locked by another program").arg(path_);
    return false;
  }
  Load();  // always the newest content under the lock
  if (!loaded_)
    return false;
  bool changed = false;
  const bool result = change(*root_, changed);
  if (!changed)
    return result;

  // The user's own store is private to the user; the machine-wide one is
  // readable by every user of the machine. A link at the name is replaced,
  // never written through.
  rOwnFileOptions options;
  options.keepExisting = false;
  options.mode = path_ == RootFilePath(tStoreRoot::srCurrentUser) ? 0600 : 0644;
  QString reason2;
  if (!WriteOwnFile(path_, Encode(*root_), options, &reason2)) {
    lastError_ = QStringLiteral("cannot write %1: %2").arg(path_, reason2);
    loaded_ = false;  // what is in memory was not stored: read the file again
    return false;
  }
  // Without the new stamp the next read would take this save for someone else's change and load
  // the file again.
  loadedStamp_ = Stamp();
  return result;
}

bool TUserStore::KeyExists(const QString& keyPath) {
  RefreshIfChanged();
  return FindKey(*root_, keyPath) != nullptr;
}

bool TUserStore::CreateKey(const QString& keyPath) {
  return Modify([&](TNode& root, bool& changed) {
    changed = FindKey(root, keyPath) == nullptr;
    MakeKey(root, keyPath);
    return true;
  });
}

bool TUserStore::DeleteKey(const QString& keyPath) {
  const QStringList parts = SplitPath(keyPath);
  if (parts.isEmpty()) {
    lastError_ = QStringLiteral("the root key cannot be deleted");
    return false;
  }
  return Modify([&](TNode& root, bool& changed) {
    // For A\B\C the parent is A\B and the entry erased is C, with everything below it, as each
    // node owns its children. For a top-level key the parent path is empty, which FindKey takes as
    // the root.
    TNode* parent = FindKey(root, QStringList(parts.mid(0, parts.size() - 1)).join(QLatin1Char('\\')));
    changed = parent && parent->children.erase(Fold(parts.last())) > 0;
    if (!changed)
      lastError_ = QStringLiteral("no key %1").arg(keyPath);
    return changed;
  });
}

QStringList TUserStore::SubKeyNames(const QString& keyPath) {
  RefreshIfChanged();
  QStringList names;
  if (const TNode* node = FindKey(*root_, keyPath))
    for (const auto& [folded, child] : node->children)
      names << child->name;
  return names;
}

QStringList TUserStore::ValueNames(const QString& keyPath) {
  RefreshIfChanged();
  QStringList names;
  if (const TNode* node = FindKey(*root_, keyPath))
    for (const auto& [folded, named] : node->values)
      names << named.name;
  return names;
}

// Returns a copy, so the result outlasts a later load of the tree. A missing key and a missing
// value look alike: both give a value without a type.
rStoreValue TUserStore::Value(const QString& keyPath, const QString& name) {
  RefreshIfChanged();
  if (const TNode* node = FindKey(*root_, keyPath)) {
    const auto it = node->values.find(Fold(name));
    if (it != node->values.end())
      return it->second.value;
  }
  return {};
}

// No conversion takes place: a text "12" gives nullopt here, the same as a value that is missing.
// A stored 0 is thus told apart from none.
std::optional<qint64> TUserStore::ReadInteger(const QString& keyPath, const QString& name) {
  const rStoreValue value = Value(keyPath, name);
  if (value.type != tStoreValueType::svtInteger)
    return std::nullopt;
  return value.integer;
}

std::optional<QString> TUserStore::ReadText(const QString& keyPath, const QString& name) {
  const rStoreValue value = Value(keyPath, name);
  if (value.type != tStoreValueType::svtText)
    return std::nullopt;
  return value.text;
}

std::optional<QByteArray> TUserStore::ReadBinary(const QString& keyPath, const QString& name) {
  const rStoreValue value = Value(keyPath, name);
  if (value.type != tStoreValueType::svtBinary)
    return std::nullopt;
  return value.binary;
}

// Tells whether the file already is as the change wants it. A value without a type stands for a
// deletion, which holds when the key or the name is absent. After a failed read the answer is
// false, so the write goes on to Modify, which reports the reason.
bool TUserStore::Holds(const QString& keyPath, const QString& name, const rStoreValue& value) {
  RefreshIfChanged();
  if (!loaded_)
    return false;
  const TNode* node = FindKey(*root_, keyPath);
  if (!node)
    return !value.Exists();
  const auto it = node->values.find(Fold(name));
  if (it == node->values.end())
    return !value.Exists();
  const rStoreValue& old = it->second.value;
  return value.Exists() && !it->second.name.isNull() && old.type == value.type && old.integer == value.integer &&
         old.text == value.text && old.binary == value.binary;
}

bool TUserStore::WriteValue(const QString& keyPath, const QString& name, const rStoreValue& value) {
  if (!value.Exists()) {
    lastError_ = QStringLiteral("a value needs a type");
    return false;
  }
  // A value the file already holds costs no lock and no save: the program
  // writes the same window places, filters and recent folders at every start.
  if (Holds(keyPath, name, value)) {
    lastError_.clear();
    return true;
  }
  return Modify([&](TNode& root, bool& changed) {
    TNode& node = MakeKey(root, keyPath);
    auto& slot = node.values[Fold(name)];
    // old refers into the slot, so the comparison has to come before the assignment below. A name
    // already stored keeps its spelling: writing WIDTH over Width changes the value alone.
    const rStoreValue& old = slot.value;
    changed = old.type != value.type || old.integer != value.integer || old.text != value.text ||
              old.binary != value.binary || slot.name.isNull();
    if (slot.name.isNull())
      slot.name = name.isNull() ? QLatin1String("") : name;
    slot.value = value;
    return true;
  });
}

// The fields of the other types stay as constructed. Holds compares them all, and Decode leaves
// them that way too, so equal values are recognised.
bool TUserStore::WriteInteger(const QString& keyPath, const QString& name, qint64 value) {
  rStoreValue v;
  v.type = tStoreValueType::svtInteger;
  v.integer = value;
  return WriteValue(keyPath, name, v);
}

bool TUserStore::WriteText(const QString& keyPath, const QString& name, const QString& value) {
  rStoreValue v;
  v.type = tStoreValueType::svtText;
  v.text = value;
  return WriteValue(keyPath, name, v);
}

bool TUserStore::WriteBinary(const QString& keyPath, const QString& name, const QByteArray& value) {
  rStoreValue v;
  v.type = tStoreValueType::svtBinary;
  v.binary = value;
  return WriteValue(keyPath, name, v);
}

// A missing value is a failure here, unlike in a batch, where deleting it is no error. The key
// stays, even when this was its last value.
bool TUserStore::DeleteValue(const QString& keyPath, const QString& name) {
  return Modify([&](TNode& root, bool& changed) {
    TNode* node = FindKey(root, keyPath);
    changed = node && node->values.erase(Fold(name)) > 0;
    if (!changed)
      lastError_ = QStringLiteral("no value %1 in %2").arg(name, keyPath);
    return changed;
  });
}

// Queues the change and touches no file; TUserStore::Write applies the changes in this order, so
// of two for the same name the later counts.
void TUserStoreBatch::WriteValue(const QString& keyPath, const QString& name, const rStoreValue& value) {
  changes_.push_back({keyPath, name, value});
}

void TUserStoreBatch::WriteInteger(const QString& keyPath, const QString& name, qint64 value) {
  rStoreValue v;
  v.type = tStoreValueType::svtInteger;
  v.integer = value;
  WriteValue(keyPath, name, v);
}

void TUserStoreBatch::WriteText(const QString& keyPath, const QString& name, const QString& value) {
  rStoreValue v;
  v.type = tStoreValueType::svtText;
  v.text = value;
  WriteValue(keyPath, name, v);
}

void TUserStoreBatch::WriteBinary(const QString& keyPath, const QString& name, const QByteArray& value) {
  rStoreValue v;
  v.type = tStoreValueType::svtBinary;
  v.binary = value;
  WriteValue(keyPath, name, v);
}

void TUserStoreBatch::DeleteValue(const QString& keyPath, const QString& name) {
  changes_.push_back({keyPath, name, rStoreValue()});
}

bool TUserStore::Write(const TUserStoreBatch& batch) {
  if (batch.IsEmpty())
    return true;
  // Stops at the first change the file does not hold yet; a batch that brings nothing new costs no
  // lock and no save.
  bool allHeld = true;
  for (const TUserStoreBatch::rChange& c : batch.changes_)
    if (!Holds(c.keyPath, c.name, c.value)) {
      allHeld = false;
      break;
    }
  if (allHeld) {
    lastError_.clear();
    return true;
  }
  return Modify([&](TNode& root, bool& changed) {
    for (const TUserStoreBatch::rChange& c : batch.changes_) {
      if (!c.value.Exists()) {
        // The erase stands left of the ||, so it runs even when an earlier change already set
        // changed; the other way round it would be skipped. A missing key is not created for a
        // deletion.
        if (TNode* node = FindKey(root, c.keyPath))
          changed = node->values.erase(Fold(c.name)) > 0 || changed;
        continue;
      }
      TNode& node = MakeKey(root, c.keyPath);
      auto& slot = node.values[Fold(c.name)];
      const rStoreValue& old = slot.value;
      changed = changed || old.type != c.value.type || old.integer != c.value.integer || old.text != c.value.text ||
                old.binary != c.value.binary || slot.name.isNull();
      if (slot.name.isNull())
        slot.name = c.name.isNull() ? QLatin1String("") : c.name;
      slot.value = c.value;
    }
    return true;
  });
}

}  // namespace brevanto
