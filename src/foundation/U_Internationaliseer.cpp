#include "foundation/U_Internationaliseer.h"
#include "platform/base/U_PlatformHooks.h"
#include "platform/ui/U_InterfaceTaal.h"

#include "foundation/U_TextHelpers.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QDebug>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFontComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QSet>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBox>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWizardPage>

#include "data/administrations/U_Mappen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_MemTable.h"
#include "platform/paths/U_Locations.h"
#include "platform/text/U_TextEncoding.h"
#include "platform/ui/U_ChartTexts.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_GridTexts.h"
#include "platform/ui/U_Presenter.h"
#include "shell/services/U_CentralModule.h"
#include "shopconfig/U_WebLinks.h"

namespace brevanto {

const char* const kTaalSlotCodes[kTaalAantal] = {"N", "E", "F",  "D",  "H",  "I",  "S",  "P",  "W",
                                                 "Z", "U", "HR", "BS", "SR", "SL", "PT", "ET", "RU"};

const char* const kTaalKeuzes[kTaalKeuzeAantal] = {
    "N - Dutch (Nederlands)",
    "E - English",
    "D - German (Deutsch)",
    "F - French (Français)",
    "H - Hungarian",
    "I - Italian",
    "S - Spanish",
    "W - Norwegian",
    "Z - Swedish",
    "U - User",
    "HR - Croatian",
    "RU - Russian",
};

QString HuidigeTaal;
QString GekozenTaal;
QString HuidigeTaalISO;
QString BronTaal = QStringLiteral("N");
bool OpstartVertaald = false;
bool SuperUser = false;
bool ShowNotTranslated = false;
TInternationaliseerForm* InternationaliseerForm = nullptr;

namespace {

const QString kNederlands = QStringLiteral("N");

void ZorgVoorHuidigeTaal() {
  if (HuidigeTaal.isEmpty())
    HuidigeTaal = kNederlands;
}

// The translator's word list: created with "SuperUser", filled from the word
// list file and by collecting, written back at the end only when setting it
// up went without failure.
struct TVerzameling {
  bool aangemaakt = false;
  bool bewaren = false;
  QStringList woorden;
  QSet<QString> gezien;                                   // case-folded, for the comparison without regard to case
  tTextEncoding encoding = tTextEncoding::teWindows1252;  // a new file is written in the ANSI code page
  QString bestand;
};

TVerzameling& Verzameling() {
  static TVerzameling verzameling;
  return verzameling;
}

bool SchakelaarAan(const char* sleutel) {
  return LokaleInstellingOphalen(QString::fromLatin1(sleutel), QStringLiteral("False")).toUpper() ==
         QLatin1String("TRUE");
}

void VerzamelWoord(const QString& woord);

void VerzamelModusStarten() {
  TVerzameling& v = Verzameling();
  v = TVerzameling();
  SuperUser = SchakelaarAan("SuperUser");
  ShowNotTranslated = SchakelaarAan("ShowNotTranslated");
  if (!SuperUser)
    return;
  v.aangemaakt = true;
  try {
    const QString programma = locations::ProgramFolder();
    v.bestand = (locations::IsWritableFolder(programma) ? programma : locations::MachineFolder()) +
                QStringLiteral("/brevanto_trans.txt");
    if (QFile::exists(v.bestand)) {
      QFile file(v.bestand);
      if (!file.open(QIODevice::ReadOnly))
        return;  // the list is not written back over a file it could not read
      const QByteArray bytes = file.readAll();
      if (file.error() != QFileDevice::NoError)
        return;
      const rDecodedText tekst = DecodeText(bytes, tNoBomRule::nbrWindows1252);
      v.encoding = tekst.encoding;
      for (QString regel : tekst.text.split(QLatin1Char('\n'))) {
        if (regel.endsWith(QLatin1Char('\r')))
          regel.chop(1);
        if (!regel.isEmpty())
          VerzamelWoord(regel);
      }
    }
    v.bewaren = true;
  } catch (...) {
    // Collecting is the translator's aid: the program runs on without it.
  }
}

void VerzamelWoord(const QString& woord) {
  TVerzameling& v = Verzameling();
  if (!v.aangemaakt)
    return;
  const QString sleutel = woord.toCaseFolded();
  if (v.gezien.contains(sleutel))
    return;
  v.gezien.insert(sleutel);
  v.woorden << woord;
}

void VerzameldeWoordenBewaren() {
  const TVerzameling& v = Verzameling();
  if (!v.bewaren)
    return;
  try {
    QString tekst;
    for (const QString& woord : v.woorden)
      tekst += woord + QStringLiteral("\r\n");
    // Kept in the encoding it was read with, unless a collected word does not
    // fit the code page: then UTF-8 with a byte-order mark, which the reading
    // honours, rather than words turned into question marks.
    QByteArray bytes = EncodeText(tekst, v.encoding);
    if (v.encoding == tTextEncoding::teWindows1252 && DecodeWindows1252(bytes) != tekst)
      bytes = EncodeText(tekst, tTextEncoding::teUtf8Bom);
    QSaveFile file(v.bestand);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
      // The end of the run: no one to tell but the logs.
      const QString fout = QStringLiteral("The word list \"%1\" could not be written: %2")
                               .arg(QDir::toNativeSeparators(v.bestand), file.errorString());
      qWarning().noquote() << fout;
      WriteLogLine(1, fout);
    }
  } catch (...) {
    // Never a crash at the end of the run over the translator's list.
  }
}

// The start-up translation's step for the texts the grids and charts show of
// their own: their English texts are keys of the word file like any Dutch
// text. A text without translation keeps what the table shows.
void GridEnGrafiekTekstenVertalen() {
  for (int i = 0; i < gtGridTextCount; ++i) {
    const auto id = static_cast<tGridText>(i);
    const QString tekst = WoordSnelVertalen(GridTextEnglish(id));
    if (tekst != GridTextEnglish(id))
      SetGridText(id, tekst);
  }
  for (int i = 0; i < ctChartTextCount; ++i) {
    const auto id = static_cast<tChartText>(i);
    const QString tekst = WoordSnelVertalen(ChartTextEnglish(id));
    if (tekst != ChartTextEnglish(id))
      SetChartText(id, tekst);
  }
}

QTranslator*& QtTranslator() {
  static QTranslator* translator = nullptr;
  return translator;
}

// Locale names Qt's translation files may carry for a program language.
QStringList QtTaalNamen(const QString& taalcode) {
  static const QHash<QString, QStringList> namen = {
      {QStringLiteral("N"), {QStringLiteral("nl")}},
      {QStringLiteral("E"), {QStringLiteral("en")}},
      {QStringLiteral("F"), {QStringLiteral("fr")}},
      {QStringLiteral("D"), {QStringLiteral("de")}},
      {QStringLiteral("H"), {QStringLiteral("hu")}},
      {QStringLiteral("I"), {QStringLiteral("it")}},
      {QStringLiteral("S"), {QStringLiteral("es")}},
      {QStringLiteral("P"), {QStringLiteral("pt"), QStringLiteral("pt_BR")}},
      {QStringLiteral("W"), {QStringLiteral("nb"), QStringLiteral("nn"), QStringLiteral("no")}},
      {QStringLiteral("Z"), {QStringLiteral("sv")}},
      {QStringLiteral("HR"), {QStringLiteral("hr")}},
      {QStringLiteral("BS"), {QStringLiteral("bs")}},
      {QStringLiteral("SR"), {QStringLiteral("sr")}},
      {QStringLiteral("SL"), {QStringLiteral("sl")}},
      {QStringLiteral("PT"), {QStringLiteral("pt"), QStringLiteral("pt_BR")}},
      {QStringLiteral("ET"), {QStringLiteral("et")}},
      {QStringLiteral("RU"), {QStringLiteral("ru")}},
  };
  return namen.value(taalcode);
}

int SlotVan(const QString& taalcode) {
  for (int slot = 0; slot < kTaalAantal; ++slot)
    if (taalcode == QLatin1String(kTaalSlotCodes[slot]))
      return slot;
  return -1;
}

bool IsHoofdscherm(const QObject* object) {
  return QString::fromLatin1(object->metaObject()->className()).endsWith(QLatin1String("THoofdscherm"));
}

// Whether a column's caption is an interface text: one that was given to it
// (its own or its field's label), or the field's name on a column shown. A
// hidden column under its field's name is a field the window does not show.
bool HeeftBijschrift(const TcxGridDBTableView& view, const QString& veld) {
  const QString bijschrift = view.ColumnCaption(veld);
  return !bijschrift.isEmpty() && (bijschrift != veld || view.ColumnVisible(veld));
}

// The tool tip of an action that has none of its own repeats its text.
bool HeeftEigenToolTip(const QAction* action) {
  // As Qt makes it: without the "&" of the shortcut and the "..." of a
  // window that follows.
  QString tekst = action->text();
  tekst.remove(QLatin1Char('&'));
  tekst.remove(QStringLiteral("..."));
  tekst.remove(QChar(0x2026));
  return action->toolTip() != tekst.trimmed();
}

}  // namespace

