// The settings window's cart, delivery-date and checkout half of the login
// and checkout page, and the web shop's mail, SEO and WooCommerce pages. The
// publication writes these into the shop; the excluded dates and the banners
// are read there by the shop's own scripts, so their forms are fixed.
#include "shell/settings/U_InstellingenWebBestellen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include "data/settings/U_InstellingSleutels.h"
#include "data/settings/U_Instellingen.h"
#include "data/administrations/U_Mappen.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_Images.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbError.h"
#include "platform/db/U_MemTable.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_RadioGroup.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "shell/settings/U_InstellingenPagina.h"

namespace brevanto {

// --- excluded delivery dates -------------------------------------------------------------

QList<QDate> UitgeslotenDatumsLezen(const QString& tekst) {
  // Day and month may have one or two digits, the year needs four, and the anchors refuse a part
  // with anything else around the date. The pattern is static, so it is built once and not at
  // every load.
  static const QRegularExpression datum(QStringLiteral("^(\\d{1,2})-(\\d{1,2})-(\\d{4})$"));
  QList<QDate> datums;
  // The reading is lenient: an empty part, a part of another form and a day the calendar lacks are
  // passed over without an error. For example "05-3-2025,,31-2-2025, x" gives one date, 5 March
  // 2025. Order and duplicates stay as they stand in the text.
  for (const QString& deel : tekst.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch m = datum.match(deel.trimmed());
    if (!m.hasMatch())
      continue;
    // The captures run day, month, year, while QDate takes year, month, day. The pattern checks
    // the digits only, so 31-2-2025 gets this far and is refused by isValid below.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (d.isValid())
      datums.append(d);
  }
  return datums;
}

// Writes day and month without leading zeros, so a date read from "05-03-2025" goes back as
// "5-3-2025". UitgeslotenDatumsLezen takes both forms. An invalid date gives an empty text.
QString UitgeslotenDatumTekst(const QDate& datum) {
  return datum.isValid() ? QStringLiteral("%1-%2-%3").arg(datum.day()).arg(datum.month()).arg(datum.year()) : QString();
}

// The counterpart of UitgeslotenDatumsLezen: the dates in list order with a bare comma between
// them and none at the end. Invalid dates are left out here, since their empty text would leave
// two commas in a row. An empty list gives an empty text.
QString UitgeslotenDatumsTekst(const QList<QDate>& datums) {
  QStringList delen;
  for (const QDate& d : datums)
    if (d.isValid())
      delen << UitgeslotenDatumTekst(d);
  return delen.join(QLatin1Char(','));
}

// --- mail protocol ----------------------------------------------------------------------------

int MailProtocolKnop(int opgeslagen) {
  // The button is the index in the list PHP mail, SMTP. A stored 7 or -1 therefore lands on 0, and
  // the group is never without a choice.
  return opgeslagen == 1 ? 1 : 0;
}

// Turns the button back into the number to store. Anything but 0 or 1, such as -1 for no button at
// all, gives no value, and the caller then leaves the stored setting as it is.
std::optional<int> MailProtocolWaarde(int knop) {
  if (knop == 0 || knop == 1)
    return knop;
  return std::nullopt;
}

// --- minimum order amount --------------------------------------------------------------------

QString MinimumBedragTekst(double bedrag, const TFormatSettings& formaat) {
  // At most two decimals are shown and trailing zeros are dropped: with a comma as decimal
  // separator 12.5 becomes "12,5", 12 becomes "12" and 0 becomes "0".
  return FormatFloat(u"0.##", bedrag, formaat);
}

// The result tells whether the text is a number in the given format; callers use the amount only
// when it is true.
bool MinimumBedragLezen(const QString& tekst, const TFormatSettings& formaat, double& bedrag) {
  return TryTextToFloat(tekst, formaat, bedrag);
}

// --- banner pictures ----------------------------------------------------------------------------

QString BannerPad(const QString& map, const QString& naam) {
  // The name has to be a single component within the folder: separators, a colon, a null character
  // and the two dot names are refused. An empty result means no usable path, which the three
  // functions below test for before they touch a file.
  if (naam.isEmpty() || naam == QLatin1String(".") || naam == QLatin1String("..") || naam.contains(QLatin1Char('/')) ||
      naam.contains(QLatin1Char('\\')) || naam.contains(QLatin1Char(':')) || naam.contains(QChar(0)))
    return {};
  // The canonical path is empty when the folder does not exist, so a missing folder ends here as
  // well. Only the folder is resolved: the picture need not exist yet, because BannerToevoegen
  // also uses the path as the target of its copy, and a link under that name stays recognisable as
  // a link.
  const QString root = QFileInfo(map).canonicalFilePath();
  if (root.isEmpty() || !QFileInfo(root).isDir())
    return {};
  return root + QLatin1Char('/') + naam;
}

// True only when there is a picture to show. The image is emptied first and again after a failed
// read, so a caller never keeps an earlier or half-read picture. No name, no folder and no file
// all come out as false.
bool BannerLaden(const QString& map, const QString& naam, QImage& afbeelding) {
  afbeelding = QImage();
  const QString pad = BannerPad(map, naam);
  if (pad.isEmpty() || !QFileInfo(pad).isFile())
    return false;
  if (!LoadPictureSafe(pad, afbeelding, /*viaTempCopy=*/true)) {
    afbeelding = QImage();
    return false;
  }
  return !afbeelding.isNull();
}

// The result means that nothing is left to delete, not that something was deleted: an unusable
// name, a missing file and a directory all give true. Only a removal that fails gives false.
bool BannerVerwijderen(const QString& map, const QString& naam) {
  const QString pad = BannerPad(map, naam);
  if (pad.isEmpty())
    return true;
  // isFile follows a link, so a link whose target has gone is no file to it. The separate test for
  // a link lets such a leftover be removed too.
  const QFileInfo info(pad);
  // A link in the folder goes itself; what it points to stays.
  if (!info.isFile() && !info.isSymLink())
    return true;
  return QFile::remove(pad);
}

// Copies a chosen picture into the banner folder and then clears away the one it replaces. The old
// picture goes last, so a failure on the way leaves it in place and nieuweNaam unset; the caller
// stores the new name only after true. With "a.png" as the old name and b.png chosen from another
// folder, the folder gets b.png, nieuweNaam becomes "b.png" and a.png is removed if verwijderOud
// allows it.
bool BannerToevoegen(const QString& bron, const QString& map, const QString& oudeNaam, bool verwijderOud,
                     QString& nieuweNaam) {
  const QFileInfo info(bron);
  if (!info.isFile())
    return false;
  // Only the last part of the source's path is used, so the picture keeps its own file name in the
  // folder. A target that does not exist yet has an empty canonical path, which differs from the
  // source's, so the copy below goes ahead.
  const QString doel = BannerPad(map, info.fileName());
  if (doel.isEmpty())
    return false;
  // The folder's own picture chosen again: there is nothing to copy.
  if (info.canonicalFilePath() != QFileInfo(doel).canonicalFilePath()) {
    // A link of that name in the folder is replaced, never written through.
    if (QFileInfo(doel).isSymLink() && !QFile::remove(doel))
      return false;
    if (!FileCopy(info.absoluteFilePath(), doel))
      return false;
  }
  // Set only after the copy has succeeded, or was not needed, so the name always belongs to a
  // picture that is in the folder.
  nieuweNaam = info.fileName();
  // With equal names the old picture has just been replaced by the new one or is the same file,
  // and deleting it would remove the banner just chosen. The result of the deletion is not used:
  // an old file that stays behind does not make the adding fail.
  if (verwijderOud && oudeNaam != nieuweNaam)
    BannerVerwijderen(map, oudeNaam);
  return true;
}

namespace {

// The minimum order amount: a decimal editor that shows "0.##" and reads
// what the user types with the user's decimal separator only, so that
// "12,5" under Dutch formats is twelve and a half, not 125.
class TBedragSpinBox : public QDoubleSpinBox {
 public:
  // The lower bound of 0 keeps negative amounts out. Group separators stay off so that the text
  // shown has the decimal separator as its only separator, which is also the only one the pattern
  // in validate expects.
  explicit TBedragSpinBox(QWidget* parent = nullptr) : QDoubleSpinBox(parent) {
    setDecimals(2);
    setRange(0, 999999999.99);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setGroupSeparatorShown(false);
  }

