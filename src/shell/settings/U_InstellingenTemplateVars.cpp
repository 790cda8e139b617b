// The settings window's template-variables page: the CSS variables the
// shop's template declares, with the shop's own values. The page reads the
// template when it is shown; only then does accepting rewrite the shop's
// stored own values.
#include "shell/settings/U_InstellingenTemplateVars.h"

#include <QColor>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <functional>
#include <optional>

#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_System.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_MemTable.h"
#include "platform/text/U_TextEncoding.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_Iconen.h"
#include "platform/ui/U_Presenter.h"
#include "publication/U_ThemeMap.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "shell/settings/U_InstellingenPagina.h"

namespace brevanto {

// Parses a stylesheet text into variable rows, merges own values into them by name and shows the
// result in an editable grid on an in-memory table. DialoogTonen empties that table, PaginaTonen
// refills it through LijstLaden and reports a successful load to the window, and Opslaan turns the
// rows back into name/value pairs once that report was made. Clearing and importing change the
// in-memory rows, and a chosen colour the open cell editor; the page writes to the database in
// Opslaan alone. Export and import carry the same pairs through a text file.
QList<rTemplateVariabele> TemplateVariabelenLezen(const QString& css) {
  QString tekst = css;
  // Declarations and comments may share a line: each ends one.
  for (const char* einde : {";", "*/", "{", "}"})
    tekst.replace(QLatin1String(einde), QLatin1String(einde) + QLatin1Char('\n'));
  QList<rTemplateVariabele> variabelen;
  QString groep;
  // The views point into tekst, so that string must stay alive and unchanged while the loop runs.
  for (const QStringView ruw : QStringView(tekst).split(QLatin1Char('\n'))) {
    const QString regel = ruw.trimmed().toString();
    if (regel.startsWith(QLatin1String("/*"))) {
      QString kop = regel;
      kop.remove(QLatin1String("/**")).remove(QLatin1String("/*")).remove(QLatin1String("*/"));
      // The heading stays in force for the declarations below it until the next comment line;
      // declarations above the first comment get an empty group. Of a comment spread over several
      // lines just the first line's text counts.
      groep = kop.trimmed();
    } else if (regel.left(5).compare(QLatin1String("--br-"), Qt::CaseInsensitive) == 0) {
      // Splits at the first colon, so a value may hold colons itself: "--br-kop : a:b ;" gives the
      // name "--br-kop" and, after the end mark is taken off below, the value "a:b".
      const qsizetype dubbelepunt = regel.indexOf(QLatin1Char(':'));
      if (dubbelepunt < 0)
        continue;
      QString waarde = regel.mid(dubbelepunt + 1).trimmed();
      // The declaration's own end is not part of its value.
      if (waarde.endsWith(QLatin1Char(';')))
        waarde = waarde.chopped(1).trimmed();
      variabelen.append({groep, regel.left(dubbelepunt).trimmed(), waarde, QString()});
    }
  }
  return variabelen;
}

int EigenWaardenToepassen(QList<rTemplateVariabele>& variabelen, const TEigenWaarden& eigen) {
  // Names are matched exactly, case included, although the "--br-" prefix is recognised in any
  // case. When a name occurs twice in eigen, the first pair wins.
  QHash<QString, QString> perNaam;
  for (const auto& [naam, waarde] : eigen)
    if (!perNaam.contains(naam))
      perNaam.insert(naam, waarde);
  int gezet = 0;
  for (rTemplateVariabele& v : variabelen) {
    const auto it = perNaam.constFind(v.var);
    if (it == perNaam.constEnd())
      continue;
    v.eigen = it.value();
    // Counts rows, not names: a variable the template declares twice gets the value on both rows
    // and adds 2.
    ++gezet;
  }
  return gezet;
}

TEigenWaarden EigenWaardenVan(const QList<rTemplateVariabele>& variabelen) {
  TEigenWaarden waarden;
  QSet<QString> gezien;
  for (const rTemplateVariabele& v : variabelen) {
    // An empty row does not mark its name as seen, so a later filled row of the same name still
    // counts: a="", a="x", a="y" yields a="x".
    if (v.eigen.isEmpty() || gezien.contains(v.var))
      continue;
    gezien.insert(v.var);
    waarden.append({v.var, v.eigen});
  }
  return waarden;
}

QString KleurToevoegen(const QString& eigen, const QColor& kleur) {
  // Each channel is padded to two digits, without alpha: red 255, green 0, blue 10 gives
  // "#ff000a", and after "1px solid" the result is "1px solid #ff000a".
  const QString code = QString::asprintf("#%.2x%.2x%.2x", kleur.red(), kleur.green(), kleur.blue());
  return eigen.isEmpty() ? code : eigen + QLatin1Char(' ') + code;
}

QStringList CssVarsBestandRegels(const TEigenWaarden& waarden) {
  QStringList regels;
  for (const auto& [naam, waarde] : waarden)
    regels << naam + QLatin1Char('=') + waarde;
  return regels;
}

void CssVarsBestandSchrijven(const QString& bestand, const TEigenWaarden& waarden) {
  SaveTextAsUTF8(CssVarsBestandRegels(waarden), bestand, QStringConverter::Utf8, /*writeBOM=*/true);
}

TEigenWaarden CssVarsBestandLezen(const QByteArray& inhoud) {
  const QString tekst = DecodeText(inhoud, tNoBomRule::nbrUtf8ElseWindows1252).text;
  TEigenWaarden waarden;
  for (QStringView regel : QStringView(tekst).split(QLatin1Char('\n'))) {
    // Splitting at LF leaves the CR of a CR LF file at the end of the line, where it would become
    // part of the value. Files with plain LF read the same way.
    if (regel.endsWith(QLatin1Char('\r')))
      regel.chop(1);
    // Since the first "=" separates, a value may hold one: "--br-a=x=y" gives "--br-a" and "x=y".
    // Blanks around it are kept, and an empty line drops out here for want of a "=".
    const qsizetype is = regel.indexOf(QLatin1Char('='));
    if (is < 0)
      continue;
    // The parts are copied out of the views because tekst ends with this function.
    waarden.append({regel.left(is).toString(), regel.mid(is + 1).toString()});
  }
  return waarden;
}

TEigenWaarden TemplateVarsOphalen(TDbConnection& db, const QString& multishop) {
  const TDbResult r = db.Execute(
      QStringLiteral("SELECT var, ownvalue FROM templatevars WHERE multishop = ? ORDER BY var"), {TDbValue(multishop)});
  TEigenWaarden waarden;
  // A NULL own value becomes an empty one, which means that the template's value counts.
  for (const TDbRow& rij : r.rows)
    waarden.append({rij[0].ToText(), rij[1].IsNull() ? QString() : rij[1].ToText()});
  return waarden;
}

void TemplateVarsOpslaan(TDbConnection& db, const QString& multishop, const TEigenWaarden& waarden) {
  // The given list replaces everything, so an empty list removes all own values of the shop. If an
  // insert fails after this line, only a rollback of the caller's transaction brings the old rows
  // back.
  db.Execute(QStringLiteral("DELETE FROM templatevars WHERE multishop = ?"), {TDbValue(multishop)});
  QSet<QString> gezien;
  for (const auto& [naam, waarde] : waarden) {
    // The same choice as in EigenWaardenVan, made again because the list may come from any caller:
    // empty values are skipped and the first filled one of a name is stored.
    if (waarde.isEmpty() || gezien.contains(naam))
      continue;
    gezien.insert(naam);
    db.Execute(QStringLiteral("INSERT INTO templatevars (multishop, var, ownvalue) VALUES (?, ?, ?)"),
               {TDbValue(multishop), TDbValue(naam), TDbValue(waarde)});
  }
}

namespace {

const QString kGroup = QStringLiteral("group");
const QString kVar = QStringLiteral("var");
const QString kStdValue = QStringLiteral("stdvalue");
const QString kOwnValue = QStringLiteral("ownvalue");

// The own-value column: a text with a button at its end that appends a
// chosen colour.
class TEigenWaardeKolom : public QStyledItemDelegate {
 public:
  TEigenWaardeKolom(std::function<void(QLineEdit*)> kleur, QObject* parent)
      : QStyledItemDelegate(parent), kleur_(std::move(kleur)) {}
  // The base class makes the editor and keeps the work of loading and committing its text; this
  // adds the length limit and the colour button.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    auto* edit = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
    if (edit == nullptr)
      return nullptr;
    edit->setObjectName(QStringLiteral("Edit_EigenWaarde"));
    // Equal to the size of the own-value field in lijst_; keep the two in step.
    edit->setMaxLength(255);
    QAction* knop = edit->addAction(ThemaIcoon(QStringLiteral("color-picker")), QLineEdit::TrailingPosition);
    knop->setObjectName(QStringLiteral("Button_KleurToevoegen"));
    knop->setToolTip(WoordSnelVertalen(QStringLiteral("Voeg een kleur toe")));
    // The editor is the context object, so the connection ends when the editor is destroyed. The
    // handler is copied into the lambda, which therefore does not depend on the delegate.
    connect(knop, &QAction::triggered, edit, [kleur = kleur_, edit] { kleur(edit); });
    return edit;
  }

