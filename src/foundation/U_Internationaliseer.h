#pragma once
// Run-time translation of the Dutch user interface.
//
// Every interface text is written in Dutch and translated just before it is
// shown, with the dictionary built from "transgeneral.xml" and the numbered
// message texts of "transmessages.xml" in the program's "trans" folder. Both
// live in the one translation form, InternationaliseerForm, which the main
// window creates once (InternationaliseerderAanmaken) and which every unit
// uses. Until it exists, words come back unchanged and the message dialog
// shows its start-up fallback.

#include <QDialog>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/U_TransFiles.h"

class QComboBox;
class QFrame;
class QPushButton;
class QTabWidget;

namespace brevanto {

class TcxGridDBTableView;

class TMemTable;
class TbrcxGrid;

// The eighteen language slots of the dictionary, in slot order: N E F D H I S
// P W Z U HR BS SR SL PT ET RU.
extern const char* const kTaalSlotCodes[kTaalAantal];

// The twelve entries of the translation form's language lists.
inline constexpr int kTaalKeuzeAantal = 12;
extern const char* const kTaalKeuzes[kTaalKeuzeAantal];

inline constexpr int kWoordBuckets = 27;  // A to Z, then everything else

struct TLanguageStrings {
  QString LanguageId;
  QStringList Strings[kWoordBuckets];  // parallel over the slots: entry i of bucket b is one item
};

// The language every lookup and message goes to; never empty once used.
extern QString HuidigeTaal;
// The code CurrentLanguageCode gave last.
extern QString GekozenTaal;
// The two-letter code of HuidigeTaal; selects the language of the shop texts.
extern QString HuidigeTaalISO;
// The language the texts on screen are in now.
extern QString BronTaal;
// Whether the start-up translation has run.
extern bool OpstartVertaald;

// The translator's switches ("SuperUser", "ShowNotTranslated"), read once
// from the per-workstation settings when the translation form is created:
// collecting mode is on when both are.
extern bool SuperUser;
extern bool ShowNotTranslated;
bool VerzamelModus();

// The texts collected without translation, after those read from the word
// list file at start, each once (compared without regard to case, the first
// spelling kept), in the order of collection. Empty without "SuperUser".
QStringList VerzameldeWoorden();
// The word list file "brevanto_trans.txt": in the program folder when that
// is writable, else in the machine-wide folder.
QString VerzamelBestand();

// The language of this workstation: "ForceLanguageCode" when set, else
// "LanguageCode" (default "N"); stored in GekozenTaal.
QString CurrentLanguageCode();

// Loads Qt's own translations for a program language, so that Qt's standard
// dialogs and buttons follow it. False when Qt has none for it.
bool QtVertalingenLaden(const QString& taalcode);

class TInternationaliseerForm;
extern TInternationaliseerForm* InternationaliseerForm;

// Creates the translation form once and stores it in InternationaliseerForm.
// A translation file that cannot be loaded is reported as an error that
// nothing handled; the form exists all the same.
TInternationaliseerForm* InternationaliseerderAanmaken();
// Frees the form (at the end of the run).
void InternationaliseerderVrijgeven();

// The same as the form's routines, usable before the form exists: a word
// comes back unchanged, a message as its fallback text.
QString WoordSnelVertalen(const QString& woord);
// An object without a parent whose texts belong to the whole program (the
// central module's command list): a switch of language translates it with
// the windows. Forgotten when the object goes.
void VertaalWortelAanmelden(QObject* wortel);
// Day and month names follow HuidigeTaal from now on.
void InterfaceLocaleZetten();
// The shown columns of a list that are captioned with their fields' names,
// translated once (a list bound again keeps the captions it has).
void KolomBijschriftenVertalen(TcxGridDBTableView& view);
QString GeefBericht(const QString& deCode, const QString& aanvulling1 = QString(),
                    const QString& aanvulling2 = QString(), const QString& altTekst = QString());

// The translation form is also the translator's editor: all words and all
// messages in grids, one column per language, with the imports of one
// language and the writing of both translation files.
class TInternationaliseerForm : public QDialog {
  Q_OBJECT

 public:
  explicit TInternationaliseerForm(QWidget* parent = nullptr);
  ~TInternationaliseerForm() override;

  // Why loading the translation files stopped; empty when both loaded.
  QString LaadFout() const { return laadFout_; }

  // Dictionary.
  static int WoordBucket(const QString& tekst);
  bool ZoekVertaling(const QString& woord, const QString& taalcode, QString& vertaling) const;
  void WoordenboekLaden();
  bool StringlistsCreated() const { return stringlistsCreated_; }
  const TLanguageStrings& LanguageArray(int slot) const { return languages_[slot]; }

  // Numbered messages in HuidigeTaal, with "@@1"/"@@2" filled in.
  QString GeefBericht(const QString& deCode, const QString& bAanvulling1, const QString& bAanvulling2,
                      const QString& altTekst) const;

  // Shop texts. Languages8Laden loads the program's file and lays an
  // administration's own file over it when one is named and readable; false
  // with the reason when the program's file cannot be loaded.
  bool Languages8Laden(const QString& eigenBestand = QString(), QString* fout = nullptr);
  QString Languages8Tag(const QString& deTag);

  // Words and forms.
  QString WoordSnelVertalen(const QString& woord);
  QString WoordSnelVertalen(const QString& woord, const QString& deTaalCode);
  QString WoordVertalen(const QString& woord, QObject* deComponent);
  void ComponentVertalen(QObject* deComp);
  void GridColumnVertalen(QObject* deComp);
  void DataveldenVertalen(QObject* deComp);
  void OpstartVertalen();
  void VertalenButtonClick();