bool VerzamelModus() {
  return SuperUser && ShowNotTranslated;
}

QString CurrentLanguageCode() {
  QString code = LokaleInstellingOphalen(QStringLiteral("ForceLanguageCode"), QString());
  if (code.isEmpty())
    code = LokaleInstellingOphalen(QStringLiteral("LanguageCode"), kNederlands);
  GekozenTaal = code;
  return code;
}

QStringList VerzameldeWoorden() {
  return Verzameling().woorden;
}

QString VerzamelBestand() {
  return Verzameling().bestand;
}

bool QtVertalingenLaden(const QString& taalcode) {
  if (!QCoreApplication::instance())
    return false;
  QTranslator*& current = QtTranslator();
  if (current) {
    QCoreApplication::removeTranslator(current);
    delete current;
    current = nullptr;
  }
  const QString map = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const QString& naam : QtTaalNamen(taalcode)) {
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QStringLiteral("qtbase_") + naam, map)) {
      current = translator.release();
      QCoreApplication::installTranslator(current);
      return true;
    }
  }
  return false;
}

TInternationaliseerForm* InternationaliseerderAanmaken() {
  if (InternationaliseerForm)
    return InternationaliseerForm;
  VerzamelModusStarten();
  InternationaliseerForm = new TInternationaliseerForm();
  // A translation file that cannot be loaded is reported like any error
  // that nothing handled; the program goes on with what it has.
  if (!InternationaliseerForm->LaadFout().isEmpty())
    OnverwerkteFoutTonen(InternationaliseerForm->LaadFout());
  return InternationaliseerForm;
}

