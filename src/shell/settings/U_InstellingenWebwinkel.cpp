// The settings window's own page of the web shop (contact details, multishop
// and stock sharing, cookies, breadcrumb, newsletter and bot check) and the
// template page (engine, menus, language and country selection, moving the
// template's settings between administrations).
#include "shell/settings/U_InstellingenWebwinkel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DbError.h"
#include "platform/db/U_MemTable.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_RadioGroup.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "shell/services/U_CentralModule.h"
#include "shell/settings/U_InstellingenPagina.h"
#include "shopconfig/U_WinkelVensters.h"

namespace brevanto {

// --- slave names and numbers -------------------------------------------------------------

QStringList SlaafRegelsLezen(const QString& opgeslagen) {
  // Splitting an empty text would give one empty entry, so no stored text has to be answered here
  // with an empty list.
  if (opgeslagen.isEmpty())
    return {};
  // Empty parts are kept, so each entry holds its place: "a||c" gives three lines of which the
  // middle one is empty.
  return opgeslagen.split(QLatin1Char('|'));
}

// Joins the lines into the text SlaafRegelsLezen splits again. Just one empty line at the end is
// dropped, the one a closing line break in the memo leaves: "a", "b", "" becomes "a|b", but "a",
// "", "" becomes "a|" and reads back as "a" and "". An empty memo hands over one empty line and so
// stores an empty text.
QString SlaafRegelsOpslaan(const QStringList& regels) {
  QStringList lijst = regels;
  if (!lijst.isEmpty() && lijst.last().isEmpty())
    lijst.removeLast();
  return lijst.join(QLatin1Char('|'));
}

bool SlaafRegelGeweigerd(const QString& regel) {
  // The stored text has no way to escape its separator, so an entry with one can only be refused.
  // Opslaan asks this for every memo line before it writes.
  return regel.contains(QLatin1Char('|'));
}

// --- mail campaigns ------------------------------------------------------------------------

QList<rMailCampagne> MailCampagnesLezen(const QString& opgeslagen) {
  // Records are joined with "~" and the three fields of a record with "|":
  // "NL|checkout|a~EN|widget|b" gives two rows.
  QList<rMailCampagne> rijen;
  if (opgeslagen.isEmpty())
    return rijen;
  for (const QString& record : opgeslagen.split(QLatin1Char('~'))) {
    const QStringList delen = record.split(QLatin1Char('|'));
    // A record with fewer than three fields is skipped, which also covers the empty record after a
    // closing "~". Fields after the third are ignored.
    if (delen.size() < 3)
      continue;
    rijen.append({delen.at(0), delen.at(1), delen.at(2)});
  }
  return rijen;
}

namespace {
// Takes the separators out of a field instead of refusing it, so that a written record has exactly
// three fields whatever the caller hands over: "a|b" is written as "ab". The user normally meets
// the refusal in Opslaan first.
QString ZonderScheiders(QString veld) {
  veld.remove(QLatin1Char('|'));
  veld.remove(QLatin1Char('~'));
  return veld;
}
}  // namespace

// The counterpart of MailCampagnesLezen. A row with three empty fields is written too, as "||",
// and comes back as a row; an empty list gives an empty text, which reads back as no rows.
QString MailCampagnesSchrijven(const QList<rMailCampagne>& rijen) {
  QStringList records;
  for (const rMailCampagne& r : rijen)
    records.append(ZonderScheiders(r.locale) + QLatin1Char('|') + ZonderScheiders(r.event) + QLatin1Char('|') +
                   ZonderScheiders(r.group));
  return records.join(QLatin1Char('~'));
}

// Both separators count here, unlike in the slave lists: "|" would shift the fields of the record
// and "~" would cut it in two.
bool MailCampagneGroepGeweigerd(const QString& groep) {
  return groep.contains(QLatin1Char('|')) || groep.contains(QLatin1Char('~'));
}

const QStringList& MailCampagneLocales() {
  // Built at the first call and kept for the rest of the program, so the returned reference stays
  // valid.
  static const QStringList locales{
      QStringLiteral("NL"), QStringLiteral("EN"), QStringLiteral("DE"), QStringLiteral("FR"),
      QStringLiteral("ES"), QStringLiteral("IT"), QStringLiteral("HR"), QStringLiteral("PT"),
      QStringLiteral("ET"), QStringLiteral("PL"), QStringLiteral("RU"),
  };
  return locales;
}

const QStringList& MailCampagneEvents() {
  // The chosen text itself is stored, not its position. Reordering the list is therefore harmless,
  // but after rewording an entry the rows stored earlier hold a text the list no longer knows.
  static const QStringList events{QStringLiteral("registration"), QStringLiteral("widget"), QStringLiteral("account"),
                                  QStringLiteral("checkout")};
  return events;
}

// --- bot check, side menu, newsletter ---------------------------------------------------------

int BotCheckKnop(int opgeslagen) {
  // The result serves as the button's index as well as the stored number, so the kBotCheck
  // constants have to follow the order of the buttons made in BotCheck. It is applied when reading
  // and when writing; an unknown number becomes "no captcha" both ways.
  return (opgeslagen == kBotCheckReCaptcha || opgeslagen == kBotCheckHCaptcha) ? opgeslagen : kBotCheckGeen;
}

int BotCheckLezen(const QString& shop) {
  // The store knows the older yes/no key the choice moved from.
  return BotCheckKnop(GetEOrders_CaptchaCode(shop));
}

int ZijmenuKnop(int opgeslagen) {
  // The stored numbers 0 to 3 are the positions of the four side menu buttons. Anything else, such
  // as 4 or -1, shows the first button.
  return (opgeslagen >= 0 && opgeslagen <= 3) ? opgeslagen : 0;
}

rNieuwsbriefZicht NieuwsbriefZichtbaarheid(int module) {
  // By module: 0 gives three times no, 1 only the first yes, 2 three times yes. NieuwsbriefTonen
  // uses the answers to show the sign-up choices, the API group and the campaign list.
  return {module != 0, module > 1, module == 2};
}

bool NieuwsbriefZonderBotCheck(int module, int botCheck) {
  // Only module 1 asks for the warning; module 2 gives false whatever the bot check is.
  return module == 1 && botCheck != kBotCheckReCaptcha && botCheck != kBotCheckHCaptcha;
}

// Collects the codes from the voucher table and lets the user choose one in an input box. The
// result may be empty, which the button's handler takes as "leave the field as it is".
QString KortingsbonKiezen(const QString& huidig) {
  QStringList codes;
  // Without the data module there is no table; the input box then still appears, with an empty
  // list.
  TMBTable* bonnen = DataMod_Ord ? DataMod_Ord->Kortingsbonnen_Table : nullptr;
  if (bonnen) {
    // A table opened here is left open afterwards.
    if (!bonnen->Active())
      bonnen->Open();  // a failure is reported by the table; the list stays empty
    if (bonnen->Active()) {
      // Every code is offered: the list is the whole table.
      bonnen->DisableControls();
      // The controls tied to the table are switched off during the walk, and each way out has to
      // switch them on again once: the catch does so for a failure, the line after it for the
      // normal end. A missed call would leave those controls frozen.
      try {
        // This walks the table's own cursor, not a copy, and leaves it past the last row.
        for (bonnen->First(); !bonnen->Eof(); bonnen->Next()) {
          const QString code = bonnen->FieldByName(QStringLiteral("Boncode")).AsString();
          if (!code.isEmpty())
            codes.append(code);
        }
      } catch (...) {
        bonnen->EnableControls();
        throw;
      }
      bonnen->EnableControls();
    }
  }
  const QString woord = WoordSnelVertalen(QStringLiteral("Kortingsbon"));
  QString gekozen;
  // The outcome of the box is not looked at: gekozen starts empty, and only a text put into it
  // counts as a choice.
  InputBoxWithFormatShort(woord, WoordSnelVertalen(QStringLiteral("Selecteer een kortingsbon")), woord, huidig,
                          ifChoice, false, false, codes.join(QString::fromLatin1(kInputListSeparator)), gekozen);
  return gekozen;
}

namespace {

// The field names of the campaign list. The fields, the grid's columns and the reading and writing
// of rows all find each other by these texts.
const QString kLocale = QStringLiteral("locale");
const QString kEvent = QStringLiteral("event");
const QString kGroup = QStringLiteral("group");

// A column chosen from a fixed list of texts; a stored text the list does
// not hold shows as it is and stays until another is chosen.
class TVasteLijstKolom : public QStyledItemDelegate {
 public:
  TVasteLijstKolom(const QStringList& lijst, QObject* ouder) : QStyledItemDelegate(ouder), lijst_(lijst) {}
  // The combo box is not editable, so a new value can only come from the fixed list. It belongs to
  // the parent the view hands over.
  QWidget* createEditor(QWidget* ouder, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* combo = new QComboBox(ouder);
    combo->setObjectName(QStringLiteral("Lookup"));
    combo->addItems(lijst_);
    return combo;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* combo = static_cast<QComboBox*>(editor);
    // findText gives -1 for a text outside the list, and the combo box then shows no choice;
    // setModelData relies on this to leave the stored text alone.
    combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    auto* combo = static_cast<QComboBox*>(editor);
    // Two cases write nothing: no choice (index -1), where an unlisted stored text must survive,
    // and the text that is already there, so that opening and leaving a cell is no change.
    if (combo->currentIndex() >= 0 && combo->currentText() != index.data(Qt::EditRole).toString())
      model->setData(index, combo->currentText(), Qt::EditRole);
  }

