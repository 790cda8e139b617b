// The settings window's till pages: "Algemeen" (receipt, presets, checkout,
// rounding, interface, tiles, queue) and "Apparatuur" (cash drawer, customer
// displays, payment terminal). Two effects reach the main window: the tiles'
// layout at every load, and its copy of the negative-stock switch at save.
#include "shell/settings/U_InstellingenKassa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "data/administrations/U_Mappen.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbError.h"
#include "platform/db/U_DbText.h"
#include "platform/ui/U_RadioGroup.h"
#include "relations/U_DataMod_Print.h"
#include "relations/U_RelatieVensters.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "till/U_ApparaatPaden.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "till/U_PinInstellingen.h"
#include "shell/settings/U_InstellingenPagina.h"

namespace brevanto {

// --- value lists ---------------------------------------------------------------------

const QStringList& KassaPoorten() {
  // Built at the first call and kept for the rest of the program, so the returned reference stays
  // valid. The drawer's and the VFD display's port lists are both filled from it.
  static const QStringList poorten{QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
                                   QStringLiteral("COM4"), QStringLiteral("LPT1"), QStringLiteral("LPT2"),
                                   QStringLiteral("LPT3"), QStringLiteral("USB")};
  return poorten;
}

// The speeds are written as numbers and turned into text once, inside the static's initialiser,
// because the combo box takes a string list. The order here is the order in which they are
// offered.
const QStringList& KassaBaudrates() {
  static const QStringList snelheden = [] {
    QStringList s;
    for (int b :
         {300, 600, 1200, 1800, 2400, 4800, 7200, 9600, 14400, 19200, 38400, 57600, 115200, 230400, 460800, 921600})
      s << QString::number(b);
    return s;
  }();
  return snelheden;
}

const QStringList& KassaDatabits() {
  static const QStringList bits{QStringLiteral("7"), QStringLiteral("8")};
  return bits;
}

const QStringList& KassaStopbits() {
  static const QStringList bits{QStringLiteral("1"), QStringLiteral("2")};
  return bits;
}

// --- the promotion pictures --------------------------------------------------------

namespace {
constexpr QChar kQuote = QLatin1Char('"');
constexpr QChar kKomma = QLatin1Char(',');

// The test is on the code unit alone, so tab and line break count as a separator just as the blank
// does, while a no-break space (0xA0) is an ordinary character of a name.
bool IsScheiding(QChar c) {
  return c.unicode() <= 0x20;  // a blank or a control character
}
}  // namespace

// Writes the picture names as one comma-separated text that PromotieNamenUitTekst reads back in
// the same order. The names a.png and my pic.png become a.png,"my pic.png". Empty names are
// dropped, so they do not survive the round trip.
QString PromotieNamenNaarTekst(const QStringList& namen) {
  QStringList delen;
  for (const QString& naam : namen) {
    if (naam.isEmpty())
      continue;
    // These are the characters that the reader gives a meaning: a blank or comma ends a plain name
    // and a leading quote opens a quoted one. A name with one of them has to be quoted, or it
    // would come back split or changed.
    const bool quoten =
        std::any_of(naam.begin(), naam.end(), [](QChar c) { return IsScheiding(c) || c == kQuote || c == kKomma; });
    if (!quoten) {
      delen << naam;
      continue;
    }
    // A quote inside the name is doubled before the outer quotes are put round it; the other way
    // round the outer ones would be doubled too. The name 5" tv.png is written as "5"" tv.png".
    QString gequote = naam;
    gequote.replace(kQuote, QStringLiteral("\"\""));
    delen << kQuote + gequote + kQuote;
  }
  return delen.join(kKomma);
}

// Splits the text on commas and also on blanks between plain names: a.png b.png gives two names,
// just as a.png,b.png does. Each round of the loop consumes at least one character, a name's or a
// comma's, so it ends on malformed text too. An empty or blank text gives an empty list.
QStringList PromotieNamenUitTekst(const QString& tekst) {
  QStringList namen;
  const qsizetype n = tekst.size();
  qsizetype i = 0;
  const auto overslaan = [&] {
    while (i < n && IsScheiding(tekst[i]))
      ++i;
  };
  overslaan();
  while (i < n) {
    QString naam;
    if (tekst[i] == kQuote) {
      // A quoted name runs to the quote that is not doubled (or to the end).
      ++i;
      while (i < n) {
        // Looks one character ahead: two quotes together stand for one quote in the name and
        // reading goes on, a single one closes the name. The text "a""b" gives a"b. The bound
        // check comes first, so a quote at the very end closes the name without reading past the
        // text.
        if (tekst[i] == kQuote) {
          if (i + 1 < n && tekst[i + 1] == kQuote) {
            naam += kQuote;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        naam += tekst[i++];
      }
    } else {
      // A plain name runs to the next blank or comma. A quote further on in it is taken as an
      // ordinary character, since only the first character decides whether a name is quoted. At a
      // comma nothing is taken and the name stays empty.
      const qsizetype begin = i;
      while (i < n && !IsScheiding(tekst[i]) && tekst[i] != kKomma)
        ++i;
      naam = tekst.mid(begin, i - begin);
    }
    // Leaves out what an empty quoted name or two commas in a row would give: a,,b yields a and b,
    // not three names.
    if (!naam.isEmpty())
      namen << naam;
    overslaan();
    // At most one comma is consumed for each name. A second one starts the next round, which finds
    // an empty name there and then consumes that comma.
    if (i < n && tekst[i] == kKomma) {
      ++i;
      overslaan();
    }
  }
  return namen;
}

// Gives the path of a picture directly in the folder, or an empty text when there is none to give.
// The name has to be a single path part: a separator, "." or ".." would point somewhere else than
// at an entry of the folder. The picture itself need not exist, because PromotieToevoegen asks for
// the path before it copies.
QString PromotiePad(const QString& map, const QString& naam) {
  if (naam.isEmpty() || naam == QLatin1String(".") || naam == QLatin1String("..") || naam.contains(QLatin1Char('/')) ||
      naam.contains(QLatin1Char('\\')) || naam.contains(QChar(0)))
    return {};
  // The canonical path is empty for a folder that does not exist, and it resolves links, so a link
  // to a folder passes and a link to a file is refused by the isDir test.
  const QString root = QFileInfo(map).canonicalFilePath();
  if (root.isEmpty() || !QFileInfo(root).isDir())
    return {};
  return root + QLatin1Char('/') + naam;
}

// Copies a picked picture into the promotion folder under its own file name. The name is handed
// back through naam only on success; on false the caller's value is untouched.
bool PromotieToevoegen(const QString& bron, const QString& map, QString& naam) {
  const QFileInfo info(bron);
  // Beyond refusing a folder or a missing file, this makes sure that the source has a canonical
  // path. A target that does not exist yet has an empty one, so the comparison below cannot take
  // the two for the same file and skip the copy.
  if (!info.isFile())
    return false;
  const QString doel = PromotiePad(map, info.fileName());
  if (doel.isEmpty())
    return false;
  // The folder's own picture chosen again: there is nothing to copy.
  if (info.canonicalFilePath() != QFileInfo(doel).canonicalFilePath() && !FileCopy(info.absoluteFilePath(), doel))
    return false;
  naam = info.fileName();
  return true;
}

// Removes a picture by its name in the folder. True means that the file is gone, and PromotieWeg
// takes the row out of the list only then; an empty name, a directory or a file that is not there
// gives false.
bool PromotieVerwijderen(const QString& map, const QString& naam) {
  const QString pad = PromotiePad(map, naam);
  if (pad.isEmpty())
    return false;
  // isFile follows a link and is false when the link's target is missing, hence the separate
  // question whether the entry is a link: a dangling one can be removed as well.
  const QFileInfo info(pad);
  // A link in the folder goes itself; what it points to stays.
  if (!info.isFile() && !info.isSymLink())
    return false;
  return QFile::remove(pad);
}

// --- the tiles ---------------------------------------------------------------------------

int KassaKleinLabelGrootte(int letter) {
  // Four points under the tile's letter, but not under 7: 12 gives 8 and 16 gives 12, while 10
  // would give 6 and becomes 7.
  return std::max(letter - 4, 7);
}

namespace {
// The same limits serve the spin boxes on the page and the clamping in KassaTegelIndelingLezen, so
// a value that can be chosen is never altered when the layout is read.
constexpr int kRijenMin = 1, kRijenMax = 10;
constexpr int kLetterMin = 8, kLetterMax = 16;
}  // namespace

// Reads the layout from the stored settings, not from the controls, so it can be used without the
// page showing anything. The defaults here (4 rows and columns, letter 12, bold) are repeated in
// the bindings of TInstellingenKassa; change them in both places, or the page shows another value
// than the till uses for a setting that was never stored.
rKassaTegelIndeling KassaTegelIndelingLezen(const QString& shop) {
  // A stored number outside the limits is pulled to the nearest one instead of being refused: 0
  // rows becomes 1 and 25 becomes 10.
  const auto getal = [&](tInstellingNr nr, int standaard, int laag, int hoog) {
    return std::clamp(InstellingNrOphalenInt(nr, shop, standaard), laag, hoog);
  };
  rKassaTegelIndeling t;
  t.artikelRijen = getal(tInstellingNr::POS_Tiles_Art_Rows, 4, kRijenMin, kRijenMax);
  t.artikelKolommen = getal(tInstellingNr::POS_Tiles_Art_Cols, 4, kRijenMin, kRijenMax);
  t.artikelLetter = getal(tInstellingNr::POS_Tiles_Art_FontSize, 12, kLetterMin, kLetterMax);
  // Derived from the letter after clamping, so with letters of 8 to 16 it lies between 7 and 12.
  // It has no setting of its own.
  t.artikelKleineLetter = KassaKleinLabelGrootte(t.artikelLetter);
  t.artikelVet = InstellingNrOphalen(tInstellingNr::POS_Tiles_Art_FontBold, shop, true);
  t.groepRijen = getal(tInstellingNr::POS_Tiles_Group_Rows, 4, kRijenMin, kRijenMax);
  t.groepKolommen = getal(tInstellingNr::POS_Tiles_Group_Cols, 4, kRijenMin, kRijenMax);
  t.groepLetter = getal(tInstellingNr::POS_Tiles_Group_FontSize, 12, kLetterMin, kLetterMax);
  t.groepVet = InstellingNrOphalen(tInstellingNr::POS_Tiles_Group_FontBold, shop, true);
  return t;
}

// --- the standard customer -------------------------------------------------------------

QList<rKlantKeuze> KlantenZoeken(TDbConnection& db, const QString& begin, int maximum) {
  QList<rKlantKeuze> klanten;
  // Nothing is asked of the database for a maximum of zero or less.
  if (maximum <= 0)
    return klanten;
  // The names' own order and index: a range on the index that the LIKE then
  // confirms (the column compares without regard to case on both engines).
  QString sql = QStringLiteral("SELECT Nummer, Bedrijfsnaam FROM Klanten");
  QList<TDbValue> waarden;
  if (!begin.isEmpty()) {
    // The upper bound is the typed text followed by the highest code point there is, so the range
    // holds the names that begin with the text. For Jan it runs from Jan up to Jan plus that
    // character, with Jansen inside it. The LIKE pattern escapes its wildcards with a backslash,
    // which the ESCAPE clause has to name.
    sql += QStringLiteral(" WHERE Bedrijfsnaam >= ? AND Bedrijfsnaam < ? AND Bedrijfsnaam LIKE ? ESCAPE '\\'");
    // The values are bound by position, so their order is that of the question marks: lower bound,
    // upper bound, pattern, and after these the limit.
    waarden << TDbValue(begin) << TDbValue(begin + QString::fromUcs4(U"\U0010FFFF", 1))
            << TDbValue(EscapeLike(begin) + QLatin1Char('%'));
  }
  // The number as second key gives customers with the same name a fixed order, so the limit cuts
  // the list at the same place each time. Without a beginning there is no WHERE and these are
  // simply the first customers by name.
  sql += QStringLiteral(" ORDER BY Bedrijfsnaam, Nummer LIMIT ?");
  waarden << TDbValue(static_cast<std::int64_t>(maximum));
  const TDbResult rijen = db.Execute(sql, waarden);
  for (const TDbRow& r : rijen.rows)
    klanten.append({static_cast<int>(r[0].ToInt64()), r[1].ToText()});
  return klanten;
}

// No value means that no customer has this number, which keeps it apart from a customer whose
// company name is empty. A database error is not caught here but goes to the caller.
std::optional<QString> KlantBedrijfsnaam(TDbConnection& db, int nummer) {
  const TDbResult r = db.Execute(QStringLiteral("SELECT Bedrijfsnaam FROM Klanten WHERE Nummer = ?"),
                                 {TDbValue(static_cast<std::int64_t>(nummer))});
  if (r.IsEmpty())
    return std::nullopt;
  return r.rows[0][0].ToText();
}

namespace {

// Null when the data module does not exist or its database is not connected, so callers must test
// the result before use. The connection stays the data module's and is asked for again at each use
// rather than kept.
TDbConnection* Verbinding() {
  if (DataMod_Ord == nullptr || !DataMod_Ord->EDBDatabase.Connected())
    return nullptr;
  return &DataMod_Ord->EDBDatabase.Connection();
}

// The standard customer, found by typing the beginning of a company name: the
// list under the field shows the first customers that match (a window, never
// the whole table); choosing one makes it the standard customer. Only a
// customer chosen since loading is written: typing alone, or a stored
// customer that no longer exists, leaves the setting as it is.
class TKlantKeuze : public QLineEdit {
 public:
  explicit TKlantKeuze(QWidget* parent) : QLineEdit(parent) {
    // The model and the completer are children of the field and go with it. The model comes first
    // because the completer is built on it; Zoeken only changes the model's rows.
    lijst_ = new QStandardItemModel(this);
    completer_ = new QCompleter(lijst_, this);
    completer_->setObjectName(QStringLiteral("Completer_Pos_StdCustomer"));
    // The rows have already been selected by the query, so the completer must show them as they
    // are. Its own filtering would compare with the typed text once more, by rules that need not
    // be those of the database.
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer_->setMaxVisibleItems(kKlantenVenster);
    setCompleter(completer_);
    setClearButtonEnabled(true);
    // textEdited comes from the user's editing and not from setText, so filling the field in Laden
    // or after a choice starts no search. Each edit withdraws an earlier choice: once the text is
    // changed, the number that went with it may no longer be saved.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& tekst) {
      gekozen_ = false;
      Zoeken(tekst);
    });
    // The signal also exists with the row's text. The index is needed here because it leads to the
    // customer's number, which tells two customers of the same name apart.
    connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this, [this](const QModelIndex& index) {
      if (!index.isValid())
        return;
      // The number and the mark belong together: Opslaan asks Gekozen first and only then takes
      // Nummer.
      nummer_ = index.data(Qt::UserRole).toInt();
      gekozen_ = true;
      setText(index.data(Qt::DisplayRole).toString());
    });
  }

  // The stored customer: its name by one keyed read (nothing for a customer
  // that no longer exists).
  void Laden(int nummer) {
    // The stored number is remembered but not marked as chosen, so saving without a new choice
    // writes nothing. This also withdraws a choice made before the settings were loaded again.
    nummer_ = nummer;
    gekozen_ = false;
    lijst_->clear();
    QString naam;
    // Without a connection, or with a number of zero or less, nothing is looked up and the field
    // is left empty. An empty field therefore does not mean that no number is stored.
    if (TDbConnection* db = Verbinding(); db && nummer > 0) {
      try {
        naam = KlantBedrijfsnaam(*db, nummer).value_or(QString());
      } catch (const EDatabaseError&) {
        // Unreadable now: the field stays empty, the setting as it is.
      }
    }
    setText(naam);
  }
  bool Gekozen() const { return gekozen_; }
  int Nummer() const { return nummer_; }

 private:
  // Fills the suggestions for the typed text. The old rows go first, so each early return leaves
  // an empty list instead of the matches of an earlier text. Blanks around the text are ignored,
  // and blanks alone count as nothing typed.
  void Zoeken(const QString& tekst) {
    lijst_->clear();
    const QString begin = tekst.trimmed();
    TDbConnection* db = Verbinding();
    if (begin.isEmpty() || db == nullptr)
      return;
    try {
      for (const rKlantKeuze& k : KlantenZoeken(*db, begin)) {
        auto* item = new QStandardItem(k.bedrijfsnaam);
        // The activated handler in the constructor reads the number back from this role; the row's
        // visible text is the name alone.
        item->setData(k.nummer, Qt::UserRole);
        item->setEditable(false);
        lijst_->appendRow(item);
      }
    } catch (const EDatabaseError&) {
      // A failing query shows no message while the user types; there are just no suggestions.
      lijst_->clear();
    }
  }

  QStandardItemModel* lijst_ = nullptr;
  QCompleter* completer_ = nullptr;
  int nummer_ = 0;
  // True only between choosing a row and the next edit or load.
  bool gekozen_ = false;
};

// A push button in a dialog is an auto-default button by itself, and Enter in a text field could
// then press it. Both properties are switched off so that Enter does not open a file dialog or
// remove a picture.
QPushButton* Knop(const QString& naam, const QString& tekst, QWidget* parent) {
  auto* knop = new QPushButton(tekst, parent);
  knop->setObjectName(naam);
  knop->setAutoDefault(false);
  knop->setDefault(false);
  return knop;
}

// A control's name; a name that begins with "_" keeps the translation off
// the control's own texts: the ports' codes, the printers' and the promotion
// pictures' names are no words (a name translated would be stored so).
template <class T>
T* Benoemd(T* w, const QString& naam) {
  w->setObjectName(naam);
  return w;
}

// The items are both what the user sees and the texts the box holds; a box whose items are codes
// gets a name with the leading underscore from its caller.
QComboBox* Lijst(const QString& naam, const QStringList& items, QWidget* parent) {
  auto* lijst = Benoemd(new QComboBox(parent), naam);
  lijst->addItems(items);
  return lijst;
}

QSpinBox* Spin(const QString& naam, int laag, int hoog, QWidget* parent) {
  auto* spin = Benoemd(new QSpinBox(parent), naam);
  // A spin box pulls a value outside its range to the nearest limit, so a bound number that is too
  // large shows as the limit.
  spin->setRange(laag, hoog);
  return spin;
}

QCheckBox* Vinkje(const QString& naam, const QString& tekst, QWidget* parent) {
  return Benoemd(new QCheckBox(tekst, parent), naam);
}

// The two till pages and their traffic with the settings. The constructor builds the controls and
// ties most of them to a setting; the base class then moves these values at loading and saving.
// What is no plain value is added in the overrides: the standard customer, the promotion list, the
// enabling of dependent controls and the two effects outside the window.
class TInstellingenKassa : public TInstellingenPagina {
 public:
  explicit TInstellingenKassa(TInstellingenOmgeving& omgeving) : TInstellingenPagina(omgeving) {
    // Both pages have to be built before the bindings below, because the control pointers are null
    // until then. ApparatuurMaken already binds some fields of its own, the device paths and the
    // payment terminal's.
    AlgemeenMaken(NieuwePagina(820));
    ApparatuurMaken(NieuwePagina(810));

    // Each line ties a control to its setting, by a getter and setter pair or by the setting's
    // number with a default. The standard customer and the promotion list are missing on purpose
    // from this table: Laden and Opslaan handle them. A new control that is left out of both
    // places is neither loaded nor saved.
    Binden({
        {Edit_Sales_POSInvoice_BasicFile, BR_ACCESSOR(Sales_POSInvoice_BasicFile)},
        {Combo_Sales_POSInvoice_Printer, BR_ACCESSOR(Sales_POSInvoice_Printer)},
        {Edit_POS_Ticket_Mail_File, Nummer(tInstellingNr::POS_Ticket_Mail_File, QString())},
        {Radio_POS_Preset_ReceiptInvoice, Nummer(tInstellingNr::POS_Preset_ReceiptInvoice, 0)},
        {CheckBox_POS_Preset_Email, Nummer(tInstellingNr::POS_Preset_Email, false)},
        {CheckBox_Sales_POS_DecimalInput, BR_ACCESSOR(Sales_POS_DecimalInput)},
        {CheckBox_Sales_POS_ShowTotalamountInCheckout, BR_ACCESSOR(Sales_POS_ShowTotalamountInCheckout)},
        {CheckBox_Sales_POS_ShowChangeWindow, BR_ACCESSOR(Sales_POS_ShowChangeWindow)},
        {Radio_POS_RoundingTotal, Nummer(tInstellingNr::POS_RoundingTotal, 0)},
        {CheckBox_Sales_POS_ArtNegComVoorraadMarkeren, BR_ACCESSOR(Sales_POS_ArtNegComVoorraadMarkeren)},
        {Radio_POS_Interface, Nummer(tInstellingNr::POS_Interface, 1)},
        {Spin_POS_Tiles_Art_Rows, Nummer(tInstellingNr::POS_Tiles_Art_Rows, 4)},
        {Spin_POS_Tiles_Art_Cols, Nummer(tInstellingNr::POS_Tiles_Art_Cols, 4)},
        {Spin_POS_Tiles_Art_FontSize, Nummer(tInstellingNr::POS_Tiles_Art_FontSize, 12)},
        {CheckBox_POS_Tiles_Art_FontBold, Nummer(tInstellingNr::POS_Tiles_Art_FontBold, true)},
        {Spin_POS_Tiles_Group_Rows, Nummer(tInstellingNr::POS_Tiles_Group_Rows, 4)},
        {Spin_POS_Tiles_Group_Cols, Nummer(tInstellingNr::POS_Tiles_Group_Cols, 4)},
        {Spin_POS_Tiles_Group_FontSize, Nummer(tInstellingNr::POS_Tiles_Group_FontSize, 12)},
        {CheckBox_POS_Tiles_Group_FontBold, Nummer(tInstellingNr::POS_Tiles_Group_FontBold, true)},
        {CheckBox_POS_Tiles_UseColors, Nummer(tInstellingNr::POS_Tiles_UseColors, false)},
        {CheckBox_POS_Queue_AutoInQueueWhenOtherCashier,
         Nummer(tInstellingNr::POS_Queue_AutoInQueueWhenOtherCashier, false)},

        {GroupBox_Sales_POS_Cashdrawer_Open, BR_ACCESSOR(Sales_POS_Cashdrawer_Open)},
        {Combo_Sales_POS_Cashdrawer_Port, BR_ACCESSOR(Sales_POS_Cashdrawer_Port)},
        {GroupBox_Sales_POS_Customerdisplay_On, BR_ACCESSOR(Sales_POS_Customerdisplay_On)},
        {Combo_Sales_POS_Customerdisplay_Port, BR_ACCESSOR(Sales_POS_Customerdisplay_Port)},
        {Combo_Sales_POS_Customerdisplay_Baudrate, BR_ACCESSOR(Sales_POS_Customerdisplay_Baudrate)},
        {Combo_Sales_POS_Customerdisplay_Bytesize, BR_ACCESSOR(Sales_POS_Customerdisplay_Bytesize)},
        {Combo_Sales_POS_Customerdisplay_Stopbits, BR_ACCESSOR(Sales_POS_Customerdisplay_Stopbits)},
        {Edit_Sales_POS_Customerdisplay_Text, BR_ACCESSOR(Sales_POS_Customerdisplay_Text)},
        {GroupBox_POS_CustDisplayLCD, Nummer(tInstellingNr::POS_CustDisplayLCD, false)},
        {Combo_POS_CustDisplayLCD_Screen, Nummer(tInstellingNr::POS_CustDisplayLCD_Screen, 1)},
        {Combo_POS_PIN_Connection, Nummer(tInstellingNr::POS_PIN_Connection, 0)},
        {CheckBox_POS_PIN_AutoTrigger, Nummer(tInstellingNr::POS_PIN_AutoTrigger, true)},
        {CheckBox_POS_PIN_PaymentTerminalTriggerForVUZudirUsers,
         Nummer(tInstellingNr::POS_PIN_PaymentTerminalTriggerForVUZudirUsers, false)},
    });
  }