void InternationaliseerderVrijgeven() {
  delete InternationaliseerForm;
  InternationaliseerForm = nullptr;
}

void InterfaceLocaleZetten() {
  // The language's own country for the two that have several.
  const QString iso = TaalcodeNaarISO(HuidigeTaal.isEmpty() ? kNederlands : HuidigeTaal).toLower();
  QLocale locale = iso == QLatin1String("en")   ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                   : iso == QLatin1String("nl") ? QLocale(QLocale::Dutch, QLocale::Netherlands)
                                                : QLocale(iso);
  if (locale.language() == QLocale::C)
    locale = QLocale(QLocale::Dutch, QLocale::Netherlands);
  SetInterfaceLocale(locale);
}

void KolomBijschriftenVertalen(TcxGridDBTableView& view) {
  if (!InternationaliseerForm)
    return;
  for (const QString& veld : view.ColumnFields())
    if (!view.HasOwnColumnCaption(veld) && view.ColumnVisible(veld))
      view.SetColumnCaption(veld, InternationaliseerForm->WoordVertalen(view.ColumnCaption(veld), &view));
}

namespace {
QList<QPointer<QObject>>& VertaalWortels() {
  static QList<QPointer<QObject>> wortels;
  return wortels;
}
}  // namespace

void VertaalWortelAanmelden(QObject* wortel) {
  auto& wortels = VertaalWortels();
  wortels.removeAll(nullptr);
  if (wortel && !wortels.contains(wortel))
    wortels.append(wortel);
}

QString WoordSnelVertalen(const QString& woord) {
  return InternationaliseerForm ? InternationaliseerForm->WoordSnelVertalen(woord) : woord;
}

QString GeefBericht(const QString& deCode, const QString& aanvulling1, const QString& aanvulling2,
                    const QString& altTekst) {
  if (InternationaliseerForm)
    return InternationaliseerForm->GeefBericht(deCode, aanvulling1, aanvulling2, altTekst);
  QString tekst = altTekst.isEmpty() ? QStringLiteral("Message ") + deCode : altTekst;
  return tekst;
}