 private:
  std::function<void(QLineEdit*)> kleur_;
};

// Takes the object name first and the caption second, the reverse of PaginaKnop; both are strings,
// so a swap would compile.
QPushButton* Knop(const QString& naam, const QString& tekst, QWidget* parent) {
  QPushButton* knop = PaginaKnop(tekst, naam);
  knop->setParent(parent);
  return knop;
}

class TInstellingenTemplateVars : public TInstellingenPagina {
 public:
  explicit TInstellingenTemplateVars(TInstellingenOmgeving& omgeving) : TInstellingenPagina(omgeving) {
    // PaginaTonen tests for this same page code; change both together.
    QVBoxLayout* kolom = NieuwePagina(904);
    QWidget* pagina = kolom->parentWidget();

    Label_Geen =
        new QLabel(QStringLiteral("De template die u momenteel in gebruik heeft ondersteunt geen variabelen."), pagina);
    Label_Geen->setObjectName(QStringLiteral("Label_TemplateVars_Geen"));
    Label_Geen->setWordWrap(true);
    Label_Geen->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    kolom->addWidget(Label_Geen);

    Panel_Lijst = new QWidget(pagina);
    Panel_Lijst->setObjectName(QStringLiteral("Panel_TemplateVars"));
    auto* lijstKolom = new QVBoxLayout(Panel_Lijst);
    lijstKolom->setContentsMargins(0, 0, 0, 0);
    auto* knoppen = new QHBoxLayout;
    Button_Verwijderen = Knop(QStringLiteral("Button_TemplateVars_Verwijderen"),
                              QStringLiteral("Verwijder alle eigen waarden"), Panel_Lijst);
    Button_Exporteren =
        Knop(QStringLiteral("Button_TemplateVars_Exporteren"), QStringLiteral("Exporteren"), Panel_Lijst);
    Button_Importeren =
        Knop(QStringLiteral("Button_TemplateVars_Importeren"), QStringLiteral("Importeren"), Panel_Lijst);
    for (QPushButton* knop : {Button_Verwijderen, Button_Exporteren, Button_Importeren})
      knoppen->addWidget(knop);
    knoppen->addStretch(1);
    lijstKolom->addLayout(knoppen);

    // The field sizes return as the left() cuts in LijstLaden and EigenWaardenZetten; a new size
    // has to be changed there as well.
    lijst_.AddField(kGroup, ftString, 50);
    // As long as the stored names: a longer one would never match its
    // declaration again.
    lijst_.AddField(kVar, ftString, 255);
    lijst_.AddField(kStdValue, ftString, 255);
    lijst_.AddField(kOwnValue, ftString, 255);
    // Orders the list by name instead of by place in the stylesheet; saving and exporting walk it
    // in this order.
    lijst_.SetIndexFieldNames(kVar);

    View = new TcxGridDBTableView(QStringLiteral("View_TemplateVars"), Panel_Lijst);
    View->setMinimumHeight(360);
    View->Editing = true;
    // LijstLaden groups the list at each load, so editing must be possible in that state too.
    View->EditWhileGrouped = true;
    View->horizontalHeader()->setStretchLastSection(true);
    lijstKolom->addWidget(View, 1);
    // The grid is the delegate's parent and deletes it, as Qt's setItemDelegateForColumn takes no
    // ownership. It is assigned in KolommenInrichten, once the columns exist.
    eigenKolom_ = new TEigenWaardeKolom([this](QLineEdit* edit) { KleurKiezen(edit); }, View);
    kolom->addWidget(Panel_Lijst, 1);

    QObject::connect(Button_Verwijderen, &QPushButton::clicked, View, [this] { AllesVerwijderen(); });
    QObject::connect(Button_Exporteren, &QPushButton::clicked, View, [this] { Exporteren(); });
    QObject::connect(Button_Importeren, &QPushButton::clicked, View, [this] { Importeren(); });
    // Neither the notice nor the list shows until LijstLaden has found out which of the two
    // applies.
    Label_Geen->hide();
    Panel_Lijst->hide();
  }