 private:
  QStringList lijst_;
};

// The free group column: at most 50 characters, never one of the list's
// separators.
class TGroepKolom : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Only the editor is made here. Moving the text between the cell and the line edit is left to
  // QStyledItemDelegate, which does that for a QLineEdit by itself.
  QWidget* createEditor(QWidget* ouder, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* edit = new QLineEdit(ouder);
    edit->setObjectName(QStringLiteral("Edit_Groep"));
    edit->setMaxLength(50);
    // The validator matches the whole text, so typing or pasting "|" or "~" is not accepted. The
    // edit owns the validator. Opslaan checks the groups again, for texts that did not come
    // through this editor.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^|~]*")), edit));
    return edit;
  }
};

QGroupBox* Groep(QLayout* waar, const QString& titel, const QString& naam = QString()) {
  // The box starts without a parent; adding it to the layout gives it to the widget the layout
  // belongs to, which then also deletes it.
  auto* groep = new QGroupBox(titel);
  if (!naam.isEmpty())
    groep->setObjectName(naam);
  waar->addWidget(groep);
  return groep;
}

// The box's own check mark is the yes/no setting, so the box itself is bound in Binden. Qt
// disables the fields inside while the mark is off.
QGroupBox* VinkGroep(QLayout* waar, const QString& titel, const QString& sleutel) {
  QGroupBox* groep = Groep(waar, titel, QStringLiteral("Group_") + sleutel);
  groep->setCheckable(true);
  return groep;
}

QPlainTextEdit* Memo(const QString& sleutel) {
  auto* memo = new QPlainTextEdit;
  memo->setObjectName(QStringLiteral("Memo_") + sleutel);
  // Tab moves on to the next field instead of typing a tab character into an entry.
  memo->setTabChangesFocus(true);
  memo->setMaximumHeight(90);
  return memo;
}

// The memo's lines as the binding hands them over (line breaks CR LF).
QStringList MemoRegels(const QString& tekst) {
  QString t = tekst;
  // The pair CR LF has to go first. Replacing the single CR before it would turn "a\r\nb" into
  // three lines with an empty one in the middle.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t.split(QLatin1Char('\n'));
}

// A slave list kept in a memo, one entry a line.
rInstellingBron SlaafLijst(QString (*lees)(), void (*schrijf)(const QString&)) {
  // Wraps a getter and setter of the "|" text as a source for a memo: "a|b" is shown as two lines
  // and goes back through MemoRegels and SlaafRegelsOpslaan. The shop's name handed over is
  // ignored both ways, so the list is one for all shops. Only plain function pointers are
  // captured, so the source may outlive this call.
  return EigenBron([lees](const QString&) { return QVariant(SlaafRegelsLezen(lees()).join(QLatin1Char('\n'))); },
                   [schrijf](const QVariant& waarde, const QString&) {
                     schrijf(SlaafRegelsOpslaan(MemoRegels(waarde.toString())));
                   });
}

// Most settings travel through the Binden lists, which the base class loads and saves. The
// exception is the list of mail campaigns: it lives in tabel_, is filled by CampagnesLaden after
// the base has loaded and is written by Opslaan after the base has saved. What is visible follows
// from the loaded choices and is worked out again by NieuwsbriefTonen and BotCheckTonen.
class TInstellingenWebwinkel : public TInstellingenPagina {
 public:
  // Both pages have to be built here, because DialoogTonen, Laden and Opslaan use the widget
  // members without checking them for null.
  explicit TInstellingenWebwinkel(TInstellingenOmgeving& omgeving) : TInstellingenPagina(omgeving) {
    PaginaWebwinkel();
    PaginaTemplate();
  }
  // The window's widgets outlive its page groups: the grid lets go of the
  // list before the list goes.
  ~TInstellingenWebwinkel() override {
    // view_ is null by itself when the window has already deleted the grid.
    if (view_)
      view_->SetDataSet(nullptr);
  }