  // The user's formats are asked for at each conversion and not kept, so showing, reading and
  // validating follow the same current separator.
  QString textFromValue(double waarde) const override { return MinimumBedragTekst(waarde, UserFormatSettings()); }
  // A text that is no number gives the value the box already holds, so unfinished typing does not
  // turn the amount into 0.
  double valueFromText(const QString& tekst) const override {
    double bedrag = 0;
    return MinimumBedragLezen(tekst, UserFormatSettings(), bedrag) ? bedrag : value();
  }
  // Qt asks this at every keystroke and refuses one that makes the text Invalid. A readable number
  // must lie within the range, and any other text may stay only as long as it can still become a
  // number. A lone minus sign fits neither, so no negative amount can be started.
  QValidator::State validate(QString& tekst, int&) const override {
    const TFormatSettings formaat = UserFormatSettings();
    double bedrag = 0;
    if (MinimumBedragLezen(tekst, formaat, bedrag))
      return bedrag >= minimum() && bedrag <= maximum() ? QValidator::Acceptable : QValidator::Invalid;
    // On the way to a number: empty, or digits with one separator.
    const QString sep = QRegularExpression::escape(QString(formaat.DecimalSeparator));
    // The object is kept between calls but its pattern is set each time, because the separator
    // comes from the user's formats. It is escaped since a point would otherwise match any
    // character. With a comma the pattern lets an empty text, a lone "," and "12," stand while the
    // user is typing.
    static thread_local QRegularExpression begin;
    begin.setPattern(QStringLiteral("^\\s*\\d*(%1\\d{0,2})?\\s*$").arg(sep));
    return begin.match(tekst).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
  }
  // Qt calls this when the editing ends with a text that is not acceptable. An emptied box then
  // becomes "0", so clearing the field means no minimum; another unfinished text, such as a lone
  // separator, is left alone and Qt goes back to the last value.
  void fixup(QString& tekst) const override {
    if (tekst.trimmed().isEmpty())
      tekst = textFromValue(0);
  }
};

// Serves both as the field's name in the table and as the word that is translated for the column's
// caption; the field name itself stays untranslated.
const QString kDatum = QStringLiteral("Datum");
// An automatic number that is also the table's index, so the dates keep the order in which they
// were read or added instead of being sorted by date. DatumsLaden hides its column.
const QString kVolgorde = QStringLiteral("id");

// Adds an empty group box; the caller gives it its layout. A checkable group is itself a setting:
// its tick is bound like a check box, and Qt greys everything inside while the tick is off without
// changing the values there. Such groups get an object name.
QGroupBox* Groep(QLayout* waar, const QString& titel, const QString& naam = QString(), bool vinkbaar = false) {
  auto* groep = new QGroupBox(titel);
  if (!naam.isEmpty())
    groep->setObjectName(naam);
  groep->setCheckable(vinkbaar);
  waar->addWidget(groep);
  return groep;
}

QLabel* Waarschuwing(const QString& tekst, const QString& naam) {
  auto* label = new QLabel(tekst);
  label->setObjectName(naam);
  label->setWordWrap(true);
  label->setStyleSheet(QStringLiteral("color: #c00000;"));
  return label;
}

// The object name is the setting's key with "Memo_" in front of it.
QPlainTextEdit* Memo(const QString& sleutel) {
  auto* memo = new QPlainTextEdit;
  memo->setObjectName(QStringLiteral("Memo_") + sleutel);
  // Tab moves to the next control instead of typing a tab, so the page can be walked through with
  // the keyboard.
  memo->setTabChangesFocus(true);
  memo->setMinimumHeight(80);
  return memo;
}

// One banner of the checkout: its setting, its folder and its picture.
struct rBanner {
  // Needed next to the two accessors for the question whether the shop has a name of its own:
  // BannerVanShop builds the stored name from this key and the shop suffix.
  tSleutel sleutel;
  // Reads the picture's file name for a shop suffix. It is a bare name without a folder; map
  // supplies the folder when a path is needed.
  std::function<QString(const QString&)> lees;
  std::function<void(const QString&, const QString&)> schrijf;
  // A function and not a stored path, so the folder is asked for each time the banner is shown,
  // chosen or removed.
  std::function<QString()> map;
  // Belongs to its group box; null until BannerBouwen has run.
  QLabel* afbeelding = nullptr;
};

// Holds the controls of four pages, and they reach the settings in three ways. Most are listed in
// a Binden call and are loaded and stored by the base class. The excluded dates live in a table in
// memory that Laden fills and Opslaan writes back as one text. The banners bypass both: their
// buttons change the file and the setting at once, and Laden only shows them.
class TInstellingenWebBestellen : public TInstellingenPagina {
 public:
  explicit TInstellingenWebBestellen(TInstellingenOmgeving& omgeving) : TInstellingenPagina(omgeving) {
    datums_ = std::make_unique<TMemTable>();
    // The table gets its fields and index here but stays closed until DatumsLaden opens it.
    datums_->AddAutoIncField(kVolgorde);
    datums_->AddField(kDatum, ftDate);
    datums_->SetIndexFieldNames(kVolgorde);

    // Page 920 is extended because its first half is made elsewhere; the other three are new.
    BestellenBouwen(PaginaUitbreiden(920));
    MailBouwen(NieuwePagina(910));
    SeoBouwen(NieuwePagina(945));
    WooBouwen(NieuwePagina(950));
    // Comes last because it writes into two combo boxes, one made by BestellenBouwen and one by
    // MailBouwen.
    LijstWoordenZetten();
  }
  ~TInstellingenWebBestellen() override {
    // The grid belongs to its group box and the table to this object, so they do not go at the
    // same moment. Letting go of the table first keeps the grid from reaching for one that has
    // been freed.
    if (View_Datums)
      View_Datums->SetDataSet(nullptr);
  }