  // The list of another show (or shop) is not the one of this show.
  void DialoogTonen() override {
    // The grid lets go of the table before the table closes. With the list closed, the three
    // button handlers do nothing.
    View->SetDataSet(nullptr);
    lijst_.Close();
    Label_Geen->hide();
    Panel_Lijst->hide();
  }

  void PaginaTonen(int code) override {
    if (code != 904)
      return;
    try {
      // Reported after a complete load only. When loading throws halfway, the report is not made,
      // so a partly filled list does not count as loaded for Opslaan.
      if (LijstLaden())
        Omgeving().TemplateVarsGeladen();
    } catch (...) {
      ApplicationException(std::current_exception());
    }
  }

  // Inside the window's transaction; only when the page read the template
  // at this show, so a template without variables, or a page never shown,
  // leaves the stored values alone.
  void Opslaan() override {
    TInstellingenPagina::Opslaan();
    if (!Omgeving().TemplateVarsZijnGeladen() || !DataMod_Ord_Verbonden())
      return;
    // The list holds just what the template declares now, so stored values of names it no longer
    // declares disappear here. A closed list passes an empty set, which removes all the shop's
    // values.
    TemplateVarsOpslaan(Db(), Omgeving().MultishopSuffix(),
                        lijst_.Active() ? EigenWaardenVan(Variabelen()) : TEigenWaarden());
  }