  void DialoogTonen() override {
    // The shop's name is part of the caption of its own home-page choice.
    homepagina_->setTitle(WoordSnelVertalen(QStringLiteral("Homepagina niet tonen")) + QStringLiteral(" (") +
                          Omgeving().ShopNaam() + QLatin1Char(')'));
    // The bar for the country selection is offered only when the stored engine version is above 0.
    // The stored setting counts, not the button on the page, so choosing the other engine does not
    // show the bar at once.
    landSelectie_->setVisible(InstellingNrOphalenInt(tInstellingNr::WShop_Engine_TVLVersion, QString(), 0) > 0);
  }

  void Laden() override {
    // The base goes first because it fills the bound widgets; what follows reads the engine, the
    // module and the bot check from those widgets.
    TInstellingenPagina::Laden();
    // Once the shop runs on the newer engine there is no way back: the
    // choice is not offered, and the hidden choice keeps writing 1.
    engine_->setVisible(engine_->ItemIndex() != 1);
    // The calls from here on are needed even though the widgets have handlers: a widget signals
    // only a change, so loading a value it already showed would leave the visibility as it was.
    CampagnesLaden();
    NieuwsbriefTonen();
    BotCheckTonen();
  }

  // The order matters: first the checks that can refuse, then the bound settings, last the
  // campaigns. Weigeren leaves by an exception, so a refusal after the first write would leave the
  // settings half saved.
  void Opslaan() override {
    // A slave entry holding the list's separator would come back as two
    // entries: the accept is refused before anything is written.
    for (QPlainTextEdit* memo : {slaafnamen_, slaafnummers_})
      for (const QString& regel : memo->toPlainText().split(QLatin1Char('\n')))
        if (SlaafRegelGeweigerd(regel))
          Weigeren(QStringLiteral("Een slaafnaam of slaafnummer mag geen \"|\" bevatten"), memo);
    // A row still being edited is not in the list until it is posted, so this has to come before
    // the rows are read. When the post is refused, the user sees the error, that row is dropped
    // and the accept goes on with the others.
    CampagnePosten();
    for (const rMailCampagne& r : Campagnes())
      if (MailCampagneGroepGeweigerd(r.group))
        Weigeren(QStringLiteral("Een groep van een mailcampagne mag geen \"|\" of \"~\" bevatten"), view_);
    TInstellingenPagina::Opslaan();
    // The suffix has to be the one CampagnesLaden reads with, otherwise the list would be saved
    // for one shop and loaded for another. Without rows an empty text is stored, which clears an
    // earlier list.
    InstellingNrOpslaanTekst(tInstellingNr::WShop_NewsLet_MailCampaigns, Omgeving().MultishopSuffix(),
                             MailCampagnesSchrijven(Campagnes()));
  }

  // Only the row still being edited is dropped; posted rows stay in tabel_ until CampagnesLaden
  // empties it.
  void DialoogSluiten() override { CampagneAnnuleren(); }

 private:
  // --- page "Webwinkel" -------------------------------------------------------------------