  // The shop's name and the interface language can differ from the previous time the window was
  // shown, so the texts that depend on them are written again.
  void DialoogTonen() override {
    SwitchUurLabelZetten();
    LijstWoordenZetten();
  }

  void Laden() override {
    // The base class fills the bound controls; what follows is the part it does not know: the
    // shop's name beside the switch hour, the dates and the two pictures.
    TInstellingenPagina::Laden();
    SwitchUurLabelZetten();
    DatumsLaden();
    BannerTonen(betaal_);
    BannerTonen(bezorg_);
  }

  void Opslaan() override {
    TInstellingenPagina::Opslaan();
    // The dates are one setting without a shop suffix, so every shop shares them. DatumsLijst also
    // takes in the row still being typed. Laden must have run before: a table that was never
    // opened gives an empty list, and that would be stored over the dates.
    SetEOrders_DeliveryDate_Excl(UitgeslotenDatumsTekst(DatumsLijst()));
  }

  // Drops a row that is still being typed, so the table is not left in the middle of an edit for
  // the next show. At an accept Opslaan has to come first if that row is to count.
  void DialoogSluiten() override {
    if (datums_->Active() && (datums_->State() == dsEdit || datums_->State() == dsInsert))
      datums_->Cancel();
  }

 private:
  // --- page 920: cart, delivery date, checkout ------------------------------------------------
  void BestellenBouwen(QVBoxLayout* kolom) {
    // The doubled ampersand shows as one; a single one would mark the next character as a shortcut
    // key.
    QGroupBox* wagen = Groep(kolom, QStringLiteral("Werking && weergave winkelwagen"));
    auto* wagenKolom = new QVBoxLayout(wagen);
    QCheckBox* uit = PaginaVinkje(wagenKolom, QStringLiteral("Winkelwagen uitschakelen (Online catalogus)"),
                                  QStringLiteral("WShop_ShoppingCart_OFF"));
    QCheckBox* plaatjes =
        PaginaVinkje(wagenKolom, QStringLiteral("Afbeeldingen van artikelen tijdens bestelproces tonen"),
                     QStringLiteral("WShop_ShowPictureInOrderProcess"));
    QCheckBox* gewicht =
        PaginaVinkje(wagenKolom, QStringLiteral("Totaalgewicht van de bestelling in de winkelwagen tonen"),
                     QStringLiteral("WShop_TotalWeightInOrderProcess"));
    auto* wagenRegels = new QFormLayout;
    wagenKolom->addLayout(wagenRegels);
    QLineEdit* eenheid = PaginaVeld(QStringLiteral("WShop_TotalWeightUnit"));
    wagenRegels->addRow(QStringLiteral("Eenheid van totaalgewicht:"), eenheid);
    // The only amount on the page, and therefore the only field with an editor of its own; the
    // weight unit and the day margins are plain text fields.
    auto* minimum = new TBedragSpinBox;
    minimum->setObjectName(QStringLiteral("Edit_WShop_OrderProc_MinOrderAmount"));
    wagenRegels->addRow(QStringLiteral("Minimum orderbedrag:"), minimum);
    TRadioGroup* naPlaatsen = PaginaKeuzes(
        wagenKolom, QStringLiteral("Actie na het plaatsen van artikel in winkelwagen..."),
        {QStringLiteral("Geen"), QStringLiteral("Bestelpagina tonen"), QStringLiteral("Winkelwagen popup tonen")},
        QStringLiteral("WShop_ShowOrderpageAfterArticleInCart"));

    QGroupBox* aflever = Groep(kolom, QStringLiteral("Afleverdatum"));
    auto* afleverKolom = new QVBoxLayout(aflever);
    QCheckBox* opgeven =
        PaginaVinkje(afleverKolom, QStringLiteral("Afleverdatum opgeven bij het afronden van een bestelling"),
                     QStringLiteral("EOrders_DeliveryDate_Enabled"));
    QGroupBox* marges = Groep(afleverKolom, QStringLiteral("Marges vanaf datum van bestelling"));
    auto* margeRegels = new QFormLayout(marges);
    QLineEdit* vanaf = PaginaVeld(QStringLiteral("EOrders_DeliveryDate_From"));
    QLineEdit* tot = PaginaVeld(QStringLiteral("EOrders_DeliveryDate_Till"));
    margeRegels->addRow(QStringLiteral("Vanaf:"), vanaf);
    margeRegels->addRow(QStringLiteral("Tot:"), tot);
    auto* switchRij = new QHBoxLayout;
    QLineEdit* switchUur = PaginaVeld(QStringLiteral("EOrders_DeliveryDate_SwitchHour"));
    Label_SwitchUurShop = new QLabel;
    Label_SwitchUurShop->setObjectName(QStringLiteral("Label_EOrders_DeliveryDate_SwitchHour_Shop"));
    switchRij->addWidget(switchUur);
    switchRij->addWidget(Label_SwitchUurShop, 1);
    margeRegels->addRow(QStringLiteral("Switch uur:"), switchRij);

    // The language codes are no words: the window's translation leaves the
    // list alone ("_") and its first item follows the interface language at
    // every show.
    auto* kalender = new QComboBox;
    kalender->setObjectName(QStringLiteral("_Combo_EOrders_DeliveryDate_CalendarLang"));
    // The first item is only a place: LijstWoordenZetten fills in its words by index, so it has to
    // stay at position 0.
    kalender->addItems({QString(), QStringLiteral("en"), QStringLiteral("nl"), QStringLiteral("de"),
                        QStringLiteral("fr"), QStringLiteral("it"), QStringLiteral("es")});
    Combo_Kalender = kalender;
    auto* kalenderRegels = new QFormLayout;
    kalenderRegels->addRow(QStringLiteral("Taal kalender:"), kalender);
    afleverKolom->addLayout(kalenderRegels);

    DatumsBouwen(afleverKolom);

    // The days in two columns side by side: a row of seven days does not
    // fit the window at its smallest.
    QGroupBox* dagen = Groep(afleverKolom, QStringLiteral("Aflever- en verwerkingsdagen"));
    auto* dagenRij = new QHBoxLayout(dagen);
    auto* afleverGroep = new QGroupBox(QStringLiteral("Afleverdagen"));
    auto* verwerkGroep = new QGroupBox(QStringLiteral("Verwerkingsdagen"));
    dagenRij->addWidget(afleverGroep);
    dagenRij->addWidget(verwerkGroep);
    dagenRij->addStretch(1);
    // These suffixes complete the names of the settings, so they stay as they are whatever the
    // interface language; the words shown are in the second list. Both lists run from Monday to
    // Sunday and must keep the same order: index 2 is "We" and "Woensdag".
    static const char* const kDagen[] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
    static const char* const kDagNamen[] = {"Maandag", "Dinsdag",  "Woensdag", "Donderdag",
                                            "Vrijdag", "Zaterdag", "Zondag"};
    // The boxes are kept by day number because the Binden call below names each one with its own
    // accessor. Index 0 is Monday there too, and a shifted index would store one day's choice
    // under another.
    QCheckBox* afleverdagen[7];
    QCheckBox* verwerkingsdagen[7];
    auto* afleverRij = new QVBoxLayout(afleverGroep);
    auto* verwerkRij = new QVBoxLayout(verwerkGroep);
    for (int d = 0; d < 7; ++d) {
      afleverdagen[d] = PaginaVinkje(afleverRij, QString::fromLatin1(kDagNamen[d]),
                                     QStringLiteral("EOrders_DeliveryDays") + QLatin1String(kDagen[d]));
      verwerkingsdagen[d] = PaginaVinkje(verwerkRij, QString::fromLatin1(kDagNamen[d]),
                                         QStringLiteral("EOrders_PrcessingDays") + QLatin1String(kDagen[d]));
    }
    TRadioGroup* minDagen =
        PaginaKeuzes(afleverKolom, QStringLiteral("Minimaal aantal verwerkingsdagen voor aflevering"),
                     {QStringLiteral("1"),
                      QStringLiteral("Gelijk aan \"Marge vanaf datum voor aflevering\" of \"Artikel bezorgtermijn\"")},
                     QStringLiteral("EOrders_MinAmProcessDays"));

    QGroupBox* betalen = Groep(kolom, QStringLiteral("Betaalwijzen tonen in bestelproces"),
                               QStringLiteral("GroupBox_WShop_WebOrder_PaymentVisible"), true);
    QGroupBox* bezorgen = Groep(kolom, QStringLiteral("Bezorgvormen tonen in bestelproces"),
                                QStringLiteral("GroupBox_ikWShop_WebOrder_DeliveryVisible"), true);
    // Filled before BannerBouwen, which puts the picture's label into the same struct; an
    // assignment afterwards would set that label back to null. The two banners differ only in
    // their setting and folder, so the code that shows, adds and removes them is shared.
    betaal_ = {tSleutel::WShop_ShoppingCart_PaymentBanner,
               [](const QString& shop) { return GetWShop_ShoppingCart_PaymentBanner(shop); },
               [](const QString& naam, const QString& shop) { SetWShop_ShoppingCart_PaymentBanner(naam, shop); },
               [] { return GeefMapPicturesPaymentbanner(); }};
    bezorg_ = {tSleutel::WShop_ShoppingCart_ShipmentBanner,
               [](const QString& shop) { return GetWShop_ShoppingCart_ShipmentBanner(shop); },
               [](const QString& naam, const QString& shop) { SetWShop_ShoppingCart_ShipmentBanner(naam, shop); },
               [] { return GeefMapPicturesShipmentbanner(); }};
    BannerBouwen(betalen, betaal_, QStringLiteral("PaymentBanner"));
    BannerBouwen(bezorgen, bezorg_, QStringLiteral("ShipmentBanner"));

    TRadioGroup* b2b = PaginaKeuzes(
        kolom, QStringLiteral("Consumenten en bedrijven - B2C / B2B (Multishop afhankelijk)"),
        {QStringLiteral("Zowel consumenten als bedrijven (B2C / B2B)"), QStringLiteral("Alleen bedrijven (B2B)")},
        QStringLiteral("WShop_B2B"));
    QGroupBox* intracom = Groep(kolom, QStringLiteral("Intracommunautaire leveringen"));
    auto* intracomKolom = new QVBoxLayout(intracom);
    QCheckBox* intracomAan = PaginaVinkje(intracomKolom, QStringLiteral("Intracommunautaire leveringen mogelijk maken"),
                                          QStringLiteral("EOrders_IntracomOnline"));
    TRadioGroup* tracking = PaginaKeuzes(kolom, QStringLiteral("Ordertrackingcode uitvoeren in stap..."),
                                         {QStringLiteral("4 (na definitieve plaatsing bestelling)"),
                                          QStringLiteral("3 (juist voor definitieve plaatsing bestelling)")},
                                         QStringLiteral("OrdertrackingcodeInStep4Or3"));

    // Ties each control to its setting; a control left out here would be shown but neither loaded
    // nor stored. Entries with brPerShop hold a value for each shop, the others one value for all.
    // Of the delivery-date fields only the switch hour is per shop. An entry with a number in
    // fourth place has to spell out brGeen, since the places are filled in order.
    Binden({
        {uit, BR_ACCESSOR(WShop_ShoppingCart_OFF), brPerShop},
        {plaatjes, BR_ACCESSOR(WShop_ShowPictureInOrderProcess), brPerShop},
        {gewicht, BR_ACCESSOR(WShop_TotalWeightInOrderProcess), brPerShop},
        {eenheid, BR_ACCESSOR(WShop_TotalWeightUnit), brPerShop},
        {minimum, Nummer(tInstellingNr::WShop_OrderProc_MinOrderAmount, 0.0), brPerShop},
        {naPlaatsen, BR_ACCESSOR(WShop_ShowOrderpageAfterArticleInCart), brPerShop},
        {opgeven, BR_ACCESSOR(EOrders_DeliveryDate_Enabled)},
        {vanaf, BR_ACCESSOR(EOrders_DeliveryDate_From), brGeen, 1},
        {tot, BR_ACCESSOR(EOrders_DeliveryDate_Till), brGeen, 60},
        {switchUur, BR_ACCESSOR(EOrders_DeliveryDate_SwitchHour), brPerShop, 24},
        {kalender, BR_ACCESSOR(EOrders_DeliveryDate_CalendarLang)},
        {afleverdagen[0], BR_ACCESSOR(EOrders_DeliveryDaysMo)},
        {afleverdagen[1], BR_ACCESSOR(EOrders_DeliveryDaysTu)},
        {afleverdagen[2], BR_ACCESSOR(EOrders_DeliveryDaysWe)},
        {afleverdagen[3], BR_ACCESSOR(EOrders_DeliveryDaysTh)},
        {afleverdagen[4], BR_ACCESSOR(EOrders_DeliveryDaysFr)},
        {afleverdagen[5], BR_ACCESSOR(EOrders_DeliveryDaysSa)},
        {afleverdagen[6], BR_ACCESSOR(EOrders_DeliveryDaysSu)},
        {verwerkingsdagen[0], BR_ACCESSOR(EOrders_PrcessingDaysMo)},
        {verwerkingsdagen[1], BR_ACCESSOR(EOrders_PrcessingDaysTu)},
        {verwerkingsdagen[2], BR_ACCESSOR(EOrders_PrcessingDaysWe)},
        {verwerkingsdagen[3], BR_ACCESSOR(EOrders_PrcessingDaysTh)},
        {verwerkingsdagen[4], BR_ACCESSOR(EOrders_PrcessingDaysFr)},
        {verwerkingsdagen[5], BR_ACCESSOR(EOrders_PrcessingDaysSa)},
        {verwerkingsdagen[6], BR_ACCESSOR(EOrders_PrcessingDaysSu)},
        {minDagen, BR_ACCESSOR(EOrders_MinAmProcessDays)},
        {betalen, Nummer(tInstellingNr::WShop_WebOrder_PaymentVisible, true), brPerShop},
        {bezorgen, Nummer(tInstellingNr::ikWShop_WebOrder_DeliveryVisible, true), brPerShop},
        {b2b, Nummer(tInstellingNr::WShop_B2B, false), brPerShop},
        {intracomAan, Nummer(tInstellingNr::EOrders_IntracomOnline, false), brPerShop},
        {tracking, BR_ACCESSOR(OrdertrackingcodeInStep4Or3)},
    });
  }