  void DialoogSluiten() override {
    // A row still being edited when the window closes is given up, not posted.
    if (lijst_.Active() && (lijst_.State() == dsEdit || lijst_.State() == dsInsert))
      lijst_.Cancel();
  }

 private:
  static bool DataMod_Ord_Verbonden() { return DataMod_Ord && DataMod_Ord->EDBDatabase.Connected(); }
  // Call this only after DataMod_Ord_Verbonden() returned true: it uses the data module without
  // testing the pointer.
  static TDbConnection& Db() { return DataMod_Ord->EDBDatabase.Connection(); }

  // Reads the template's variables and the shop's own values into the list;
  // false (and the notice) when the template has none.
  bool LijstLaden() {
    const QString shop = Omgeving().MultishopSuffix();
    const bool heeft = TemplateHeeftCSSVariabelen(shop);
    Label_Geen->setVisible(!heeft);
    Panel_Lijst->setVisible(heeft);
    if (!heeft)
      return false;
    TBusyCursor bezig;
    QList<rTemplateVariabele> variabelen =
        TemplateVariabelenLezen(LoadTextAutoDetect(TemplateVariablesCssBestand(shop, false)));
    // Without a connection the list still loads, with every own value empty.
    if (DataMod_Ord_Verbonden())
      EigenWaardenToepassen(variabelen, TemplateVarsOphalen(Db(), shop));
    // Detached while the table is refilled, so the grid does not have to follow each added row.
    View->SetDataSet(nullptr);
    lijst_.Close();
    lijst_.Open();
    for (const rTemplateVariabele& v : variabelen) {
      lijst_.Append();
      lijst_.FieldByName(kGroup).SetAsString(v.groep.left(50));
      lijst_.FieldByName(kVar).SetAsString(v.var.left(255));
      lijst_.FieldByName(kStdValue).SetAsString(v.standaard.left(255));
      lijst_.FieldByName(kOwnValue).SetAsString(v.eigen.left(255));
      lijst_.Post();
    }
    lijst_.First();
    View->SetDataSet(&lijst_);
    // Needs the table attached, because captions, read-only marks and the delegate are set on the
    // grid's columns.
    KolommenInrichten();
    View->GroupBy(kGroup);
    // Runs from the bottom up because expanding a group inserts rows below it. With closed groups
    // at rows 0, 1 and 2, opening row 0 with three children first would move the second group from
    // row 1 to row 4.
    for (int rij = View->model()->rowCount() - 1; rij >= 0; --rij)
      if (View->IsGroupRow(rij))
        View->SetExpanded(rij, true);
    // Puts the cursor on the own value of the first real variable, passing over group rows, which
    // have no value to edit.
    for (int rij = 0; rij < View->model()->rowCount(); ++rij)
      if (!View->IsGroupRow(rij)) {
        View->setCurrentIndex(View->model()->index(rij, View->ColumnOfField(kOwnValue)));
        break;
      }
    return true;
  }