TInternationaliseerForm::TInternationaliseerForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("InternationaliseerForm"));
  setWindowTitle(QStringLiteral("Vertalen"));

  // The language panel. Its components begin with "_": translating them
  // would change the very texts the switch reads.
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("_PanelTaal"));
  auto* row = new QHBoxLayout(panel);
  huidigeTaal_ = new QComboBox(panel);
  huidigeTaal_->setObjectName(QStringLiteral("_ComboBox_HuidigeTaal"));
  huidigeTaal_->setEnabled(false);
  gewensteTaal_ = new QComboBox(panel);
  gewensteTaal_->setObjectName(QStringLiteral("_ComboBox_GewensteTaal"));
  for (const char* keuze : kTaalKeuzes) {
    huidigeTaal_->addItem(QString::fromUtf8(keuze));
    gewensteTaal_->addItem(QString::fromUtf8(keuze));
  }
  huidigeTaal_->setCurrentIndex(0);
  gewensteTaal_->setCurrentIndex(-1);
  vertalen_ = new QPushButton(QStringLiteral("&Vertalen"), panel);
  vertalen_->setObjectName(QStringLiteral("_Button_Vertalen"));
  sluiten_ = new QPushButton(QStringLiteral("&Sluiten"), panel);
  sluiten_->setObjectName(QStringLiteral("_Button_Sluiten"));
  foutShape_ = new QFrame(panel);
  foutShape_->setObjectName(QStringLiteral("_FoutShape"));
  foutShape_->setFixedSize(12, 12);
  for (QWidget* w :
       {static_cast<QWidget*>(huidigeTaal_), static_cast<QWidget*>(gewensteTaal_), static_cast<QWidget*>(vertalen_),
        static_cast<QWidget*>(sluiten_), static_cast<QWidget*>(foutShape_)})
    row->addWidget(w);
  // Shown above the editor's pages: it is where the interface language is
  // chosen ("LanguageCode", in full effect at the next start).
  row->addStretch(1);
  connect(vertalen_, &QPushButton::clicked, this, &TInternationaliseerForm::VertalenButtonClick);
  connect(sluiten_, &QPushButton::clicked, this, &QWidget::close);
  FoutIndicatorZetten(false);

  OpstartVertaald = false;
  BronTaal = kNederlands;
  HuidigeTaal = CurrentLanguageCode();
  HuidigeTaalISO = TaalcodeNaarISO(HuidigeTaal);
  InterfaceLocaleZetten();
  for (int slot = 0; slot < kTaalAantal; ++slot)
    languages_[slot].LanguageId = QString::fromLatin1(kTaalSlotCodes[slot]);
  stringlistsCreated_ = false;
  setMinimumSize(720, 460);
  auto* lagen = new QVBoxLayout(this);
  lagen->addWidget(panel);

  // A file that cannot be loaded stops the loading here: without the word
  // file there are no message texts either.
  const rXmlParseResult general = ReadTransFile(GeefProgrammaTransMap() + QStringLiteral("/transgeneral.xml"));
  if (!general.ok) {
    laadFout_ = general.error;
    return;
  }
  general_ = general.root;
  WoordenboekLaden();

  const rXmlParseResult messages = ReadTransFile(GeefProgrammaTransMap() + QStringLiteral("/transmessages.xml"));
  if (!messages.ok) {
    laadFout_ = messages.error;
    return;
  }
  messages_ = messages.root;
  for (int i = 0; i < messages_.children.size(); ++i)
    if (!messageIndex_.contains(messages_.children.at(i).name))
      messageIndex_.insert(messages_.children.at(i).name, i);  // the first of equal names wins
}

TInternationaliseerForm::~TInternationaliseerForm() {
  VerzameldeWoordenBewaren();
  // The grids go before the tables they show.
  delete paginas_;
  delete woorden_;
  delete berichten_;
  if (InternationaliseerForm == this)
    InternationaliseerForm = nullptr;
}

int TInternationaliseerForm::WoordBucket(const QString& tekst) {
  if (tekst.isEmpty())
    return -1;
  char16_t c = tekst.at(0).unicode();
  if (c >= u'a' && c <= u'z')
    c = static_cast<char16_t>(c - u'a' + u'A');
  if (c >= u'A' && c <= u'Z')
    return c - u'A';
  return 26;
}

void TInternationaliseerForm::WoordenboekLaden() {
  if (general_.children.isEmpty())
    return;
  // From the first "item" on, every following element counts, whatever its name.
  int start = 0;
  while (start < general_.children.size() && general_.children.at(start).name != QLatin1String("item"))
    ++start;
  for (int i = start; i < general_.children.size(); ++i) {
    const TXmlNode& item = general_.children.at(i);
    const QString nederlands = item.ChildText(kNederlands);
    if (nederlands.isEmpty())
      continue;
    const int bucket = WoordBucket(nederlands);
    QStringList& dutch = languages_[0].Strings[bucket];
    if (!dutchIndex_[bucket].contains(nederlands))
      dutchIndex_[bucket].insert(nederlands, dutch.size());  // the first of equal texts wins
    dutch << nederlands;
    for (int slot = 1; slot < kTaalAantal; ++slot)
      languages_[slot].Strings[bucket] << item.ChildText(languages_[slot].LanguageId);
  }
  stringlistsCreated_ = true;
}

bool TInternationaliseerForm::ZoekVertaling(const QString& woord, const QString& taalcode, QString& vertaling) const {
  vertaling.clear();
  if (woord.isEmpty())
    return true;
  const int bucket = WoordBucket(woord);
  const auto it = dutchIndex_[bucket].constFind(woord);
  if (it == dutchIndex_[bucket].constEnd())
    return false;
  const int slot = SlotVan(taalcode);
  if (slot >= 0)
    vertaling = languages_[slot].Strings[bucket].value(it.value());
  return true;
}