  // Changes the text of the first item in place and does not rebuild the lists, so the item chosen
  // in each stays chosen.
  void LijstWoordenZetten() {
    Combo_Kalender->setItemText(0, WoordSnelVertalen(QStringLiteral("Zoals geselecteerde in webwinkel")));
    Combo_Encryptie->setItemText(0, WoordSnelVertalen(QStringLiteral("Geen")));
  }

  void SwitchUurLabelZetten() {
    // Names the shop beside the switch hour because that field, unlike the margins above it, holds
    // a value per shop.
    Label_SwitchUurShop->setText(QStringLiteral("(") + Omgeving().ShopNaam() + QStringLiteral(")"));
  }

  // --- the excluded dates: a list of the window's own, stored at accept ---
  void DatumsBouwen(QVBoxLayout* kolom) {
    auto* groep = new QGroupBox(QStringLiteral("Uitgesloten datums"));
    kolom->addWidget(groep);
    auto* rij = new QHBoxLayout(groep);
    View_Datums = new TcxGridDBTableView(QStringLiteral("View_EOrders_DeliveryDate_Excl"), groep);
    View_Datums->Editing = true;
    View_Datums->AllowInsert = true;
    View_Datums->setMinimumHeight(140);
    View_Datums->horizontalHeader()->setStretchLastSection(true);
    rij->addWidget(View_Datums, 1);
    auto* knoppen = new QVBoxLayout;
    QPushButton* nieuw = PaginaKnop(QStringLiteral("Nieuw"), QStringLiteral("Button_UitgeslotenDatum_Nieuw"));
    QPushButton* weg = PaginaKnop(QStringLiteral("Verwijderen"), QStringLiteral("Button_UitgeslotenDatum_Verwijderen"));
    knoppen->addWidget(nieuw);
    knoppen->addWidget(weg);
    knoppen->addStretch(1);
    rij->addLayout(knoppen);
    // The grid is the connection's context object, so the connection ends with the grid.
    QObject::connect(nieuw, &QPushButton::clicked, View_Datums, [this] { DatumNieuw(); });
    QObject::connect(weg, &QPushButton::clicked, View_Datums, [this] { DatumVerwijderen(); });
  }