  void PaginaWebwinkel() {
    QVBoxLayout* kolom = NieuwePagina(900);

    auto* algemeen = new QVBoxLayout(Groep(kolom, QStringLiteral("Algemeen")));
    QCheckBox* langerNr =
        PaginaVinkje(algemeen, QStringLiteral("Gebruik langer bestelnummer"), QStringLiteral("WShop_UseLongerOrderID"));
    QCheckBox* geenCss = PaginaVinkje(algemeen, QStringLiteral("Lay-out instellingen niet verwerken in CSS bestand"),
                                      QStringLiteral("WShop_DontChangeCSS"));
    QCheckBox* adresFormatteren =
        PaginaVinkje(algemeen, QStringLiteral("Adresgegevens formatteren bij het inlezen van bestellingen"),
                     QStringLiteral("EOrders_FormatAddressOnProcOnlineOrder"));
    QCheckBox* html5 = PaginaVinkje(algemeen, QStringLiteral("Mediablokken HTML 5 compliant"),
                                    QStringLiteral("EOrders_HTML5CompliantMediablocks"));
    QCheckBox* staffel =
        PaginaVinkje(algemeen, QStringLiteral("Staffelprijzen van moeder artikel toepassen op artikelvarianten"),
                     QStringLiteral("EOrders_BulkDisountParentOnVariant"));

    auto* contact = new QFormLayout(Groep(kolom, QStringLiteral("Contactgegevens")));
    QLineEdit* url = PaginaVeld(QStringLiteral("WShop_All_Contactinfo_URL"));
    QLineEdit* adres = PaginaVeld(QStringLiteral("WShop_All_Contactinfo_Address"));
    QLineEdit* plaats = PaginaVeld(QStringLiteral("WShop_All_Contactinfo_Town"));
    QLineEdit* land = PaginaVeld(QStringLiteral("WShop_All_Contactinfo_Country"));
    QLineEdit* email = PaginaVeld(QStringLiteral("WShop_All_Contactinfo_Email"));
    QLineEdit* telefoon = PaginaVeld(QStringLiteral("WShop_All_Contactinfo_Telephone"));
    contact->addRow(QStringLiteral("URL webwinkel:"), url);
    contact->addRow(QStringLiteral("Adres:"), adres);
    contact->addRow(QStringLiteral("Postcode en plaats:"), plaats);
    contact->addRow(QStringLiteral("Land:"), land);
    contact->addRow(QStringLiteral("E-mailadres:"), email);
    contact->addRow(QStringLiteral("Telefoonnummer:"), telefoon);

    auto* multishop = new QVBoxLayout(Groep(kolom, QStringLiteral("Multishop")));
    QCheckBox* multishops =
        PaginaVinkje(multishop, QStringLiteral("Multishops"), QStringLiteral("EOrders_MultiShop_On"));
    QCheckBox* basisOnzichtbaar = PaginaVinkje(multishop, QStringLiteral("Basisadministratie online onzichtbaar"),
                                               QStringLiteral("EOrders_MultiShop_BasicAdminInvisible"));
    QCheckBox* feeds = PaginaVinkje(multishop, QStringLiteral("Feeds (voor o.a. prijsvergelijkingssites) publiceren"),
                                    QStringLiteral("EOrders_PubFeeds"));
    QCheckBox* affiliates =
        PaginaVinkje(multishop, QStringLiteral("Kopie van bestelbevestiging versturen naar affiliates"),
                     QStringLiteral("EOrders_CopieOrderToAffiliate"));

    slaaf_ = VinkGroep(multishop, QStringLiteral("Slaaf-voorraad administratie"), QStringLiteral("EOrders_SlaveStock"));
    auto* slaafForm = new QFormLayout(slaaf_);
    QLineEdit* slaafNr = PaginaVeld(QStringLiteral("EOrders_SlaveStockNR"));
    slaafNr->setMaximumWidth(100);
    slaafForm->addRow(QStringLiteral("Nummer:"), slaafNr);

    master_ =
        VinkGroep(multishop, QStringLiteral("Master-voorraad administratie"), QStringLiteral("EOrders_MasterStock"));
    auto* masterForm = new QFormLayout(master_);
    slaafnamen_ = Memo(QStringLiteral("EOrders_MasterStock_Slavenames"));
    slaafnummers_ = Memo(QStringLiteral("EOrders_MasterStock_Slavenr"));
    masterForm->addRow(QStringLiteral("Slaafnamen:"), slaafnamen_);
    masterForm->addRow(QStringLiteral("Slaafnummers:"), slaafnummers_);
    // One administration is either the master or a slave of the shared stock.
    QObject::connect(slaaf_, &QGroupBox::toggled, slaaf_, [this](bool aan) {
      if (aan)
        master_->setChecked(false);
    });
    QObject::connect(master_, &QGroupBox::toggled, master_, [this](bool aan) {
      if (aan)
        slaaf_->setChecked(false);
    });

    // This caption is provisional: DialoogTonen replaces it with one that names the shop.
    homepagina_ =
        VinkGroep(kolom, QStringLiteral("Homepagina niet tonen"), QStringLiteral("EOrders_DoNotShowHomepage"));
    auto* homeForm = new QFormLayout(homepagina_);
    QLineEdit* doorverwijzing = PaginaVeld(QStringLiteral("EOrders_DoNotShowHomepage_Redirect"));
    homeForm->addRow(QStringLiteral("Automatische doorverwijzing naar:"), doorverwijzing);

    TRadioGroup* decimaal =
        PaginaKeuzes(kolom, QStringLiteral("Decimaalteken voor bedragen"),
                     {QStringLiteral(". Punt (internationale notatie)"),
                      QStringLiteral(", Komma (kan mogelijk invloed hebben op achtergrond scripts)")},
                     QStringLiteral("EOrders_DecimaalSign"));

    QGroupBox* cookies = VinkGroep(
        kolom, QStringLiteral("Cookies-melding weergeven (verplicht binnen de EU in verband met de AVG-wetgeving)"),
        QStringLiteral("WShop_ShowCookieMessageTVL"));
    auto* cookieKolom = new QVBoxLayout(cookies);
    // Necessary cookies are always allowed: shown, never a choice.
    auto* noodzakelijk = new QCheckBox(QStringLiteral("Noodzakelijk - std. geselecteerd"));
    noodzakelijk->setObjectName(QStringLiteral("CheckBox_Cookies_Noodzakelijk"));
    noodzakelijk->setChecked(true);
    // The box is also left out of Binden, so nothing is read or stored for it.
    noodzakelijk->setEnabled(false);
    cookieKolom->addWidget(noodzakelijk);
    QCheckBox* voorkeuren = PaginaVinkje(cookieKolom, QStringLiteral("Voorkeuren - std. geselecteerd"),
                                         QStringLiteral("WShop_ShowCookieTVL_Funct"));
    QCheckBox* marketing = PaginaVinkje(cookieKolom, QStringLiteral("Marketing - std. geselecteerd"),
                                        QStringLiteral("WShop_ShowCookieTVL_Market"));
    QCheckBox* statistieken = PaginaVinkje(cookieKolom, QStringLiteral("Statistieken - std. geselecteerd"),
                                           QStringLiteral("WShop_ShowCookieTVL_Stats"));

    QGroupBox* kruimelpad =
        VinkGroep(kolom, QStringLiteral("Kruimelpad tonen"), QStringLiteral("EOrders_Breadcrum_Show"));
    auto* kruimelKolom = new QVBoxLayout(kruimelpad);
    QCheckBox* vorige = PaginaVinkje(kruimelKolom, QStringLiteral("Vorige-knop tonen in kruimelpad"),
                                     QStringLiteral("EOrders_Breadcrum_PreviousShow"));

    // Each entry ties a widget to the source it is loaded from and saved to. The two slave lists
    // carry no brPerShop, in line with their getters and setters, which take no shop.
    Binden({
        {langerNr, BR_ACCESSOR(WShop_UseLongerOrderID)},
        {geenCss, BR_ACCESSOR(WShop_DontChangeCSS)},
        {adresFormatteren, BR_ACCESSOR(EOrders_FormatAddressOnProcOnlineOrder)},
        {html5, BR_ACCESSOR(EOrders_HTML5CompliantMediablocks)},
        {staffel, BR_ACCESSOR(EOrders_BulkDisountParentOnVariant)},
        {url, BR_ACCESSOR(WShop_All_Contactinfo_URL), brPerShop},
        {adres, BR_ACCESSOR(WShop_All_Contactinfo_Address), brPerShop},
        {plaats, BR_ACCESSOR(WShop_All_Contactinfo_Town), brPerShop},
        {land, BR_ACCESSOR(WShop_All_Contactinfo_Country), brPerShop},
        {email, BR_ACCESSOR(WShop_All_Contactinfo_Email), brPerShop},
        {telefoon, BR_ACCESSOR(WShop_All_Contactinfo_Telephone), brPerShop},
        {multishops, BR_ACCESSOR(EOrders_MultiShop_On)},
        {basisOnzichtbaar, BR_ACCESSOR(EOrders_MultiShop_BasicAdminInvisible)},
        {feeds, BR_ACCESSOR(EOrders_PubFeeds)},
        {affiliates, BR_ACCESSOR(EOrders_CopieOrderToAffiliate)},
        {slaaf_, BR_ACCESSOR(EOrders_SlaveStock)},
        {slaafNr, BR_ACCESSOR(EOrders_SlaveStockNR), brGeen, 0},
        {master_, BR_ACCESSOR(EOrders_MasterStock)},
        {slaafnamen_, SlaafLijst(&GetEOrders_MasterStock_Slavenames, &SetEOrders_MasterStock_Slavenames)},
        {slaafnummers_, SlaafLijst(&GetEOrders_MasterStock_Slavenr, &SetEOrders_MasterStock_Slavenr)},
        {homepagina_, BR_ACCESSOR(EOrders_DoNotShowHomepage), brPerShop},
        {doorverwijzing, BR_ACCESSOR(EOrders_DoNotShowHomepage_Redirect), brPerShop},
        {decimaal, BR_ACCESSOR(EOrders_DecimaalSign)},
        {cookies, BR_ACCESSOR(WShop_ShowCookieMessageTVL), brPerShop},
        {voorkeuren, BR_ACCESSOR(WShop_ShowCookieTVL_Funct), brPerShop},
        {marketing, BR_ACCESSOR(WShop_ShowCookieTVL_Market), brPerShop},
        {statistieken, BR_ACCESSOR(WShop_ShowCookieTVL_Stats), brPerShop},
        {kruimelpad, Nummer(tInstellingNr::EOrders_Breadcrum_Show, true), brPerShop},
        {vorige, Nummer(tInstellingNr::EOrders_Breadcrum_PreviousShow, true), brPerShop},
    });

    // The handler made here for the module reads botCheck_, which BotCheck creates only
    // afterwards. That works because it gets that far only for a change by the user in the active
    // window, when both parts exist.
    Nieuwsbrief(kolom);
    BotCheck(kolom);
  }