QString TInternationaliseerForm::GeefBericht(const QString& deCode, const QString& bAanvulling1,
                                             const QString& bAanvulling2, const QString& altTekst) const {
  const QString taal = HuidigeTaal.isEmpty() ? kNederlands : HuidigeTaal;
  QString tekst = altTekst.isEmpty() ? QStringLiteral("Message ") + deCode : altTekst;
  const auto it = messageIndex_.constFind(QStringLiteral("N") + deCode);
  if (it != messageIndex_.constEnd())
    tekst = messages_.children.at(it.value()).ChildText(taal);
  const qsizetype eerste = tekst.indexOf(QStringLiteral("@@1"));
  if (eerste >= 0)
    tekst.replace(eerste, 3, bAanvulling1);
  const qsizetype tweede = tekst.indexOf(QStringLiteral("@@2"));
  if (tweede >= 0)
    tekst.replace(tweede, 3, bAanvulling2);
  return tekst;
}

bool TInternationaliseerForm::Languages8Laden(const QString& eigenBestand, QString* fout) {
  TBusyCursor busy;
  const rXmlParseResult programma = ReadTransFile(GeefProgrammaTransMap() + QStringLiteral("/languages8.xml"));
  if (!programma.ok) {
    if (fout)
      *fout = programma.error;
    return false;
  }
  languages8_ = programma.root;
  if (eigenBestand.isEmpty() || !QFile::exists(eigenBestand))
    return true;
  const rXmlParseResult eigen = ReadTransFile(eigenBestand);
  if (!eigen.ok)
    return true;  // the program's texts stand
  for (TXmlNode& tag : languages8_.children) {
    const TXmlNode* eigenTag = eigen.root.Child(tag.name);
    if (!eigenTag)
      continue;
    for (const char* code : kShopTaalCodes) {
      const QString taal = QString::fromLatin1(code);
      const QString tekst = eigenTag->ChildText(taal);
      if (tekst.isEmpty())
        continue;
      TXmlNode* kind = tag.Child(taal);
      if (!kind) {
        tag.children.append(TXmlNode{taal, QString(), {}});
        kind = &tag.children.last();
      }
      kind->text = tekst;
    }
  }
  return true;
}

QString TInternationaliseerForm::Languages8Tag(const QString& deTag) {
  if (HuidigeTaalISO.isEmpty()) {
    HuidigeTaal = kNederlands;
    HuidigeTaalISO = TaalcodeNaarISO(HuidigeTaal);
  }
  const TXmlNode* tag = languages8_.Child(deTag);
  const TXmlNode* taal = tag ? tag->Child(HuidigeTaalISO) : nullptr;
  if (!taal)
    return deTag;
  return ConvertSpecialChars(taal->text, false, false, false);
}

QString TInternationaliseerForm::Vertalen(const QString& woord, tVertaalSoort soort) {
  ZorgVoorHuidigeTaal();
  if (HuidigeTaal == kNederlands && (soort == tVertaalSoort::vsComponent || !VerzamelModus()))
    return woord;
  // An empty caption or hint is no text: it has nothing to translate and
  // says nothing about the dictionary.
  if (woord.isEmpty())
    return woord;

  // Marks around the core come off before the lookup and go back on after it.
  QString kern = woord;
  bool spatieVoor = false, spatieNa = false, dubbelePunt = false, puntjesVoor = false, puntjesNa = false,
       puntNa = false;
  if (!kern.isEmpty()) {
    if ((spatieVoor = kern.startsWith(QLatin1Char(' '))))
      kern.remove(0, 1);
    if ((spatieNa = kern.endsWith(QLatin1Char(' '))))
      kern.chop(1);
    if ((dubbelePunt = kern.endsWith(QLatin1Char(':'))))
      kern.chop(1);
    if ((puntjesVoor = kern.startsWith(QLatin1String("..."))))
      kern.remove(0, 3);
    if ((puntjesNa = kern.endsWith(QLatin1String("..."))))
      kern.chop(3);
    else if ((puntNa = kern.endsWith(QLatin1Char('.'))))
      kern.chop(1);
  }

  QString vertaling;
  bool gevonden = ZoekVertaling(kern, HuidigeTaal, vertaling);
  // A caption whose "&" is a character writes it "&&" (a single one marks
  // its shortcut); the word file may keep the text as it reads.
  if (!gevonden && kern.contains(QLatin1String("&&")) &&
      kern.count(QLatin1Char('&')) == 2 * kern.count(QLatin1String("&&"))) {
    const QString leesbaar = QString(kern).replace(QLatin1String("&&"), QLatin1String("&"));
    if ((gevonden = ZoekVertaling(leesbaar, HuidigeTaal, vertaling)))
      vertaling.replace(QLatin1Char('&'), QLatin1String("&&"));
  }
  if (gevonden && !vertaling.isEmpty()) {
    if (puntjesNa)
      vertaling += QLatin1String("...");
    else if (puntNa)
      vertaling += QLatin1Char('.');
    if (puntjesVoor)
      vertaling.prepend(QLatin1String("..."));
    if (dubbelePunt)
      vertaling += HuidigeTaal == QLatin1String("F") ? QStringLiteral(" :") : QStringLiteral(":");
    if (spatieNa)
      vertaling += QLatin1Char(' ');
    if (spatieVoor)
      vertaling.prepend(QLatin1Char(' '));
    return vertaling;
  }
  if (!gevonden && VerzamelModus() && !AlVertaald(kern)) {
    VerzamelWoord(kern);
    return soort == tVertaalSoort::vsSnel ? QStringLiteral("~~~") + kern : QStringLiteral("~~~");
  }
  if (gevonden && soort == tVertaalSoort::vsComponent)
    FoutIndicatorZetten(true);
  return woord;
}