  // The installed printers of this show, after an empty choice (no printer).
  void DialoogTonen() override {
    // Clearing the box also loses its selection, so the text is remembered first and looked up
    // again in the new list. The empty text finds the empty first row; a printer that is not in
    // the new list gives -1, which leaves no row selected.
    const QString gekozen = Combo_Sales_POSInvoice_Printer->currentText();
    Combo_Sales_POSInvoice_Printer->clear();
    Combo_Sales_POSInvoice_Printer->addItem(QString());
    Combo_Sales_POSInvoice_Printer->addItems(Omgeving().Printers());
    Combo_Sales_POSInvoice_Printer->setCurrentIndex(Combo_Sales_POSInvoice_Printer->findText(gekozen));
  }

  void Laden() override {
    // The base class goes first: it fills the bound controls, and InterfaceToepassen and
    // TriggerToepassen below read two of them.
    TInstellingenPagina::Laden();
    Edit_Pos_StdCustomer->Laden(GetPos_StdCustomer());
    // Loading can happen more than once for the same page, and without this the names would be
    // added a second time.
    ListBox_POS_CustDisplayLCD_Promo->clear();
    ListBox_POS_CustDisplayLCD_Promo->addItems(
        PromotieNamenUitTekst(InstellingNrOphalenTekst(tInstellingNr::POS_CustDisplayLCD_Promo, QString(), QString())));
    // Called outright as well as through the signals. A checkbox reports toggled only when its
    // state changes, so a load that leaves the tick as it was would otherwise not set the
    // dependent control, and the constructor does not do so either.
    InterfaceToepassen();
    TriggerToepassen();
    // The till's tiles follow the stored settings (at start-up too).
    KassaTegelsInrichten(KassaTegelIndelingLezen(Omgeving().MultishopSuffix()));
  }