  void KolommenInrichten() {
    lijst_.FieldByName(kGroup).SetDisplayLabel(WoordSnelVertalen(QStringLiteral("Groep")));
    const struct {
      const QString& veld;
      const char* kop;
    } koppen[] = {{kVar, "Variabele"}, {kStdValue, "Standaard waarde"}, {kOwnValue, "Eigen waarde"}};
    for (const auto& k : koppen)
      View->SetColumnCaption(k.veld, WoordSnelVertalen(QString::fromUtf8(k.kop)));
    View->SetColumnVisible(kGroup, false);
    for (const QString& veld : {kGroup, kVar, kStdValue})
      View->SetColumnReadOnly(veld, true);
    // The column's position is looked up at each load instead of assumed; a negative result means
    // that the grid has no such column.
    if (const int c = View->ColumnOfField(kOwnValue); c >= 0)
      View->setItemDelegateForColumn(c, eigenKolom_);
  }

  // The list's rows in its order.
  QList<rTemplateVariabele> Variabelen() {
    QList<rTemplateVariabele> variabelen;
    if (!lijst_.Active())
      return variabelen;
    lijst_.DisableControls();
    try {
      // Walks the table with its own cursor, which ends past the last row; the suspended controls
      // keep the grid from following along.
      lijst_.First();
      while (!lijst_.Eof()) {
        variabelen.append({lijst_.FieldByName(kGroup).AsString(), lijst_.FieldByName(kVar).AsString(),
                           lijst_.FieldByName(kStdValue).AsString(), lijst_.FieldByName(kOwnValue).AsString()});
        lijst_.Next();
      }
    } catch (...) {
      // Needed on the failing path as well, or the grid would stay cut off from its table after
      // the error.
      lijst_.EnableControls();
      throw;
    }
    lijst_.EnableControls();
    return variabelen;
  }

  // Sets the own values of every row for which the function gives one
  // (nullopt: the row keeps its value), with the grid's updates suspended.
  void EigenWaardenZetten(
      const std::function<std::optional<QString>(const QString& var, const QString& eigen)>& nieuw) {
    TBusyCursor bezig;
    View->setUpdatesEnabled(false);
    lijst_.DisableControls();
    try {
      lijst_.First();
      while (!lijst_.Eof()) {
        const QString eigen = lijst_.FieldByName(kOwnValue).AsString();
        const std::optional<QString> waarde = nieuw(lijst_.FieldByName(kVar).AsString(), eigen);
        // An empty string is a value and clears the row, whereas nullopt skips it. Rows that
        // already hold the value are not put into edit.
        if (waarde && *waarde != eigen) {
          lijst_.Edit();
          lijst_.FieldByName(kOwnValue).SetAsString(waarde->left(255));
          // The list is ordered by name, which this edit leaves alone, so the row keeps its place
          // and Next reaches the following one.
          lijst_.Post();
        }
        lijst_.Next();
      }
    } catch (...) {
      lijst_.EnableControls();
      View->setUpdatesEnabled(true);
      throw;
    }
    lijst_.EnableControls();
    View->setUpdatesEnabled(true);
  }