QString TInternationaliseerForm::WoordSnelVertalen(const QString& woord) {
  return Vertalen(woord, tVertaalSoort::vsSnel);
}

QString TInternationaliseerForm::WoordVertalen(const QString& woord, QObject*) {
  return Vertalen(woord, tVertaalSoort::vsComponent);
}

QString TInternationaliseerForm::WoordSnelVertalen(const QString& woord, const QString& deTaalCode) {
  QString taal = deTaalCode;
  if (taal == QLatin1String("NL"))
    taal = kNederlands;
  else if (taal == QLatin1String("FR"))
    taal = QStringLiteral("F");
  else if (taal == QLatin1String("EN"))
    taal = QStringLiteral("E");
  else if (taal == QLatin1String("DE"))
    taal = QStringLiteral("D");
  if ((taal == kNederlands && !VerzamelModus()) || woord.isEmpty())
    return woord;
  QString vertaling;
  const bool gevonden = ZoekVertaling(woord, taal, vertaling);
  if (gevonden && !vertaling.isEmpty())
    return vertaling;
  if (!gevonden && VerzamelModus() && !AlVertaald(woord)) {
    VerzamelWoord(woord);
    return QStringLiteral("~~~") + woord;
  }
  return woord;
}

bool TInternationaliseerForm::AlVertaald(const QString& tekst) {
  // A text marked before, or one that is the translation of a word into the
  // language shown: a window that was translated already (its code put the
  // translation there, or it is translated a second time) is not missing
  // these words, and the translator's list stays free of them.
  if (tekst.startsWith(QLatin1String("~~~")))
    return true;
  // Digits, signs and symbols ("×", "…", "12") are no words.
  if (std::none_of(tekst.cbegin(), tekst.cend(), [](QChar c) { return c.isLetter(); }))
    return true;
  if (vertalingenTaal_ != HuidigeTaal) {
    vertalingenTaal_ = HuidigeTaal;
    vertalingen_.clear();
    const int slot = SlotVan(HuidigeTaal);
    if (slot > 0)
      for (const QStringList& lijst : languages_[slot].Strings)
        for (const QString& vertaling : lijst)
          if (!vertaling.isEmpty())
            vertalingen_.insert(vertaling);
  }
  return vertalingen_.contains(tekst);
}

void TInternationaliseerForm::ComponentVertalen(QObject* deComp) {
  ZorgVoorHuidigeTaal();
  if (deComp && (HuidigeTaal != kNederlands || VerzamelModus()))
    ComponentVertalenRecursief(deComp);
}

void TInternationaliseerForm::ComponentVertalenRecursief(QObject* comp) {
  try {
    if (!comp->objectName().startsWith(QLatin1Char('_')))
      EigenTekstenVertalen(comp);
    // What a grid view holds besides its own texts (its strips, its header)
    // shows the grid's own text table, which the start-up translates.
    if (qobject_cast<TcxGridDBTableView*>(comp))
      return;
    // A calendar writes its month and day names in its own locale: they are
    // no words of the program's.
    if (qobject_cast<QCalendarWidget*>(comp))
      return;
    // Ownership in Qt is the object tree: a form owns everything on it.
    const QObjectList kinderen = comp->children();
    for (QObject* kind : kinderen)
      ComponentVertalenRecursief(kind);
  } catch (...) {
    // A component that fails keeps its texts; the others go on.
  }
}