  void DatumsLaden() {
    // The grid is detached while the table is emptied and refilled, so it does not follow every
    // added row, and it gets the table back when all dates are in.
    View_Datums->SetDataSet(nullptr);
    // A row left half typed belongs to the previous contents and is dropped before the table is
    // emptied, not posted.
    if (datums_->Active() && (datums_->State() == dsEdit || datums_->State() == dsInsert))
      datums_->Cancel();
    datums_->EmptyTable();
    if (!datums_->Active())
      datums_->Open();
    for (const QDate& d : UitgeslotenDatumsLezen(GetEOrders_DeliveryDate_Excl())) {
      // The guard is around one date and not around the loop, so a refused date costs only itself.
      try {
        datums_->Append();
        datums_->FieldByName(kDatum).SetAsDate(d);
        datums_->Post();
      } catch (const EDatabaseError&) {
        // A row that cannot be kept is dropped; the others load.
        if (datums_->State() == dsInsert)
          datums_->Cancel();
      }
    }
    datums_->First();
    View_Datums->SetDataSet(datums_.get());
    // Set again at every load, after the table has been attached anew; the caption so follows the
    // current language as well.
    View_Datums->SetColumnVisible(kVolgorde, false);
    View_Datums->SetColumnCaption(kDatum, WoordSnelVertalen(kDatum));
  }

  // A row being edited counts as typed.
  void DatumBewaren() {
    if (!datums_->Active() || (datums_->State() != dsEdit && datums_->State() != dsInsert))
      return;
    // A row the table refuses is given up. The table therefore comes out of this method in neither
    // edit nor insert state, and one bad row holds up neither the storing nor the adding of
    // another.
    try {
      datums_->Post();
    } catch (const EDatabaseError&) {
      datums_->Cancel();
    }
  }