  void Nieuwsbrief(QVBoxLayout* kolom) {
    QGroupBox* groep = Groep(kolom, QStringLiteral("Nieuwsbrief aanmelding"));
    auto* inhoud = new QVBoxLayout(groep);
    auto* form = new QFormLayout;
    inhoud->addLayout(form);
    module_ = new QComboBox;
    module_->setObjectName(QStringLiteral("Combo_WShop_NewsLet_Module"));
    // The position in this list is the module's number, as NieuwsbriefZichtbaarheid and
    // NieuwsbriefZonderBotCheck expect: 0 none, 1 the standard newsletter, 2 MailCampaigns. Adding
    // the items already changes the current index, so the handler is connected further down, once
    // the widgets it shows and hides have been made.
    module_->addItems(
        {QStringLiteral("Geen"), QStringLiteral("Standaard nieuwsbrief"), QStringLiteral("MailCampaigns")});
    form->addRow(QStringLiteral("Nieuwsbriefmodule:"), module_);
    regCheckout_ = PaginaVinkje(inhoud, QStringLiteral("Aanmelding via het bestelproces"),
                                QStringLiteral("WShop_NewsLet_RegCheckout"));
    regRegistratie_ = PaginaVinkje(inhoud, QStringLiteral("Aanmelding via de klantaccount pagina"),
                                   QStringLiteral("WShop_NewsLet_RegRegistration"));

    auto* bonRij = new QHBoxLayout;
    coupon_ = PaginaVeld(QStringLiteral("WShop_NewsLet_Coupon"));
    QPushButton* kiezen = PaginaKnop(QStringLiteral("Selecteren"), QStringLiteral("Button_Kortingsbon_Selecteren"));
    QPushButton* wissen = PaginaKnop(QStringLiteral("Wissen"), QStringLiteral("Button_Kortingsbon_Wissen"));
    bonRij->addWidget(coupon_, 1);
    bonRij->addWidget(kiezen);
    bonRij->addWidget(wissen);
    auto* bonForm = new QFormLayout;
    bonForm->addRow(QStringLiteral("Kortingscode:"), bonRij);
    inhoud->addLayout(bonForm);
    QObject::connect(kiezen, &QPushButton::clicked, coupon_, [this] {
      // An exception must not pass through Qt's signal handling, so it is caught here and handed
      // to the application's own handler.
      try {
        const QString code = KortingsbonKiezen(coupon_->text());
        // No code chosen keeps the present one; emptying the field is the task of the other
        // button.
        if (!code.isEmpty())
          coupon_->setText(code);
      } catch (...) {
        ApplicationException(std::current_exception());
      }
    });
    QObject::connect(wissen, &QPushButton::clicked, coupon_, [this] { coupon_->clear(); });

    api_ = Groep(inhoud, QStringLiteral("API"), QStringLiteral("Group_NieuwsbriefAPI"));
    auto* apiForm = new QFormLayout(api_);
    TGeheimEdit* apiKey = PaginaVeld<TGeheimEdit>(QStringLiteral("WShop_NewsLet_APIKey"));
    TGeheimEdit* apiToken = PaginaVeld<TGeheimEdit>(QStringLiteral("WShop_NewsLet_APIToken"));
    apiForm->addRow(QStringLiteral("API key:"), apiKey);
    apiForm->addRow(QStringLiteral("API token:"), apiToken);

    campagnes_ = Groep(inhoud, QStringLiteral("MailCampaigns"), QStringLiteral("Group_MailCampaigns"));
    auto* campagneKolom = new QVBoxLayout(campagnes_);
    // The list gets its fields and is opened before the grid is tied to it, so that the columns
    // can be found by field name below.
    CampagneTabel();
    // The group box owns the grid, while the list it shows is a member of this page. Their
    // lifetimes differ, which is why view_ is a QPointer and the destructor unties the two.
    view_ = new TcxGridDBTableView(QStringLiteral("View_MailCampaigns"), campagnes_);
    view_->setMinimumHeight(160);
    view_->Editing = true;
    view_->AllowInsert = true;
    view_->horizontalHeader()->setContextMenuPolicy(Qt::NoContextMenu);
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->SetDataSet(&tabel_);
    view_->SetColumnCaption(kLocale, QStringLiteral("Locale"));
    view_->SetColumnCaption(kEvent, QStringLiteral("Event"));
    view_->SetColumnCaption(kGroup, QStringLiteral("Groep"));
    // The struct holds references to the field names, which is fine because they exist for the
    // whole program. The delegates get the grid as parent because setItemDelegateForColumn does
    // not take ownership.
    const struct {
      const QString& veld;
      QAbstractItemDelegate* weergave;
    } kolommen[] = {{kLocale, new TVasteLijstKolom(MailCampagneLocales(), view_)},
                    {kEvent, new TVasteLijstKolom(MailCampagneEvents(), view_)},
                    {kGroup, new TGroepKolom(view_)}};
    for (const auto& k : kolommen)
      if (const int c = view_->ColumnOfField(k.veld); c >= 0)
        view_->setItemDelegateForColumn(c, k.weergave);
    campagneKolom->addWidget(view_, 1);
    auto* knoppen = new QHBoxLayout;
    QPushButton* nieuw = PaginaKnop(QStringLiteral("Nieuw"), QStringLiteral("Button_MailCampaigns_Nieuw"));
    QPushButton* verwijderen =
        PaginaKnop(QStringLiteral("Verwijderen"), QStringLiteral("Button_MailCampaigns_Verwijderen"));
    knoppen->addWidget(nieuw);
    knoppen->addWidget(verwijderen);
    knoppen->addStretch(1);
    campagneKolom->addLayout(knoppen);
    // With view_ as context the connection ends together with the grid, so the handler can use
    // view_ without a check.
    QObject::connect(nieuw, &QPushButton::clicked, view_, [this] { CampagneNieuw(); });
    QObject::connect(verwijderen, &QPushButton::clicked, view_, [this] { CampagneVerwijderen(); });

    // The items follow the module also while loading; the warning only
    // answers the user.
    QObject::connect(module_, &QComboBox::currentIndexChanged, module_, [this](int module) {
      NieuwsbriefTonen();
      if (Omgeving().Loading() || !Omgeving().Venster() || !Omgeving().Venster()->isActiveWindow())
        return;
      // Compared with the bot check now chosen on the page, saved or not. Only a change of the
      // module asks this; choosing no captcha later gives no warning.
      if (NieuwsbriefZonderBotCheck(module, botCheck_->ItemIndex()))
        ShowMessageDialog(QString(), 31042, QString(), QString(), kMsgWaarschuwing, 31043);
    });

    // The campaigns are missing here on purpose: their rows are loaded and saved by CampagnesLaden
    // and Opslaan.
    Binden({
        {module_, Nummer(tInstellingNr::WShop_NewsLet_Module, 0), brPerShop},
        {regCheckout_, Nummer(tInstellingNr::WShop_NewsLet_RegCheckout, false), brPerShop},
        {regRegistratie_, Nummer(tInstellingNr::WShop_NewsLet_RegRegistration, false), brPerShop},
        {coupon_, Nummer(tInstellingNr::WShop_NewsLet_Coupon, QString()), brPerShop},
        {apiKey, Nummer(tInstellingNr::WShop_NewsLet_APIKey, QString()), brPerShop},
        {apiToken, Nummer(tInstellingNr::WShop_NewsLet_APIToken, QString()), brPerShop},
    });
  }