void TInternationaliseerForm::EigenTekstenVertalen(QObject* comp) {
  const auto vertaal = [&](const QString& tekst) { return WoordVertalen(tekst, comp); };

  if (auto* action = qobject_cast<QAction*>(comp)) {
    const bool eigenTip = HeeftEigenToolTip(action);
    action->setText(vertaal(action->text()));
    if (eigenTip)
      action->setToolTip(vertaal(action->toolTip()));
    else
      action->setToolTip(QString());  // repeats the translated text again
    return;
  }
  if (qobject_cast<TDataControls*>(comp)) {
    DataveldenVertalen(comp);
    return;
  }
  auto* widget = qobject_cast<QWidget*>(comp);
  if (!widget)
    return;

  // A tool button that shows an action takes its texts from the action; a
  // standard button of a button box has Qt's own text in the language.
  auto* toolButton = qobject_cast<QToolButton*>(widget);
  if (toolButton && (toolButton->defaultAction() || toolButton->property("VolgtActie").toBool()))
    return;
  if (auto* box = qobject_cast<QDialogButtonBox*>(widget->parentWidget()))
    if (auto* knop = qobject_cast<QAbstractButton*>(widget);
        knop && box->standardButton(knop) != QDialogButtonBox::NoButton)
      return;
  if (!widget->toolTip().isEmpty())
    widget->setToolTip(vertaal(widget->toolTip()));
  if (widget->isWindow() && !IsHoofdscherm(widget))
    widget->setWindowTitle(vertaal(widget->windowTitle()));

  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(vertaal(button->text()));
    if (auto* link = qobject_cast<QCommandLinkButton*>(button))
      link->setDescription(vertaal(link->description()));
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(vertaal(label->text()));
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    group->setTitle(vertaal(group->title()));
  } else if (qobject_cast<QFontComboBox*>(widget)) {
    // Its entries are the names of the fonts.
  } else if (widget->property("RijenVanTabel").toBool()) {
    // Its entries are rows of a table (names, countries): data, no words.
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    for (int i = 0; i < combo->count(); ++i)
      combo->setItemText(i, vertaal(combo->itemText(i)));
  } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
    for (int i = 0; i < list->count(); ++i)
      list->item(i)->setText(vertaal(list->item(i)->text()));
  } else if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
    if (QTreeWidgetItem* header = tree->headerItem())
      for (int c = 0; c < header->columnCount(); ++c)
        header->setText(c, vertaal(header->text(c)));
    // Every node once, whatever its depth.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      for (int c = 0; c < (*it)->columnCount(); ++c)
        (*it)->setText(c, vertaal((*it)->text(c)));
  } else if (auto* view = qobject_cast<TcxGridDBTableView*>(widget)) {
    if (!view->NoDataText().isEmpty())
      view->SetNoDataText(vertaal(view->NoDataText()));
    if (view->PlainDataGrid) {
      // A plain data grid's columns are the window's texts too.
      DataveldenVertalen(view);
      for (const QString& veld : view->ColumnFields())
        if (HeeftBijschrift(*view, veld))
          view->SetColumnCaption(veld, vertaal(view->ColumnCaption(veld)));
    }
  } else if (auto* table = qobject_cast<QTableWidget*>(widget)) {
    for (int c = 0; c < table->columnCount(); ++c)
      if (QTableWidgetItem* item = table->horizontalHeaderItem(c))
        item->setText(vertaal(item->text()));
    for (int r = 0; r < table->rowCount(); ++r)
      if (QTableWidgetItem* item = table->verticalHeaderItem(r))
        item->setText(vertaal(item->text()));
  } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setTabText(i, vertaal(tabs->tabText(i)));
      if (!tabs->tabToolTip(i).isEmpty())
        tabs->setTabToolTip(i, vertaal(tabs->tabToolTip(i)));
    }
  } else if (auto* toolBox = qobject_cast<QToolBox*>(widget)) {
    for (int i = 0; i < toolBox->count(); ++i)
      toolBox->setItemText(i, vertaal(toolBox->itemText(i)));
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setPlaceholderText(vertaal(edit->placeholderText()));
  } else if (auto* text = qobject_cast<QTextEdit*>(widget)) {
    text->setPlaceholderText(vertaal(text->placeholderText()));
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
    plain->setPlaceholderText(vertaal(plain->placeholderText()));
  } else if (auto* page = qobject_cast<QWizardPage*>(widget)) {
    page->setTitle(vertaal(page->title()));
    page->setSubTitle(vertaal(page->subTitle()));
  } else if (auto* dock = qobject_cast<QDockWidget*>(widget)) {
    if (!dock->isWindow())
      dock->setWindowTitle(vertaal(dock->windowTitle()));
  }
  // A menu's title is its menu action's text, translated with the action.
}

void TInternationaliseerForm::GridColumnVertalen(QObject* deComp) {
  if (!deComp)
    return;
  try {
    if (auto* view = qobject_cast<TcxGridDBTableView*>(deComp))
      for (const QString& veld : view->ColumnFields())
        if (HeeftBijschrift(*view, veld))
          view->SetColumnCaption(veld, WoordVertalen(view->ColumnCaption(veld), view));
    const QObjectList kinderen = deComp->children();
    for (QObject* kind : kinderen)
      GridColumnVertalen(kind);
  } catch (...) {
    // A grid that fails keeps its captions; the others go on.
  }
}