  void KleurKiezen(QLineEdit* edit) {
    if (edit == nullptr || Omgeving().Loading())
      return;
    const rColorDialogAnswer kleur =
        Presenter().ShowColorDialog({WoordSnelVertalen(QStringLiteral("Voeg een kleur toe")), QColor()});
    if (!kleur.accepted)
      return;
    // Changes the text of the open editor only. The row takes it when the editor commits, so
    // cancelling the edit drops the colour too.
    edit->setText(KleurToevoegen(edit->text(), kleur.color).left(255));
  }

  void AllesVerwijderen() {
    if (!lijst_.Active() || Omgeving().Loading())
      return;
    try {
      if (ShowMessageDialog(Omgeving().Caption(), 31109, QString(), QString(), kMsgJaNee) != kMrYes)
        return;
      // Rows without an own value answer nullopt and are left alone. The stored values stay until
      // Opslaan runs.
      EigenWaardenZetten([](const QString&, const QString& eigen) -> std::optional<QString> {
        return eigen.isEmpty() ? std::nullopt : std::optional<QString>(QString());
      });
    } catch (...) {
      ApplicationException(std::current_exception());
    }
  }

  void Exporteren() {
    if (!lijst_.Active() || Omgeving().Loading())
      return;
    try {
      TBRSaveDialog opslaan(QString(), QString(), ocdtBrtpldef_CSSvars,
                            WoordSnelVertalen(QStringLiteral("Template variabelen")), false);
      if (!opslaan.Execute() || opslaan.fFileName.isEmpty())
        return;
      // Exports the rows as they stand in the list, including changes not yet saved; variables
      // without an own value are left out.
      CssVarsBestandSchrijven(opslaan.fFileName, EigenWaardenVan(Variabelen()));
    } catch (...) {
      ApplicationException(std::current_exception());
    }
  }

  void Importeren() {
    if (!lijst_.Active() || Omgeving().Loading())
      return;
    try {
      TBROpenDialog open(QString(), ocdtBrtpldef_CSSvars, WoordSnelVertalen(QStringLiteral("Template variabelen")),
                         false);
      if (!open.Execute(false) || open.fFiles.isEmpty())
        return;
      QFile bestand(open.fFiles.first());
      // A file that does not exist ends the import silently; one that exists but cannot be opened
      // is reported through the exception below.
      if (!bestand.exists())
        return;
      if (!bestand.open(QIODevice::ReadOnly))
        throw EFileError(bestand.fileName(), bestand.errorString());
      QHash<QString, QString> perNaam;
      // Inserting replaces an earlier entry, so the last line of a name wins here, while
      // EigenWaardenToepassen takes the first.
      for (const auto& [naam, waarde] : CssVarsBestandLezen(bestand.readAll()))
        perNaam.insert(naam, waarde);
      // Variables the file does not mention keep their own value, and names the template does not
      // declare are ignored. A line "--br-a=" clears the own value of "--br-a".
      EigenWaardenZetten([&perNaam](const QString& var, const QString&) -> std::optional<QString> {
        const auto it = perNaam.constFind(var);
        return it == perNaam.constEnd() ? std::nullopt : std::optional<QString>(it.value());
      });
    } catch (...) {
      ApplicationException(std::current_exception());
    }
  }

  QLabel* Label_Geen = nullptr;
  QWidget* Panel_Lijst = nullptr;
  QPushButton* Button_Verwijderen = nullptr;
  QPushButton* Button_Exporteren = nullptr;
  QPushButton* Button_Importeren = nullptr;
  TcxGridDBTableView* View = nullptr;
  TEigenWaardeKolom* eigenKolom_ = nullptr;
  // Whether this table is active tells the button handlers and Opslaan that there is a list to
  // work on.
  TMemTable lijst_;
};

}  // namespace

std::unique_ptr<TInstellingenPagina> MaakInstellingenTemplateVars(TInstellingenOmgeving& omgeving) {
  return std::make_unique<TInstellingenTemplateVars>(omgeving);
}

}  // namespace brevanto