  void BotCheck(QVBoxLayout* kolom) {
    // The order of the buttons is fixed by the kBotCheck constants, since ItemIndex is compared
    // with them directly.
    botCheck_ = PaginaKeuzes(kolom, QStringLiteral("Captcha gebruiken"),
                             {QStringLiteral("Geen Captcha gebruiken"), QStringLiteral("reCaptcha - Google"),
                              QStringLiteral("hCaptcha - Intuition Machines")},
                             QStringLiteral("WShop_Captcha"));
    reCaptcha_ = Groep(kolom, QStringLiteral("reCaptcha"), QStringLiteral("Group_ReCaptcha"));
    auto* reKolom = new QVBoxLayout(reCaptcha_);
    eigenKeys_ =
        PaginaVinkje(reKolom, QStringLiteral("Eigen key's gebruiken"), QStringLiteral("WShop_ReCaptcha_PrivateKeys"));
    // A widget of its own, so that both key fields can be hidden together. It has to be in the
    // layout before BotCheckTonen first runs, because making a widget without a parent visible
    // opens it as a separate window.
    eigenKeysGroep_ = new QWidget;
    eigenKeysGroep_->setObjectName(QStringLiteral("Group_ReCaptcha_EigenKeys"));
    auto* eigenForm = new QFormLayout(eigenKeysGroep_);
    // Without margins the key fields line up with the check boxes around them.
    eigenForm->setContentsMargins(0, 0, 0, 0);
    QLineEdit* reSite = PaginaVeld(QStringLiteral("WShop_ReCaptcha_PrivateKeys_SiteKey"));
    TGeheimEdit* reGeheim = PaginaVeld<TGeheimEdit>(QStringLiteral("WShop_ReCaptcha_PrivateKeys_SecretKey"));
    eigenForm->addRow(QStringLiteral("Site-key / Publieke sleutel:"), reSite);
    eigenForm->addRow(QStringLiteral("Secret-key / Geheime sleutel:"), reGeheim);
    reKolom->addWidget(eigenKeysGroep_);
    QCheckBox* onzichtbaar =
        PaginaVinkje(reKolom, QStringLiteral("Onzichtbare reCaptcha"), QStringLiteral("WShop_ReCaptcha_Invisible"));

    hCaptcha_ = Groep(kolom, QStringLiteral("hCaptcha"), QStringLiteral("Group_HCaptcha"));
    auto* hForm = new QFormLayout(hCaptcha_);
    QLineEdit* hSite = PaginaVeld(QStringLiteral("WShop_Captcha_hCaptcha_SiteKey"));
    TGeheimEdit* hGeheim = PaginaVeld<TGeheimEdit>(QStringLiteral("WShop_Captcha_hCaptcha_SecretKey"));
    hForm->addRow(QStringLiteral("Site key:"), hSite);
    hForm->addRow(QStringLiteral("Secret key:"), hGeheim);

    QObject::connect(botCheck_, &TRadioGroup::ItemIndexChanged, botCheck_, [this] { BotCheckTonen(); });
    QObject::connect(eigenKeys_, &QCheckBox::toggled, eigenKeys_, [this] { BotCheckTonen(); });

    // The bot check needs its own source because the two directions differ: reading goes through
    // the getter behind BotCheckLezen, writing goes straight to the numbered setting. BotCheckKnop
    // guards both, so only one of the three known numbers is stored.
    Binden({
        {botCheck_,
         EigenBron([](const QString& shop) { return QVariant(BotCheckLezen(shop)); },
                   [](const QVariant& knop, const QString& shop) {
                     InstellingNrOpslaanInt(tInstellingNr::WShop_Captcha, shop, BotCheckKnop(knop.toInt()));
                   }),
         brPerShop},
        {eigenKeys_, Nummer(tInstellingNr::WShop_ReCaptcha_PrivateKeys, false), brPerShop},
        {reSite, Nummer(tInstellingNr::WShop_ReCaptcha_PrivateKeys_SiteKey, QString()), brPerShop},
        {reGeheim, Nummer(tInstellingNr::WShop_ReCaptcha_PrivateKeys_SecretKey, QString()), brPerShop},
        {onzichtbaar, Nummer(tInstellingNr::WShop_ReCaptcha_Invisible, true), brPerShop},
        {hSite, Nummer(tInstellingNr::WShop_Captcha_hCaptcha_SiteKey, QString()), brPerShop},
        {hGeheim, Nummer(tInstellingNr::WShop_Captcha_hCaptcha_SecretKey, QString()), brPerShop},
    });
  }