namespace {

// The field of the interface language in place of a field of the language
// the texts are in now (N_Omschrijving becomes E_Omschrijving); empty when
// the field names no language of its own.
QString TaalVeld(const QString& veld) {
  if (veld.size() < 2 || veld.at(1) != QLatin1Char('_') || veld.left(1) != BronTaal)
    return {};
  return HuidigeTaal + veld.mid(1);
}

}  // namespace

void TInternationaliseerForm::DataveldenVertalen(QObject* deComp) {
  if (auto* velden = qobject_cast<TDataControls*>(deComp)) {
    for (const auto& [control, veld] : velden->Koppelingen()) {
      const QString taalVeld = TaalVeld(veld);
      if (!taalVeld.isEmpty() && !control->objectName().startsWith(QLatin1Char('_')))
        velden->VeldWijzigen(control, taalVeld);  // a field the dataset lacks leaves the control as it was
    }
  } else if (auto* view = qobject_cast<TcxGridDBTableView*>(deComp)) {
    if (!view->PlainDataGrid || view->objectName().startsWith(QLatin1Char('_')))
      return;
    for (const QString& veld : view->ColumnFields()) {
      const QString taalVeld = TaalVeld(veld);
      if (!taalVeld.isEmpty())
        view->SubstituteColumnField(veld, taalVeld);
    }
  }
}

int TInternationaliseerForm::TaalKeuzeIndex(const QString& code) {
  for (int i = 0; i < kTaalKeuzeAantal; ++i)
    if (KeuzeCode(QString::fromUtf8(kTaalKeuzes[i])) == code)
      return i;
  return -1;
}

QString TInternationaliseerForm::KeuzeCode(const QString& keuze) {
  QString code = keuze.left(2);
  code.remove(QLatin1Char(' '));
  code.remove(QLatin1Char('\t'));
  return code;
}

void TInternationaliseerForm::FoutIndicatorZetten(bool rood) {
  foutRood_ = rood;
  foutShape_->setStyleSheet(rood ? QStringLiteral("background: red; border-radius: 6px;")
                                 : QStringLiteral("background: green; border-radius: 6px;"));
}

void TInternationaliseerForm::VertalenButtonClick() {
  if (gewensteTaal_->currentText().isEmpty())
    return;
  FoutIndicatorZetten(false);
  TBusyCursor busy;
  BronTaal = KeuzeCode(huidigeTaal_->currentText());
  HuidigeTaal = KeuzeCode(gewensteTaal_->currentText());
  HuidigeTaalISO = TaalcodeNaarISO(HuidigeTaal);
  InterfaceLocaleZetten();
  QtVertalingenLaden(HuidigeTaal);
  if (BronTaal != HuidigeTaal) {
    // The whole program: what hangs below the application object and every
    // window without a parent (windows with one are reached through it).
    ComponentVertalenRecursief(QCoreApplication::instance());
    // What has no parent but is the program's all the same.
    for (const QPointer<QObject>& wortel : QList<QPointer<QObject>>(VertaalWortels()))
      if (wortel && !wortel->parent())
        ComponentVertalenRecursief(wortel);
    const QWidgetList vensters = QApplication::topLevelWidgets();
    for (QWidget* venster : vensters)
      if (!venster->parent())
        ComponentVertalenRecursief(venster);
  }
  huidigeTaal_->setCurrentIndex(gewensteTaal_->currentIndex());
  LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), HuidigeTaal);
}

void TInternationaliseerForm::OpstartVertalen() {
  if (OpstartVertaald)
    return;
  OpstartVertaald = true;

  const QString taal = CurrentLanguageCode();
  gewensteTaal_->setCurrentIndex(TaalKeuzeIndex(taal));  // a code without an entry leaves no choice
  QtVertalingenLaden(taal);

  // Without its shop texts the program still switches its language.
  QString fout;
  if (!Languages8Laden(QString(), &fout))
    OnverwerkteFoutTonen(fout);

  VertalenButtonClick();
  if (CentralModule)
    CentralModule->TranslateRVStyle_Basis();
  GridEnGrafiekTekstenVertalen();
}

// The platform layer's words follow the interface language.
namespace {
const bool kPlatformWordInstalled = (SetPlatformWordHook([](const QString& word) { return WoordSnelVertalen(word); }),
                                     SetPlatformLanguageHook([] { return HuidigeTaal; }), true);
}  // namespace

}  // namespace brevanto