  // The dates in list order; a row left empty holds none.
  QList<QDate> DatumsLijst() {
    QList<QDate> lijst;
    if (!datums_->Active())
      return lijst;
    // The row being typed is settled before the walk, so it is counted if the table accepts it.
    // For example the rows 24-12-2025, an empty one and 1-1-2026 give two dates, which Opslaan
    // stores as "24-12-2025,1-1-2026".
    DatumBewaren();
    // Keeps the grid from scrolling along with the walk. Afterwards the first row is the current
    // one, not the row the user was on.
    datums_->DisableControls();
    datums_->First();
    while (!datums_->Eof()) {
      const TField& f = datums_->FieldByName(kDatum);
      if (!f.IsNull())
        lijst << f.AsDate();
      datums_->Next();
    }
    datums_->First();
    datums_->EnableControls();
    return lijst;
  }

  void DatumNieuw() {
    // Settles the current row first, so pressing the button twice keeps what was typed in the
    // first row.
    DatumBewaren();
    View_Datums->InsertRecord(/*append=*/true);
    // The click moved the focus to the button; giving it back lets the user type the date straight
    // away.
    View_Datums->setFocus(Qt::OtherFocusReason);
  }

  void DatumVerwijderen() {
    if (!datums_->Active())
      return;
    // A new row that has not been posted is not in the table yet, so cancelling it is the whole
    // removal. Without this the button would go on to delete a stored row.
    if (datums_->State() == dsInsert) {
      datums_->Cancel();
      return;
    }
    if (datums_->IsEmpty())
      return;
    try {
      // A refused deletion leaves the row where it is and shows no message; only an edit that was
      // open on it is cancelled.
      datums_->Delete();
    } catch (const EDatabaseError&) {
      if (datums_->State() == dsEdit)
        datums_->Cancel();
    }
  }

  // --- banners: written at once, not undone by cancelling ---
  void BannerBouwen(QGroupBox* groep, rBanner& banner, const QString& naam) {
    auto* rij = new QHBoxLayout(groep);
    // The label is stored in the banner itself, so this has to run before the first BannerTonen,
    // which uses it without a test.
    banner.afbeelding = new QLabel;
    banner.afbeelding->setObjectName(QStringLiteral("Image_") + naam);
    banner.afbeelding->setMinimumSize(200, 60);
    banner.afbeelding->setFrameShape(QFrame::StyledPanel);
    banner.afbeelding->setAlignment(Qt::AlignCenter);
    rij->addWidget(banner.afbeelding, 1);
    auto* knoppen = new QVBoxLayout;
    QPushButton* toevoegen = PaginaKnop(QStringLiteral("Toevoegen"), QStringLiteral("Button_") + naam + "_Toevoegen");
    QPushButton* weg = PaginaKnop(QStringLiteral("Verwijderen"), QStringLiteral("Button_") + naam + "_Verwijderen");
    knoppen->addWidget(toevoegen);
    knoppen->addWidget(weg);
    knoppen->addStretch(1);
    rij->addLayout(knoppen);
    // The handlers keep a reference to the banner and no copy, so it has to be a member of this
    // page and stay where it is as long as the buttons live.
    QObject::connect(toevoegen, &QPushButton::clicked, groep, [this, &banner] { BannerKiezen(banner); });
    QObject::connect(weg, &QPushButton::clicked, groep, [this, &banner] { BannerWeg(banner); });
  }

  // Whether the banner's name is the shop's own: a shop without its own
  // shows the base administration's banner, whose file is not the shop's to
  // delete.
  bool BannerVanShop(const rBanner& banner) const {
    // An empty suffix means the base administration, which always owns its banner. For another
    // shop the answer depends on whether a setting with its suffix exists, so it changes once a
    // name has been written for that shop; callers ask before they write.
    const QString shop = Omgeving().MultishopSuffix();
    return shop.isEmpty() || InstellingBestaat(QString::fromLatin1(SleutelInfo(banner.sleutel).naam) + shop);
  }