  // Hiding a widget does not change its value: switching to another module and back shows the same
  // entries again.
  void NieuwsbriefTonen() {
    const rNieuwsbriefZicht zicht = NieuwsbriefZichtbaarheid(module_->currentIndex());
    regCheckout_->setVisible(zicht.aanmelding);
    regRegistratie_->setVisible(zicht.aanmelding);
    api_->setVisible(zicht.api);
    campagnes_->setVisible(zicht.campagnes);
  }

  void BotCheckTonen() {
    reCaptcha_->setVisible(botCheck_->ItemIndex() == kBotCheckReCaptcha);
    hCaptcha_->setVisible(botCheck_->ItemIndex() == kBotCheckHCaptcha);
    // Set even while the reCaptcha group is hidden, so the key fields are already right when the
    // group appears.
    eigenKeysGroep_->setVisible(eigenKeys_->isChecked());
  }

  // --- the mail campaigns' in-memory list -------------------------------------------------------

  void CampagneTabel() {
    tabel_.AddField(kLocale, tDbFieldType::ftString);
    tabel_.AddField(kEvent, tDbFieldType::ftString);
    tabel_.AddField(kGroup, tDbFieldType::ftString);
    // From here on the list stays open; loading only empties and refills it.
    tabel_.Open();
  }

  // The two states in which a row is pending. Posting and cancelling do nothing outside them, so
  // their callers need not look at the state first.
  static bool InBewerking(TDataSet& t) { return t.State() == dsEdit || t.State() == dsInsert; }

  void CampagnesLaden() {
    // A row still being edited is dropped before the list is emptied under it.
    CampagneAnnuleren();
    // Without this a second load would add the stored rows to those already there.
    tabel_.EmptyTable();
    for (const rMailCampagne& r : MailCampagnesLezen(InstellingNrOphalenTekst(
             tInstellingNr::WShop_NewsLet_MailCampaigns, Omgeving().MultishopSuffix(), QString()))) {
      // The try stands inside the loop so that a failure costs one row. If Append itself fails, no
      // row is pending and the cancel in the handler does nothing.
      try {
        tabel_.Append();
        tabel_.FieldByName(kLocale).SetAsString(r.locale);
        tabel_.FieldByName(kEvent).SetAsString(r.event);
        tabel_.FieldByName(kGroup).SetAsString(r.group);
        tabel_.Post();
      } catch (...) {
        // A row the list refuses is left out; the others load.
        CampagneAnnuleren();
      }
    }
    // The cursor stands on the last added row; this shows the list from its start.
    tabel_.First();
  }

  void CampagnePosten() {
    if (!InBewerking(tabel_))
      return;
    try {
      tabel_.Post();
    } catch (...) {
      ApplicationException(std::current_exception());
      // After a refused post the row would still be pending. Dropping it brings the list back to
      // browsing, so the caller can walk the rows or add a new one.
      CampagneAnnuleren();
    }
  }

  void CampagneAnnuleren() {
    if (!InBewerking(tabel_))
      return;
    // A failure is reported and not passed on, because this also runs inside exception handlers
    // and while the window closes.
    try {
      tabel_.Cancel();
    } catch (...) {
      ApplicationException(std::current_exception());
    }
  }

  // Reads the rows by moving the list's own cursor, so a pending row has to be posted first, as
  // Opslaan does. Each call starts at the first row again, which makes calling it twice in one
  // accept possible.
  QList<rMailCampagne> Campagnes() {
    QList<rMailCampagne> rijen;
    for (tabel_.First(); !tabel_.Eof(); tabel_.Next())
      rijen.append({tabel_.FieldByName(kLocale).AsString(), tabel_.FieldByName(kEvent).AsString(),
                    tabel_.FieldByName(kGroup).AsString()});
    return rijen;
  }

  void CampagneNieuw() {
    // Keeps what the user typed in the previous row; a refused row is reported and dropped before
    // the new one starts.
    CampagnePosten();
    // The grid gets the first try. Only if it declines and no row is pending is one added to the
    // list directly; the second test prevents a double row when the list is already in insert.
    if (!view_->InsertRecord(/*append=*/true) && !InBewerking(tabel_)) {
      try {
        tabel_.Append();
      } catch (...) {
        ApplicationException(std::current_exception());
        return;
      }
    }
    view_->setFocus(Qt::OtherFocusReason);
  }

  void CampagneVerwijderen() {
    // A new row that was never posted is not in the list yet, so it is cancelled, not deleted;
    // otherwise the current row goes, if there is one. EAbort is caught apart because it ends an
    // action without a message, while other errors are shown.
    try {
      if (tabel_.State() == dsInsert)
        tabel_.Cancel();
      else if (!tabel_.IsEmpty())
        tabel_.Delete();
    } catch (const EAbort&) {
    } catch (...) {
      ApplicationException(std::current_exception());
    }
  }

  // Tells the user why the accept is refused, with the offending control in
  // focus, and ends the accept without writing anything.
  [[noreturn]] void Weigeren(const QString& reden, QWidget* waar) {
    ShowMessageDialog(Omgeving().Caption(), -1, QString(), QString(), kMsgWaarschuwing, -1, WoordSnelVertalen(reden));
    // The grid is handed over from a QPointer and can be null.
    if (waar)
      waar->setFocus(Qt::OtherFocusReason);
    // The throw is what makes noreturn true and what carries Opslaan past all its writing; it may
    // not become a return.
    throw EAbort();
  }

  // --- page "Template, vormgeving & inrichting" --------------------------------------------------