  void Opslaan() override {
    // The bound controls are written by the base class, after which the two that have no binding
    // follow.
    TInstellingenPagina::Opslaan();
    if (Edit_Pos_StdCustomer->Gekozen())
      SetPos_StdCustomer(Edit_Pos_StdCustomer->Nummer());
    // The names are gathered from top to bottom, so the order of the list is the order in which
    // they are stored and shown again.
    QStringList namen;
    for (int i = 0; i < ListBox_POS_CustDisplayLCD_Promo->count(); ++i)
      namen << ListBox_POS_CustDisplayLCD_Promo->item(i)->text();
    InstellingNrOpslaanTekst(tInstellingNr::POS_CustDisplayLCD_Promo, QString(), PromotieNamenNaarTekst(namen));
  }

  // The till refreshes the articles' stock after each sale line while this
  // switch, as stored, is on.
  void NaOpslaan() override {
    // The main window's copy is taken from the stored setting and not from the checkbox, so this
    // has to run after Opslaan. The main window may not exist, in which case there is no copy to
    // refresh.
    if (Hoofdscherm)
      Hoofdscherm->ArtNegComVoorraadMarkeren = GetSales_POS_ArtNegComVoorraadMarkeren();
  }

 private:
  // Builds the general page from top to bottom. The layout must already belong to a page widget:
  // that widget is the parent of the controls and the context of the connections, which end when
  // it is destroyed.
  void AlgemeenMaken(QVBoxLayout* kolom) {
    QWidget* p = kolom->parentWidget();

    auto* bon = new QFormLayout;
    Edit_Pos_StdCustomer = Benoemd(new TKlantKeuze(p), QStringLiteral("Edit_Pos_StdCustomer"));
    bon->addRow(QStringLiteral("Standaard klant:"), Edit_Pos_StdCustomer);
    Edit_Sales_POSInvoice_BasicFile = Benoemd(new QLineEdit(p), QStringLiteral("Edit_Sales_POSInvoice_BasicFile"));
    auto* sjabloonKiezen =
        Knop(QStringLiteral("Button_Sales_POSInvoice_BasicFile_Selecteren"), QStringLiteral("Selecteren"), p);
    auto* sjabloonBewerken =
        Knop(QStringLiteral("Button_Sales_POSInvoice_BasicFile_Bewerken"), QStringLiteral("Bewerken"), p);
    auto* sjabloon = new QHBoxLayout;
    sjabloon->addWidget(Edit_Sales_POSInvoice_BasicFile, 1);
    sjabloon->addWidget(sjabloonKiezen);
    sjabloon->addWidget(sjabloonBewerken);
    bon->addRow(QStringLiteral("Basisbestand - bon:"), sjabloon);
    Combo_Sales_POSInvoice_Printer = Benoemd(new QComboBox(p), QStringLiteral("_Combo_Sales_POSInvoice_Printer"));
    // Only the empty choice for now; DialoogTonen rebuilds the list with the installed printers.
    Combo_Sales_POSInvoice_Printer->addItem(QString());
    bon->addRow(QStringLiteral("Printer:"), Combo_Sales_POSInvoice_Printer);
    kolom->addLayout(bon);
    // Cancelling leaves the field as it was. A chosen file is only put in the field; it reaches
    // the setting when the page is saved.
    QObject::connect(sjabloonKiezen, &QPushButton::clicked, p, [this] {
      TBROpenDialog dialoog(GeefAdminDocumentenMap(true), ocdtRTF, QString(), false);
      if (dialoog.Execute(false))
        Edit_Sales_POSInvoice_BasicFile->setText(dialoog.fFileName);
    });
    // Opens the file that is named in the field at this moment, which may be one that has not been
    // saved yet.
    QObject::connect(sjabloonBewerken, &QPushButton::clicked, p,
                     [this] { OpenSjabloon(Edit_Sales_POSInvoice_BasicFile->text()); });

    auto* mailen = Benoemd(new QGroupBox(QStringLiteral("Mailen"), p), QStringLiteral("GroupBox_Kassa_Mailen"));
    auto* mailRegels = new QFormLayout(mailen);
    Edit_POS_Ticket_Mail_File = Benoemd(new QLineEdit(mailen), QStringLiteral("Edit_POS_Ticket_Mail_File"));
    auto* mailKiezen =
        Knop(QStringLiteral("Button_POS_Ticket_Mail_File_Selecteren"), QStringLiteral("Selecteren"), mailen);
    auto* mail = new QHBoxLayout;
    mail->addWidget(Edit_POS_Ticket_Mail_File, 1);
    mail->addWidget(mailKiezen);
    mailRegels->addRow(QStringLiteral("Bestand:"), mail);
    kolom->addWidget(mailen);
    // The dialog answers an empty text when nothing was chosen, and the field then keeps its file.
    QObject::connect(mailKiezen, &QPushButton::clicked, p, [this] {
      const QString bestand = TMailVersturenOpenenOpslaanDialoog_Kiezen();
      if (!bestand.isEmpty())
        Edit_POS_Ticket_Mail_File->setText(bestand);
    });

    auto* voor =
        Benoemd(new QGroupBox(QStringLiteral("Voorinstellingen"), p), QStringLiteral("GroupBox_Voorinstellingen"));
    auto* voorKolom = new QVBoxLayout(voor);
    Radio_POS_Preset_ReceiptInvoice = Benoemd(
        new TRadioGroup(QStringLiteral("Kassabon of factuur"),
                        {QStringLiteral("Met kassabon"), QStringLiteral("Zonder kassabon"), QStringLiteral("Factuur")},
                        voor),
        QStringLiteral("Radio_POS_Preset_ReceiptInvoice"));
    voorKolom->addWidget(Radio_POS_Preset_ReceiptInvoice);
    CheckBox_POS_Preset_Email =
        Vinkje(QStringLiteral("CheckBox_POS_Preset_Email"), QStringLiteral("Via e-mail versturen"), voor);
    voorKolom->addWidget(CheckBox_POS_Preset_Email);
    kolom->addWidget(voor);

    auto* afrekenen = Benoemd(new QGroupBox(QStringLiteral("Afrekenen"), p), QStringLiteral("GroupBox_Afrekenen"));
    auto* afKolom = new QVBoxLayout(afrekenen);
    // The two sentences wrap on a narrow window instead of widening the page.
    CheckBox_Sales_POS_DecimalInput =
        PaginaVinkjeLang(afKolom,
                         QStringLiteral("Bij invoeren van bedragen wordt geen decimaal scheidingsteken gebruikt (bijv. "
                                        "1095 wordt automatisch 10,95)"),
                         QStringLiteral("CheckBox_Sales_POS_DecimalInput"));
    CheckBox_Sales_POS_ShowTotalamountInCheckout = PaginaVinkjeLang(
        afKolom, QStringLiteral("Totaal bedrag automatisch invullen bij eerste betalingsvorm in Afrekenen venster"),
        QStringLiteral("CheckBox_Sales_POS_ShowTotalamountInCheckout"));
    CheckBox_Sales_POS_ShowChangeWindow = Vinkje(QStringLiteral("CheckBox_Sales_POS_ShowChangeWindow"),
                                                 QStringLiteral("Wisselgeldvenster tonen"), afrekenen);
    afKolom->addWidget(CheckBox_Sales_POS_ShowChangeWindow);
    kolom->addWidget(afrekenen);

    Radio_POS_RoundingTotal =
        Benoemd(new TRadioGroup(QStringLiteral("Afronden van het eindtotaal bij de kassa"),
                                {QStringLiteral("Niet afronden"), QStringLiteral("Afronden op 5 cent"),
                                 QStringLiteral("Afronden op 10 cent")},
                                p),
                QStringLiteral("Radio_POS_RoundingTotal"));
    kolom->addWidget(Radio_POS_RoundingTotal);
    CheckBox_Sales_POS_ArtNegComVoorraadMarkeren =
        Vinkje(QStringLiteral("CheckBox_Sales_POS_ArtNegComVoorraadMarkeren"),
               QStringLiteral("Artikelen met negatieve commerciële voorraad markeren"), p);
    kolom->addWidget(CheckBox_Sales_POS_ArtNegComVoorraadMarkeren);

    // InterfaceToepassen takes item 0 for the classic till, so the order of these two captions
    // carries meaning.
    Radio_POS_Interface = Benoemd(
        new TRadioGroup(QStringLiteral("Kassa-interface"), {QStringLiteral("Klassiek"), QStringLiteral("Tegels")}, p),
        QStringLiteral("Radio_POS_Interface"));
    kolom->addWidget(Radio_POS_Interface);
    // On every change, also while loading: the classic till has no tiles.
    QObject::connect(Radio_POS_Interface, &TRadioGroup::ItemIndexChanged, p, [this] { InterfaceToepassen(); });

    GroupBox_Kassategels =
        Benoemd(new QGroupBox(QStringLiteral("Kassategels"), p), QStringLiteral("GroupBox_Kassategels"));
    // With a fixed vertical policy the group takes the height its contents ask for and does not
    // share in spare room on the page. InterfaceToepassen overrules that height while the classic
    // interface is chosen.
    GroupBox_Kassategels->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* tegels = new QVBoxLayout(GroupBox_Kassategels);
    // Makes the same group of four controls for articles and for groups. The pointers come in by
    // reference, so the call fills the class's own fields, which the bindings use later. The
    // part's name goes into the object names: Art gives Spin_POS_Tiles_Art_Rows.
    const auto tegelGroep = [&](const QString& kop, const QString& deel, QSpinBox*& rijen, QSpinBox*& kolommen,
                                QSpinBox*& letter, QCheckBox*& vet) {
      auto* groep = Benoemd(new QGroupBox(kop, GroupBox_Kassategels), QStringLiteral("GroupBox_Tegels_") + deel);
      auto* regels = new QFormLayout(groep);
      rijen = Spin(QStringLiteral("Spin_POS_Tiles_%1_Rows").arg(deel), kRijenMin, kRijenMax, groep);
      kolommen = Spin(QStringLiteral("Spin_POS_Tiles_%1_Cols").arg(deel), kRijenMin, kRijenMax, groep);
      letter = Spin(QStringLiteral("Spin_POS_Tiles_%1_FontSize").arg(deel), kLetterMin, kLetterMax, groep);
      vet = Vinkje(QStringLiteral("CheckBox_POS_Tiles_%1_FontBold").arg(deel), QStringLiteral("Vet"), groep);
      regels->addRow(QStringLiteral("Rijen:"), rijen);
      regels->addRow(QStringLiteral("Kolommen:"), kolommen);
      regels->addRow(QStringLiteral("Lettergrootte:"), letter);
      // The empty caption puts the checkbox in the column of the spin boxes instead of across the
      // whole row.
      regels->addRow(QString(), vet);
      return groep;
    };
    auto* tegelRij = new QHBoxLayout;
    tegelRij->addWidget(tegelGroep(QStringLiteral("Artikelen"), QStringLiteral("Art"), Spin_POS_Tiles_Art_Rows,
                                   Spin_POS_Tiles_Art_Cols, Spin_POS_Tiles_Art_FontSize,
                                   CheckBox_POS_Tiles_Art_FontBold));
    tegelRij->addWidget(tegelGroep(QStringLiteral("Groepen"), QStringLiteral("Group"), Spin_POS_Tiles_Group_Rows,
                                   Spin_POS_Tiles_Group_Cols, Spin_POS_Tiles_Group_FontSize,
                                   CheckBox_POS_Tiles_Group_FontBold));
    tegels->addLayout(tegelRij);
    CheckBox_POS_Tiles_UseColors =
        Vinkje(QStringLiteral("CheckBox_POS_Tiles_UseColors"),
               QStringLiteral("Ingestelde kleuren van kassategels toepassen"), GroupBox_Kassategels);
    tegels->addWidget(CheckBox_POS_Tiles_UseColors);
    kolom->addWidget(GroupBox_Kassategels);

    GroupBox_Wachtrij = Benoemd(new QGroupBox(QStringLiteral("Wachtrij"), p), QStringLiteral("GroupBox_Wachtrij"));
    GroupBox_Wachtrij->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* wachtrij = new QVBoxLayout(GroupBox_Wachtrij);
    CheckBox_POS_Queue_AutoInQueueWhenOtherCashier =
        Vinkje(QStringLiteral("CheckBox_POS_Queue_AutoInQueueWhenOtherCashier"),
               QStringLiteral("Bon automatisch in de wachtrij bij wisseling van medewerker"), GroupBox_Wachtrij);
    wachtrij->addWidget(CheckBox_POS_Queue_AutoInQueueWhenOtherCashier);
    kolom->addWidget(GroupBox_Wachtrij);
  }