  void BannerTonen(const rBanner& banner) {
    // Cleared first, so a banner without a name or with a file that cannot be read shows an empty
    // frame and not the previous picture.
    banner.afbeelding->clear();
    QImage afbeelding;
    if (!BannerLaden(banner.map(), banner.lees(Omgeving().MultishopSuffix()), afbeelding))
      return;
    // Larger pictures are shrunk to fit within 400 by 150 with their proportions kept, smaller
    // ones are shown at their own size: 800 by 200 becomes 400 by 100, 300 by 300 becomes 150 by
    // 150, and 200 by 60 stays as it is. Only the picture on screen is scaled, not the file.
    const QSize ruimte(400, 150);
    if (afbeelding.width() > ruimte.width() || afbeelding.height() > ruimte.height())
      afbeelding = afbeelding.scaled(ruimte, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    banner.afbeelding->setPixmap(QPixmap::fromImage(afbeelding));
  }

  void BannerKiezen(rBanner& banner) {
    // While the window is loading its values a click must not change a file or a setting; the same
    // holds for BannerWeg.
    if (Omgeving().Loading())
      return;
    try {
      const QString map = banner.map();
      TBROpenDialog dialoog(map, ocdtPictureDefault, QString(), false);
      if (!dialoog.Execute(false) || dialoog.fFiles.isEmpty())
        return;
      const QString shop = Omgeving().MultishopSuffix();
      QString naam;
      // The old name and its ownership are read before the new name is written. After the writing
      // the shop would have a name of its own, and the base administration's picture would seem to
      // be its to delete. If the adding fails the setting keeps the old name.
      if (BannerToevoegen(dialoog.fFiles.first(), map, banner.lees(shop), BannerVanShop(banner), naam))
        banner.schrijf(naam, shop);
      // Reads the setting and the file again, so the page shows what is really stored, also after
      // a failed adding.
      BannerTonen(banner);
    } catch (...) {
      // Catches everything, since an exception must not leave a handler that Qt calls; the user
      // gets it through the application's own error handling.
      ApplicationException(std::current_exception());
    }
  }

  void BannerWeg(rBanner& banner) {
    if (Omgeving().Loading())
      return;
    try {
      const QString shop = Omgeving().MultishopSuffix();
      // Asked before the name is emptied, for the same reason as in BannerKiezen. For a shop that
      // shows the base administration's banner only the setting under its own suffix is written;
      // the file stays. The name is emptied even when the file could not be removed.
      if (BannerVanShop(banner))
        BannerVerwijderen(banner.map(), banner.lees(shop));
      banner.schrijf(QString(), shop);
      BannerTonen(banner);
    } catch (...) {
      ApplicationException(std::current_exception());
    }
  }

  // --- page 910: mail -----------------------------------------------------------------------------
  void MailBouwen(QVBoxLayout* kolom) {
    TRadioGroup* protocol =
        PaginaKeuzes(kolom, QStringLiteral("Mail protocol"), {QStringLiteral("PHP mail"), QStringLiteral("SMTP")},
                     QStringLiteral("WShop_WebMailProtocol"));
    auto* regels = new QFormLayout;
    kolom->addLayout(regels);
    QLineEdit* server = PaginaVeld(QStringLiteral("WShop_WebMailSMTPServer"));
    QLineEdit* poort = PaginaVeld(QStringLiteral("WShop_WebMailSMTPPort"));
    // "SSL" and "TLS" are names, "Geen" a word (see the calendar's list).
    auto* encryptie = new QComboBox;
    encryptie->setObjectName(QStringLiteral("_Combo_WShop_WebMailSMTPEncryp"));
    // As in the calendar's list, the first item gets its word from LijstWoordenZetten and has to
    // stay first.
    encryptie->addItems({QString(), QStringLiteral("SSL"), QStringLiteral("TLS")});
    Combo_Encryptie = encryptie;
    QLineEdit* gebruiker = PaginaVeld(QStringLiteral("WShop_WebMailSMTPUserName"));
    TGeheimEdit* wachtwoord = PaginaVeld<TGeheimEdit>(QStringLiteral("WShop_WebMailSMTPPassword"));
    regels->addRow(QStringLiteral("SMTP-server:"), server);
    regels->addRow(QStringLiteral("Poort:"), poort);
    regels->addRow(QStringLiteral("Encryptie:"), encryptie);
    regels->addRow(QStringLiteral("Gebruikersnaam:"), gebruiker);
    regels->addRow(QStringLiteral("Wachtwoord:"), wachtwoord);
    QCheckBox* afzender =
        PaginaVinkje(kolom, QStringLiteral("Klantnaam  vermelden als afzender in e-mail naar webwinkel"),
                     QStringLiteral("EOrders_Mail_CustomerAsSender"));
    QGroupBox* bevestiging = Groep(kolom, QStringLiteral("Bestelbevestiging"));
    auto* bevestigingKolom = new QVBoxLayout(bevestiging);
    QCheckBox* stuksprijs =
        PaginaVinkje(bevestigingKolom, QStringLiteral("Stuksprijs vermelden"), QStringLiteral("WShop_Mail_UnitPrice"));
    QCheckBox* barcode = PaginaVinkje(bevestigingKolom, QStringLiteral("Barcode in bestelbevestiging opnemen"),
                                      QStringLiteral("EOrders_BarcodeInMailConfirmation"));

    // Only 1 is SMTP; any other stored value shows (and saves) PHP mail.
    rInstellingBron protocolBron =
        EigenBron([](const QString&) { return QVariant(MailProtocolKnop(GetWShop_WebMailProtocol())); },
                  [](const QVariant& waarde, const QString&) {
                    // Without a valid choice nothing is written. Both functions leave their shop
                    // argument unused, so the protocol is one setting for all shops.
                    if (const std::optional<int> p = MailProtocolWaarde(waarde.toInt()))
                      SetWShop_WebMailProtocol(*p);
                  });
    // Of the mail settings only the unit price in the confirmation is kept per shop; the server,
    // its login and the other options are shared by all shops.
    Binden({
        {protocol, protocolBron},
        {server, BR_ACCESSOR(WShop_WebMailSMTPServer)},
        {poort, BR_ACCESSOR(WShop_WebMailSMTPPort), brGeen, 25},
        {encryptie, BR_ACCESSOR(WShop_WebMailSMTPEncryp)},
        {gebruiker, BR_ACCESSOR(WShop_WebMailSMTPUserName)},
        {wachtwoord, BR_ACCESSOR(WShop_WebMailSMTPPassword)},
        {afzender, BR_ACCESSOR(EOrders_Mail_CustomerAsSender)},
        {stuksprijs, Nummer(tInstellingNr::WShop_Mail_UnitPrice, false), brPerShop},
        {barcode, BR_ACCESSOR(EOrders_BarcodeInMailConfirmation)},
    });
  }

  // --- page 945: SEO, statistics, .htaccess -----------------------------------------------------
  void SeoBouwen(QVBoxLayout* kolom) {
    QGroupBox* taal = Groep(kolom, QStringLiteral("Taalcode in URL"));
    auto* taalKolom = new QVBoxLayout(taal);
    QCheckBox* taalNiet = PaginaVinkje(taalKolom, QStringLiteral("Taalcode niet in url-structuur opnemen"),
                                       QStringLiteral("WShop_LangNotInURL"));
    taalKolom->addWidget(
        Waarschuwing(QStringLiteral("Deze optie wordt genegeerd wanneer de webwinkel meerdere talen heeft."),
                     QStringLiteral("Label_WShop_LangNotInURL_Waarschuwing")));
    TRadioGroup* redirect = PaginaKeuzes(
        kolom, QStringLiteral("Redirect van non-www naar www"),
        {QStringLiteral("Geen redirect"), QStringLiteral("non-www naar www"), QStringLiteral("www naar non-www")},
        QStringLiteral("EOrders_SEO_RedirectNonWWW"));
    // This group has no contents: only its tick is used, as the setting itself. The remarketing
    // group further down works in the same way.
    QGroupBox* h1 = Groep(kolom, QStringLiteral("H1 tag automatisch genereren voor de homepagina"),
                          QStringLiteral("GroupBox_EOrders_SEO_AutoH1OnHomepage"), true);

    QGroupBox* robots = Groep(kolom, QStringLiteral("Robots.txt aanmaken"),
                              QStringLiteral("GroupBox_EOrders_SEO_RobotsTxtCreate"), true);
    // The options in this group are settings of their own. Switching the group off greys them but
    // leaves their ticks and text as they were, so they are back when it is switched on again.
    auto* robotsKolom = new QVBoxLayout(robots);
    QCheckBox* crawlers = PaginaVinkje(robotsKolom, QStringLiteral("Laat alle crawlers toe (user-agent: *)"),
                                       QStringLiteral("EOrders_SEO_RobotsTxtAllCrawlers"));
    QCheckBox* sitemap = PaginaVinkje(robotsKolom, QStringLiteral("Neem de sitemap.xml op"),
                                      QStringLiteral("EOrders_SEO_RobotsTxtSitemap"));
    robotsKolom->addWidget(new QLabel(QStringLiteral("Uitbreiding op specificaties:")));
    QPlainTextEdit* uitbreiding = Memo(QStringLiteral("EOrders_SEO_RobotsTxtExtension"));
    robotsKolom->addWidget(uitbreiding);

    QGroupBox* gtm = Groep(kolom, QStringLiteral("Google Tag Manager"),
                           QStringLiteral("GroupBox_EOrders_Stat_GoogleTagManager"), true);
    auto* gtmKolom = new QVBoxLayout(gtm);
    auto* gtmRegels = new QFormLayout;
    gtmKolom->addLayout(gtmRegels);
    QLineEdit* gtmId = PaginaVeld(QStringLiteral("EOrders_Stat_GoogleTagManager_ID"));
    gtmRegels->addRow(QStringLiteral("ID:"), gtmId);
    QCheckBox* ga4 = PaginaVinkje(gtmKolom, QStringLiteral("GA4 Ecommerce Tracking gebruiken"),
                                  QStringLiteral("EOrders_SEO_GTM_GA4"));
    QGroupBox* remarketing = Groep(kolom, QStringLiteral("Remarketing variabelen genereren"),
                                   QStringLiteral("GroupBox_EOrders_RemarketingVariables"), true);

    QGroupBox* htaccess =
        Groep(kolom, QStringLiteral(".htaccess aanvullen"), QStringLiteral("GroupBox_EOrders_SEO_Htaccess"), true);
    auto* htKolom = new QVBoxLayout(htaccess);
    // The warning sits inside the group, above the two text fields it is about.
    htKolom->addWidget(Waarschuwing(
        QStringLiteral("Let op: een fout in het .htaccess bestand kan de webwinkel onbereikbaar maken. Pas dit "
                       "alleen aan wanneer u weet wat u doet."),
        QStringLiteral("Label_EOrders_SEO_Htaccess_Waarschuwing")));
    htKolom->addWidget(new QLabel(QStringLiteral("Vooraan:")));
    // Two separate settings, one for the text at the front of the file and one for the text at the
    // end; each memo is bound to its own.
    QPlainTextEdit* vooraan = Memo(QStringLiteral("EOrders_SEO_HtaccessFront"));
    htKolom->addWidget(vooraan);
    htKolom->addWidget(new QLabel(QStringLiteral("Achteraan:")));
    QPlainTextEdit* achteraan = Memo(QStringLiteral("EOrders_SEO_HtaccessRear"));
    htKolom->addWidget(achteraan);

    // All settings of this page are kept per shop, so another shop has its own redirect,
    // robots.txt and .htaccess texts. The three memos go through NummerMemo instead of Nummer.
    Binden({
        {taalNiet, BR_ACCESSOR(WShop_LangNotInURL), brPerShop},
        {redirect, BR_ACCESSOR(EOrders_SEO_RedirectNonWWW), brPerShop},
        {h1, Nummer(tInstellingNr::EOrders_SEO_AutoH1OnHomepage, true), brPerShop},
        {robots, Nummer(tInstellingNr::EOrders_SEO_RobotsTxtCreate, true), brPerShop},
        {crawlers, Nummer(tInstellingNr::EOrders_SEO_RobotsTxtAllCrawlers, true), brPerShop},
        {sitemap, Nummer(tInstellingNr::EOrders_SEO_RobotsTxtSitemap, true), brPerShop},
        {uitbreiding, NummerMemo(tInstellingNr::EOrders_SEO_RobotsTxtExtension), brPerShop},
        {gtm, BR_ACCESSOR(EOrders_Stat_GoogleTagManager), brPerShop},
        {gtmId, BR_ACCESSOR(EOrders_Stat_GoogleTagManager_ID), brPerShop},
        {ga4, Nummer(tInstellingNr::EOrders_SEO_GTM_GA4, false), brPerShop},
        {remarketing, BR_ACCESSOR(EOrders_RemarketingVariables), brPerShop},
        {htaccess, Nummer(tInstellingNr::EOrders_SEO_Htaccess, false), brPerShop},
        {vooraan, NummerMemo(tInstellingNr::EOrders_SEO_HtaccessFront), brPerShop},
        {achteraan, NummerMemo(tInstellingNr::EOrders_SEO_HtaccessRear), brPerShop},
    });
  }

  // --- page 950: WooCommerce ---------------------------------------------------------------------
  void WooBouwen(QVBoxLayout* kolom) {
    QGroupBox* basis = Groep(kolom, QStringLiteral("Basisinstellingen"));
    auto* basisKolom = new QVBoxLayout(basis);
    QCheckBox* koppelen = PaginaVinkje(basisKolom, QStringLiteral("Koppelen aan WooCommerce shop"),
                                       QStringLiteral("WShop_WooCom_Connect"));
    auto* regels = new QFormLayout;
    basisKolom->addLayout(regels);
    QLineEdit* url = PaginaVeld(QStringLiteral("WShop_WooCom_ShopURL"));
    TGeheimEdit* key = PaginaVeld<TGeheimEdit>(QStringLiteral("WShop_WooCom_ConsumerKey"));
    TGeheimEdit* secret = PaginaVeld<TGeheimEdit>(QStringLiteral("WShop_WooCom_ConsumerSecret"));
    regels->addRow(QStringLiteral("Shop URL:"), url);
    regels->addRow(QStringLiteral("Consumer key:"), key);
    regels->addRow(QStringLiteral("Consumer secret:"), secret);
    // All four are kept per shop, so each shop can be tied to a WooCommerce shop of its own with
    // its own keys.
    Binden({
        {koppelen, Nummer(tInstellingNr::WShop_WooCom_Connect, false), brPerShop},
        {url, Nummer(tInstellingNr::WShop_WooCom_ShopURL, QString()), brPerShop},
        {key, Nummer(tInstellingNr::WShop_WooCom_ConsumerKey, QString()), brPerShop},
        {secret, Nummer(tInstellingNr::WShop_WooCom_ConsumerSecret, QString()), brPerShop},
    });
  }

  // Owned here, while the grid only borrows it; the destructor detaches the grid before this
  // member is freed.
  std::unique_ptr<TMemTable> datums_;
  // This and the three pointers below refer to widgets that Qt owns through their parents; they
  // are set while the pages are built and are not deleted here.
  TcxGridDBTableView* View_Datums = nullptr;
  QLabel* Label_SwitchUurShop = nullptr;
  QComboBox* Combo_Kalender = nullptr;
  QComboBox* Combo_Encryptie = nullptr;
  // The button handlers hold references to these two members, so the page object must not be moved
  // or copied once it has been built.
  rBanner betaal_;
  rBanner bezorg_;
};

}  // namespace

// The pages and their controls are made in the constructor, so the window's surroundings must be
// ready for new pages when this is called. They also have to outlive the result, which keeps
// asking them for the shop and the loading state.
std::unique_ptr<TInstellingenPagina> MaakInstellingenWebBestellen(TInstellingenOmgeving& omgeving) {
  return std::make_unique<TInstellingenWebBestellen>(omgeving);
}

}  // namespace brevanto