  void PaginaTemplate() {
    QVBoxLayout* kolom = NieuwePagina(903);
    // The button's position is the stored version, 0 or 1. Laden tests for 1 and DialoogTonen for
    // more than 0, so both mean the second button.
    engine_ = PaginaKeuzes(kolom, QStringLiteral("Template engine"),
                           {QStringLiteral("Tarvelle 8"), QStringLiteral("Tarvelle 10")},
                           QStringLiteral("WShop_Engine_TVLVersion"));

    auto* menus = new QVBoxLayout(Groep(kolom, QStringLiteral("Menu's")));
    // The order of the buttons is the stored number: 0 left, 1 right, 2 none, 3 both. ZijmenuKnop
    // has the same range, so a fifth button would need a change there too.
    TRadioGroup* zijmenu = PaginaKeuzes(
        menus, QStringLiteral("Zijmenu's"),
        {QStringLiteral("Links"), QStringLiteral("Rechts"), QStringLiteral("Geen"), QStringLiteral("Beide")},
        QStringLiteral("WShop_Menus_Sidemenu"));

    auto* aantallen = new QFormLayout(Groep(kolom, QStringLiteral("Aantal contentpagina's in...")));
    QLineEdit* kop = PaginaVeld(QStringLiteral("WShop_AlgemeenMenu_ExtraPagAantalKop"));
    QLineEdit* zij = PaginaVeld(QStringLiteral("WShop_AlgemeenMenu_ExtraPagAantalZij"));
    QLineEdit* voet = PaginaVeld(QStringLiteral("WShop_AlgemeenMenu_ExtraPagAantalVoet"));
    for (QLineEdit* veld : {kop, zij, voet})
      veld->setMaximumWidth(100);
    aantallen->addRow(QStringLiteral("Kopmenu:"), kop);
    aantallen->addRow(QStringLiteral("Zijmenu:"), zij);
    aantallen->addRow(QStringLiteral("Voetmenu:"), voet);

    auto* taal = new QVBoxLayout(Groep(kolom, QStringLiteral("Taalselectie")));
    QCheckBox* tekstueel =
        PaginaVinkje(taal, QStringLiteral("Textuele taalselectie"), QStringLiteral("WShop_TextualLanguageSelection"));

    // Whether this group is visible is decided by DialoogTonen each time, from the stored engine
    // version.
    landSelectie_ = Groep(kolom, QStringLiteral("Balk voor landselectie"), QStringLiteral("Group_LandSelectBar"));
    auto* landKolom = new QVBoxLayout(landSelectie_);
    QCheckBox* landBalk = PaginaVinkje(
        landKolom,
        QStringLiteral(
            "Toon de landselectie balk zodat klanten hun land kunnen selecteren voor de juist prijsweergave"),
        QStringLiteral("WShop_Templ_LandSelectBar"));

    auto* overzetten = new QHBoxLayout(Groep(kolom, QStringLiteral("Template instellingen overzetten")));
    QPushButton* exporteren = PaginaKnop(QStringLiteral("Exporteren"), QStringLiteral("Button_Template_Exporteren"));
    QPushButton* importeren = PaginaKnop(QStringLiteral("Importeren"), QStringLiteral("Button_Template_Importeren"));
    overzetten->addWidget(exporteren);
    overzetten->addWidget(importeren);
    overzetten->addStretch(1);
    QObject::connect(exporteren, &QPushButton::clicked, exporteren,
                     [] { TTemplateTVLInstellingenOverzetten_Dialoog(kTemplateOverzettenExporteren); });
    QObject::connect(importeren, &QPushButton::clicked, importeren,
                     [] { TTemplateTVLInstellingenOverzetten_Dialoog(kTemplateOverzettenImporteren); });

    QPushButton* teksten = PaginaKnop(QStringLiteral("Template teksten"), QStringLiteral("Button_TemplateTeksten"));
    kolom->addWidget(teksten, 0, Qt::AlignLeft);
    // Without the central module the button does nothing.
    QObject::connect(teksten, &QPushButton::clicked, teksten, [] {
      if (CentralModule)
        CentralModule->Action_Layout_StandaardtekstenExecute();
    });

    // The side menu has its own source so that ZijmenuKnop keeps the number within 0 to 3 both
    // ways. The engine carries no brPerShop, which agrees with DialoogTonen reading its version
    // with an empty shop name.
    Binden({
        {engine_, Nummer(tInstellingNr::WShop_Engine_TVLVersion, 0)},
        {zijmenu,
         EigenBron([](const QString& shop) { return QVariant(ZijmenuKnop(GetWShop_Menus_Sidemenu(shop))); },
                   [](const QVariant& knop, const QString& shop) {
                     SetWShop_Menus_Sidemenu(ZijmenuKnop(knop.toInt()), shop);
                   }),
         brPerShop},
        {kop, BR_ACCESSOR(WShop_AlgemeenMenu_ExtraPagAantalKop), brPerShop | brGetypt, 6},
        {zij, BR_ACCESSOR(WShop_AlgemeenMenu_ExtraPagAantalZij), brPerShop | brGetypt, 20},
        {voet, BR_ACCESSOR(WShop_AlgemeenMenu_ExtraPagAantalVoet), brPerShop | brGetypt, 4},
        {tekstueel, BR_ACCESSOR(WShop_TextualLanguageSelection), brPerShop},
        {landBalk, Nummer(tInstellingNr::WShop_Templ_LandSelectBar, false)},
    });
  }

  // The plain pointers here do not own their widgets: Qt's parents delete those. They are set
  // while the constructor builds the pages.
  QGroupBox* slaaf_ = nullptr;
  QGroupBox* master_ = nullptr;
  QPlainTextEdit* slaafnamen_ = nullptr;
  QPlainTextEdit* slaafnummers_ = nullptr;
  QGroupBox* homepagina_ = nullptr;
  QComboBox* module_ = nullptr;
  QCheckBox* regCheckout_ = nullptr;
  QCheckBox* regRegistratie_ = nullptr;
  QLineEdit* coupon_ = nullptr;
  QGroupBox* api_ = nullptr;
  QGroupBox* campagnes_ = nullptr;
  // Held by value, so it disappears with the page. The destructor's body runs before the members
  // go, just in time to untie the grid.
  TMemTable tabel_;
  QPointer<TcxGridDBTableView> view_;
  TRadioGroup* botCheck_ = nullptr;
  QGroupBox* reCaptcha_ = nullptr;
  QCheckBox* eigenKeys_ = nullptr;
  QWidget* eigenKeysGroep_ = nullptr;
  QGroupBox* hCaptcha_ = nullptr;
  TRadioGroup* engine_ = nullptr;
  QGroupBox* landSelectie_ = nullptr;
};

}  // namespace

// The class itself is local to this source, so this is how other code gets the page, known only as
// its base class. The caller owns the result; omgeving has to outlive it, because the page keeps
// asking it for the shop, the window and the loading state.
std::unique_ptr<TInstellingenPagina> MaakInstellingenWebwinkel(TInstellingenOmgeving& omgeving) {
  return std::make_unique<TInstellingenWebwinkel>(omgeving);
}

}  // namespace brevanto