  // Builds the equipment page from top to bottom: drawer, VFD display, LCD display, payment
  // terminal. The first three are groups that can be ticked, and the tick is itself the bound
  // setting.
  void ApparatuurMaken(QVBoxLayout* kolom) {
    QWidget* p = kolom->parentWidget();
    // Qt disables the contents of a checkable group while it is unticked, so the fields of a
    // device that is off need no code of their own here.
    const auto checkGroep = [&](const QString& naam, const QString& tekst) {
      auto* groep = Benoemd(new QGroupBox(tekst, p), naam);
      groep->setCheckable(true);
      kolom->addWidget(groep);
      return groep;
    };

    GroupBox_Sales_POS_Cashdrawer_Open =
        checkGroep(QStringLiteral("GroupBox_Sales_POS_Cashdrawer_Open"), QStringLiteral("Kassalade"));
    auto* lade = new QVBoxLayout(GroupBox_Sales_POS_Cashdrawer_Open);
    // The drawer's port keeps its setting but is not offered here.
    Combo_Sales_POS_Cashdrawer_Port =
        Lijst(QStringLiteral("_Combo_Sales_POS_Cashdrawer_Port"), KassaPoorten(), GroupBox_Sales_POS_Cashdrawer_Open);
    // Hidden but still bound like the other controls, so it takes part in loading and saving.
    Combo_Sales_POS_Cashdrawer_Port->setVisible(false);
    lade->addWidget(Combo_Sales_POS_Cashdrawer_Port);

    GroupBox_Sales_POS_Customerdisplay_On = checkGroep(QStringLiteral("GroupBox_Sales_POS_Customerdisplay_On"),
                                                       QStringLiteral("Klantendisplay - 2-regelig VFD display"));
    auto* vfd = new QFormLayout(GroupBox_Sales_POS_Customerdisplay_On);
    QWidget* v = GroupBox_Sales_POS_Customerdisplay_On;
    Combo_Sales_POS_Customerdisplay_Port =
        Lijst(QStringLiteral("_Combo_Sales_POS_Customerdisplay_Port"), KassaPoorten(), v);
    Combo_Sales_POS_Customerdisplay_Baudrate =
        Lijst(QStringLiteral("Combo_Sales_POS_Customerdisplay_Baudrate"), KassaBaudrates(), v);
    Combo_Sales_POS_Customerdisplay_Bytesize =
        Lijst(QStringLiteral("Combo_Sales_POS_Customerdisplay_Bytesize"), KassaDatabits(), v);
    Combo_Sales_POS_Customerdisplay_Stopbits =
        Lijst(QStringLiteral("Combo_Sales_POS_Customerdisplay_Stopbits"), KassaStopbits(), v);
    Edit_Sales_POS_Customerdisplay_Text =
        Benoemd(new QLineEdit(v), QStringLiteral("Edit_Sales_POS_Customerdisplay_Text"));
    vfd->addRow(QStringLiteral("Poort:"), Combo_Sales_POS_Customerdisplay_Port);
    vfd->addRow(QStringLiteral("Bits per seconde:"), Combo_Sales_POS_Customerdisplay_Baudrate);
    vfd->addRow(QStringLiteral("Databits:"), Combo_Sales_POS_Customerdisplay_Bytesize);
    vfd->addRow(QStringLiteral("Stopbits:"), Combo_Sales_POS_Customerdisplay_Stopbits);
    vfd->addRow(QStringLiteral("Standaard tekst:"), Edit_Sales_POS_Customerdisplay_Text);
    // Has to follow the creation of both port boxes and both layouts, since they are handed over
    // here. What comes back are bindings, and they join those of the constructor.
    Binden(ApparaatPadenToevoegen(Combo_Sales_POS_Cashdrawer_Port, lade, Combo_Sales_POS_Customerdisplay_Port, vfd));

    GroupBox_POS_CustDisplayLCD =
        checkGroep(QStringLiteral("GroupBox_POS_CustDisplayLCD"), QStringLiteral("Klantendisplay - LCD display"));
    QWidget* l = GroupBox_POS_CustDisplayLCD;
    auto* lcd = new QFormLayout(l);
    Combo_POS_CustDisplayLCD_Screen =
        Lijst(QStringLiteral("Combo_POS_CustDisplayLCD_Screen"),
              {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, l);
    lcd->addRow(QStringLiteral("Beeldscherm:"), Combo_POS_CustDisplayLCD_Screen);
    ListBox_POS_CustDisplayLCD_Promo = Benoemd(new QListWidget(l), QStringLiteral("_ListBox_POS_CustDisplayLCD_Promo"));
    ListBox_POS_CustDisplayLCD_Promo->setMinimumHeight(100);
    auto* promoNieuw = Knop(QStringLiteral("Button_Promotie_Nieuw"), QStringLiteral("Nieuw"), l);
    auto* promoTonen = Knop(QStringLiteral("Button_Promotie_Tonen"), QStringLiteral("Tonen"), l);
    auto* promoWeg = Knop(QStringLiteral("Button_Promotie_Verwijderen"), QStringLiteral("Verwijderen"), l);
    auto* promoKnoppen = new QVBoxLayout;
    for (QPushButton* knop : {promoNieuw, promoTonen, promoWeg})
      promoKnoppen->addWidget(knop);
    // The stretch takes the spare height, so the buttons stay together at the top beside the list.
    promoKnoppen->addStretch(1);
    auto* promo = new QHBoxLayout;
    promo->addWidget(ListBox_POS_CustDisplayLCD_Promo, 1);
    promo->addLayout(promoKnoppen);
    lcd->addRow(QStringLiteral("Promotie:"), promo);
    QObject::connect(promoNieuw, &QPushButton::clicked, p, [this] { PromotieNieuw(); });
    QObject::connect(promoTonen, &QPushButton::clicked, p, [this] { PromotieTonen(); });
    QObject::connect(promoWeg, &QPushButton::clicked, p, [this] { PromotieWeg(); });

    auto* pinRegels = new QFormLayout;
    QWidget* pin = p;
    Combo_POS_PIN_Connection =
        Lijst(QStringLiteral("Combo_POS_PIN_Connection"), {QStringLiteral("Geen"), QStringLiteral("Sepay")}, pin);
    pinRegels->addRow(QStringLiteral("Koppeling:"), Combo_POS_PIN_Connection);
    CheckBox_POS_PIN_AutoTrigger = Vinkje(
        QStringLiteral("CheckBox_POS_PIN_AutoTrigger"),
        QStringLiteral("Automatische trigger (pinterminal dient in hetzelfde subnet als computer opgenomen te zijn)"),
        pin);
    CheckBox_POS_PIN_PaymentTerminalTriggerForVUZudirUsers =
        Vinkje(QStringLiteral("CheckBox_POS_PIN_PaymentTerminalTriggerForVUZudirUsers"),
               QStringLiteral("Payment Terminal Trigger voor Brevanto Cloud gebruikers"), pin);
    pinRegels->addRow(CheckBox_POS_PIN_AutoTrigger);
    pinRegels->addRow(CheckBox_POS_PIN_PaymentTerminalTriggerForVUZudirUsers);
    // The form is handed over after the two trigger rows were added to it, and the returned
    // bindings are registered here, before the constructor registers its own table.
    Binden(PinInstellingenVelden(pinRegels, pin));
    kolom->addLayout(pinRegels);
    // Follows the user's clicks; Laden calls the same method for the state after loading.
    QObject::connect(CheckBox_POS_PIN_AutoTrigger, &QCheckBox::toggled, p, [this] { TriggerToepassen(); });
  }

  // "Klassiek" folds the tiles and the queue away (and out of the tab
  // order); "Tegels" gives them their height back.
  void InterfaceToepassen() {
    // Works from the selected item alone and can be repeated freely: each branch sets everything
    // that the other one changes.
    const bool klassiek = Radio_POS_Interface->ItemIndex() == 0;
    for (QGroupBox* groep : {GroupBox_Kassategels, GroupBox_Wachtrij}) {
      if (klassiek) {
        // This sets the minimum and the maximum height both to 1, which is why the other branch
        // has to release both. The group stays in the layout and is not hidden.
        groep->setFixedHeight(1);
      } else {
        // The layout gives the group the height it was designed with (a
        // fixed number of pixels would clip it under another font).
        groep->setMinimumHeight(0);
        // Qt's own default maximum, so the height is again limited by nothing but the layout.
        groep->setMaximumHeight(QWIDGETSIZE_MAX);
      }
      // A disabled group disables its contents, and disabled controls are skipped by the Tab key.
      // Their values stay in place, so switching to the classic till does not lose the layout of
      // the tiles.
      groep->setEnabled(!klassiek);
    }
  }

  // The trigger for hosted users needs the automatic trigger; unticking that
  // one keeps its tick (and saves it).
  void TriggerToepassen() {
    CheckBox_POS_PIN_PaymentTerminalTriggerForVUZudirUsers->setEnabled(CheckBox_POS_PIN_AutoTrigger->isChecked());
  }

  // Empty when no row is selected. PromotiePad refuses an empty name, so showing and removing do
  // nothing then without a test of their own.
  QString PromotieGekozen() const {
    const QListWidgetItem* item = ListBox_POS_CustDisplayLCD_Promo->currentItem();
    return item ? item->text() : QString();
  }

  // Picks a picture, copies it into the promotion folder and selects its row. The copy is made at
  // once, while the name enters the setting only when the page is saved. Cancelling or a failed
  // copy leaves the list unchanged.
  void PromotieNieuw() {
    // An exception must not leave a slot and pass through Qt's event loop, so it is caught here
    // and handed to the program's own handler.
    try {
      TBROpenDialog dialoog(GeefAdminDocumentenMap(true), ocdtPictureDefault, QString(), false);
      if (!dialoog.Execute(false))
        return;
      // PromotieToevoegen opens the file itself and so needs a local path, unlike the template
      // field, which just keeps the text from the dialog.
      const QString bron = LocalFilePath(dialoog.fFileName);
      QString naam;
      if (!PromotieToevoegen(bron, GeefMapPicturesPosPromo(), naam))
        return;
      // A picture with a name that is already listed gets no second row; its existing row is
      // selected below.
      if (ListBox_POS_CustDisplayLCD_Promo->findItems(naam, Qt::MatchExactly).isEmpty())
        ListBox_POS_CustDisplayLCD_Promo->addItem(naam);
      // Searched again after the possible addition, so at least one row matches and first() has an
      // item to return.
      const QList<QListWidgetItem*> items = ListBox_POS_CustDisplayLCD_Promo->findItems(naam, Qt::MatchExactly);
      ListBox_POS_CustDisplayLCD_Promo->setCurrentItem(items.first());
    } catch (...) {
      ApplicationException(std::current_exception());
    }
  }

  void PromotieTonen() {
    // Shows nothing when no row is selected or when the listed picture is no longer in the folder;
    // the row itself stays.
    const QString pad = PromotiePad(GeefMapPicturesPosPromo(), PromotieGekozen());
    if (!pad.isEmpty() && QFileInfo(pad).isFile())
      TShowImageDialoog(pad);
  }

  void PromotieWeg() {
    // The file goes first and the row only after that has succeeded, so a file that cannot be
    // removed keeps its row. Success implies a name, and the name came from the current item, so
    // there is one; deleting the item takes it out of the list widget.
    if (PromotieVerwijderen(GeefMapPicturesPosPromo(), PromotieGekozen()))
      delete ListBox_POS_CustDisplayLCD_Promo->currentItem();
  }

  // The controls of the general page, null until AlgemeenMaken has run. They belong to their Qt
  // parents, so this class does not delete them.
  TKlantKeuze* Edit_Pos_StdCustomer = nullptr;
  QLineEdit* Edit_Sales_POSInvoice_BasicFile = nullptr;
  QComboBox* Combo_Sales_POSInvoice_Printer = nullptr;
  QLineEdit* Edit_POS_Ticket_Mail_File = nullptr;
  TRadioGroup* Radio_POS_Preset_ReceiptInvoice = nullptr;
  QCheckBox* CheckBox_POS_Preset_Email = nullptr;
  QCheckBox* CheckBox_Sales_POS_DecimalInput = nullptr;
  QCheckBox* CheckBox_Sales_POS_ShowTotalamountInCheckout = nullptr;
  QCheckBox* CheckBox_Sales_POS_ShowChangeWindow = nullptr;
  TRadioGroup* Radio_POS_RoundingTotal = nullptr;
  QCheckBox* CheckBox_Sales_POS_ArtNegComVoorraadMarkeren = nullptr;
  TRadioGroup* Radio_POS_Interface = nullptr;
  QGroupBox* GroupBox_Kassategels = nullptr;
  QSpinBox* Spin_POS_Tiles_Art_Rows = nullptr;
  QSpinBox* Spin_POS_Tiles_Art_Cols = nullptr;
  QSpinBox* Spin_POS_Tiles_Art_FontSize = nullptr;
  QCheckBox* CheckBox_POS_Tiles_Art_FontBold = nullptr;
  QSpinBox* Spin_POS_Tiles_Group_Rows = nullptr;
  QSpinBox* Spin_POS_Tiles_Group_Cols = nullptr;
  QSpinBox* Spin_POS_Tiles_Group_FontSize = nullptr;
  QCheckBox* CheckBox_POS_Tiles_Group_FontBold = nullptr;
  QCheckBox* CheckBox_POS_Tiles_UseColors = nullptr;
  QGroupBox* GroupBox_Wachtrij = nullptr;
  QCheckBox* CheckBox_POS_Queue_AutoInQueueWhenOtherCashier = nullptr;

  // The controls of the equipment page, filled by ApparatuurMaken and owned by their Qt parents in
  // the same way.
  QGroupBox* GroupBox_Sales_POS_Cashdrawer_Open = nullptr;
  QComboBox* Combo_Sales_POS_Cashdrawer_Port = nullptr;
  QGroupBox* GroupBox_Sales_POS_Customerdisplay_On = nullptr;
  QComboBox* Combo_Sales_POS_Customerdisplay_Port = nullptr;
  QComboBox* Combo_Sales_POS_Customerdisplay_Baudrate = nullptr;
  QComboBox* Combo_Sales_POS_Customerdisplay_Bytesize = nullptr;
  QComboBox* Combo_Sales_POS_Customerdisplay_Stopbits = nullptr;
  QLineEdit* Edit_Sales_POS_Customerdisplay_Text = nullptr;
  QGroupBox* GroupBox_POS_CustDisplayLCD = nullptr;
  QComboBox* Combo_POS_CustDisplayLCD_Screen = nullptr;
  QListWidget* ListBox_POS_CustDisplayLCD_Promo = nullptr;
  QComboBox* Combo_POS_PIN_Connection = nullptr;
  QCheckBox* CheckBox_POS_PIN_AutoTrigger = nullptr;
  QCheckBox* CheckBox_POS_PIN_PaymentTerminalTriggerForVUZudirUsers = nullptr;
};

}  // namespace

// The only way in from outside, since the class itself is local to this file. The caller owns the
// page object; omgeving is passed on by reference to the base class.
std::unique_ptr<TInstellingenPagina> MaakInstellingenKassa(TInstellingenOmgeving& omgeving) {
  return std::make_unique<TInstellingenKassa>(omgeving);
}

}  // namespace brevanto