  // The parsed files, for the translator's editor.
  const TXmlNode& XMLDocumentGeneral() const { return general_; }
  const TXmlNode& XMLDocumentMessages() const { return messages_; }

  // --- the translator's editor ------------------------------------------
  // Shows the editor modally (the command "Vertalen"): fills both tables
  // from the loaded files, selects the current language and clears both
  // change flags first. An error while filling reaches the caller.
  int EditorTonen();
  // The opening steps without showing the form.
  void EditorOpenen();
  // Fill the word and message tables from the loaded documents. A word
  // item's child that is no field of the word table ends the filling with
  // an error; in messages such a child is skipped.
  void AlgemeenRasterVullen();
  void BerichtenRasterVullen();
  // Write the word and message files after "Want to Save?"; false when the
  // answer was no. A file that cannot be written raises (the old file stays
  // whole) and the change flag stays set.
  bool AlgemeenOpslaan();
  bool BerichtenOpslaan();
  // The page buttons: Dutch texts from the clipboard, one language from a
  // copy of the translation files or from "transgeneral.csv".
  void KlembordToevoegen();
  void XmlImporteren();
  void CsvImporteren();
  // Whether the editor may close: with changes, only after two yeses.
  bool MagSluiten();

  // The editor's parts, built with the editor at its first use.
  TMemTable* dxMemData1() { return EditorZeker(), woorden_; }
  TMemTable* dxMemData2() { return EditorZeker(), berichten_; }
  TbrcxGrid* GridGeneral() { return EditorZeker(), gridGeneral_; }
  TbrcxGrid* GridMessages() { return EditorZeker(), gridMessages_; }
  QTabWidget* Paginas() { return EditorZeker(), paginas_; }
  QComboBox* ImportTaalBox() { return EditorZeker(), importTaal_; }
  bool IetsGewijzigdGeneral = false;
  bool IetsGewijzigdMessages = false;

  // The language panel (not shown to users).
  QComboBox* HuidigeTaalBox() const { return huidigeTaal_; }
  QComboBox* GewensteTaalBox() const { return gewensteTaal_; }
  // The error indicator turns red when a form text is found with an empty
  // translation, green when a language switch starts.
  bool FoutIndicatorRood() const { return foutRood_; }

 protected:
  // Esc, the close box and "&Sluiten" all come here.
  void reject() override;
  bool event(QEvent* event) override;

 private:
  enum class tVertaalSoort { vsSnel, vsComponent };
  void EditorMaken();
  // The editor's pages are built (and translated) when first needed: the
  // form itself lives for the whole run, but few runs open the editor.
  void EditorZeker();
  bool Vraag(const QString& tekst, quint8 soort);
  // The record of the word table whose "N2" is the key (positioned on it);
  // false when there is none.
  bool ZoekSleutel(const QString& sleutel);
  // Sets one language of the word with that key, editing or inserting its
  // record; false when the text was already so (nothing changed).
  bool WoordZetten(const QString& sleutel, const QString& taal, const QString& tekst);
  void BestandSchrijven(const QString& naam, const QByteArray& inhoud);
  // Empties a table and appends one record per element, filled by vul; an
  // error ends the filling and reaches the caller.
  void TabelVullen(TMemTable& tabel, const QList<TXmlNode>& elementen, const std::function<void(const TXmlNode&)>& vul);
  // Asks, then writes a table's records in their own order as a file.
  bool TabelOpslaan(TMemTable& tabel, const QString& naam, QByteArray (*schrijver)(const TXmlNode&),
                    const std::function<TXmlNode()>& record, bool& gewijzigd);
  QString ImportTaal() const;
  // The file chosen for an import of that dialog kind; empty when none was
  // chosen, it does not exist or the import language has no column.
  QString ImportBestand(int soort);
  QString Vertalen(const QString& woord, tVertaalSoort soort);
  void ComponentVertalenRecursief(QObject* comp);
  void EigenTekstenVertalen(QObject* comp);
  void FoutIndicatorZetten(bool rood);
  // Whether a text not found as a Dutch word is no missing word after all.
  bool AlVertaald(const QString& tekst);
  static int TaalKeuzeIndex(const QString& code);
  static QString KeuzeCode(const QString& keuze);

  QString laadFout_;
  TLanguageStrings languages_[kTaalAantal];
  QHash<QString, int> dutchIndex_[kWoordBuckets];  // first position of each Dutch text per bucket
  bool stringlistsCreated_ = false;
  TXmlNode general_;
  TXmlNode messages_;
  QHash<QString, int> messageIndex_;  // first message element of each name
  TXmlNode languages8_;

  QComboBox* huidigeTaal_ = nullptr;
  QComboBox* gewensteTaal_ = nullptr;
  QPushButton* vertalen_ = nullptr;
  QPushButton* sluiten_ = nullptr;
  QFrame* foutShape_ = nullptr;
  bool foutRood_ = false;

  TMemTable* woorden_ = nullptr;
  TMemTable* berichten_ = nullptr;
  TbrcxGrid* gridGeneral_ = nullptr;
  TbrcxGrid* gridMessages_ = nullptr;
  QTabWidget* paginas_ = nullptr;
  QComboBox* importTaal_ = nullptr;
  bool vullen_ = false;  // filling the tables: no change to flag
  // The translations into one language, for the collecting mode.
  QString vertalingenTaal_;
  QSet<QString> vertalingen_;
};

}  // namespace brevanto
