#pragma once
// The per-user store: where a Windows program would use the registry, this
// program keeps typed values (integer, text, binary) under key paths such as
// "Software\brevanto\br6\TaskDialog-NotNextTime". Key path parts and value
// names are compared without regard to case and keep the spelling they were
// first written with. Key paths are separated by "\"; empty parts (leading,
// trailing or doubled "\") are ignored, so "\Software\x\" and "software\X"
// name the same key.
//
// Two roots: the current user's store in the user's config folder, and the
// machine-wide store (the original's local-machine keys) in the machine folder.
// Each root is one file in a small text format of our own, written atomically
// (a crash leaves the previous file). Several running copies of the program
// share a root: every write re-reads the file under a lock first, and reads
// notice when another copy changed the file.
//
// This is the low-level store; the program's registry routines sit on top.
// Nothing here shows a message: failures come back as false/empty results
// with LastError().

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace brevanto {

enum class tStoreRoot { srCurrentUser, srLocalMachine };

enum class tStoreValueType { svtNone, svtInteger, svtText, svtBinary };

struct rStoreValue {
  tStoreValueType type = tStoreValueType::svtNone;  // svtNone: the value does not exist
  qint64 integer = 0;
  QString text;
  QByteArray binary;

  bool Exists() const { return type != tStoreValueType::svtNone; }
};

class TUserStore;

// Values to write in one go: collected here, then written by
// TUserStore::Write under one lock, with one read and one atomic save,
// instead of a whole read and save of the store for every value.
class TUserStoreBatch {
 public:
  void WriteInteger(const QString& keyPath, const QString& name, qint64 value);
  void WriteText(const QString& keyPath, const QString& name, const QString& value);
  void WriteBinary(const QString& keyPath, const QString& name, const QByteArray& value);
  void WriteValue(const QString& keyPath, const QString& name, const rStoreValue& value);
  void DeleteValue(const QString& keyPath, const QString& name);
  bool IsEmpty() const { return changes_.empty(); }
  int Count() const { return static_cast<int>(changes_.size()); }

 private:
  friend class TUserStore;
  struct rChange {
    QString keyPath, name;
    rStoreValue value;  // no type: delete the value
  };
  std::vector<rChange> changes_;
};

class TUserStore {
 public:
  // A store kept in the given file (tests and tools); the program uses Root().
  explicit TUserStore(QString filePath);
  ~TUserStore();
  TUserStore(const TUserStore&) = delete;
  TUserStore& operator=(const TUserStore&) = delete;

  // The store of a root. The file follows the current places of the program
  // (a changed config or machine folder gives a fresh store).
  static TUserStore& Root(tStoreRoot root);
  static QString RootFilePath(tStoreRoot root);

  QString FilePath() const { return path_; }

  // Keys.
  bool KeyExists(const QString& keyPath);
  bool CreateKey(const QString& keyPath);           // with every missing parent
  bool DeleteKey(const QString& keyPath);           // with everything below it; false when it did not exist
  QStringList SubKeyNames(const QString& keyPath);  // sorted without regard to case
  QStringList ValueNames(const QString& keyPath);   // sorted without regard to case

  // Values. Writing a value creates its key.
  rStoreValue Value(const QString& keyPath, const QString& name);
  bool ValueExists(const QString& keyPath, const QString& name) { return Value(keyPath, name).Exists(); }
  tStoreValueType ValueType(const QString& keyPath, const QString& name) { return Value(keyPath, name).type; }
  std::optional<qint64> ReadInteger(const QString& keyPath, const QString& name);
  std::optional<QString> ReadText(const QString& keyPath, const QString& name);
  std::optional<QByteArray> ReadBinary(const QString& keyPath, const QString& name);

  bool WriteInteger(const QString& keyPath, const QString& name, qint64 value);
  bool WriteText(const QString& keyPath, const QString& name, const QString& value);
  bool WriteBinary(const QString& keyPath, const QString& name, const QByteArray& value);
  bool WriteValue(const QString& keyPath, const QString& name, const rStoreValue& value);
  bool DeleteValue(const QString& keyPath, const QString& name);  // false when it did not exist
  // Writes every change of the batch, in order, all or nothing: false (and
  // the store as it was) when the store cannot be saved or a value has no
  // type. Deleting a value that is not there is no failure here.
  bool Write(const TUserStoreBatch& batch);

  // Why the last failing call failed (empty after a success).
  QString LastError() const { return lastError_; }

  // The file format, for tests and tools.
  struct TNode;
  static QByteArray Encode(const TNode& root);
  // Reads a store file. Without dropped, the first bad line fails it; with
  // dropped, every bad line is passed over (values after a bad key line
  // with it) and named there, and only a file that is no store fails.
  static bool Decode(const QByteArray& bytes, TNode& root, QString* error, QStringList* dropped = nullptr);

 private:
  struct rFileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 inode = 0;
    bool operator==(const rFileStamp&) const = default;
  };

  rFileStamp Stamp() const;
  void RefreshIfChanged();
  void Load();
  // Whether the file as last read holds exactly this value there (for a
  // value without type: holds no value there).
  bool Holds(const QString& keyPath, const QString& name, const rStoreValue& value);
  template <typename Change>
  bool Modify(Change change);

  QString path_;
  std::unique_ptr<TNode> root_;
  rFileStamp loadedStamp_;
  bool loaded_ = false;
  QString lastError_;
};

struct TUserStore::TNode {
  struct rNamedValue {
    QString name;
    rStoreValue value;
  };
  QString name;
  std::map<QString, std::unique_ptr<TNode>> children;  // by case-folded name
  std::map<QString, rNamedValue> values;               // by case-folded name
};

}  // namespace brevanto
