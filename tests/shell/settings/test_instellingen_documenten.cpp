// The settings window's document pages: every control to its key and back,
// on both engines; copies kept as typed; choosing and editing templates,
// labels and mail texts; composed articles only while the articles page says
// so; the printers of a real print system; and the templates per shop and
// document kind in the program's grid.
#include "shell/settings/U_InstellingenDocumenten.h"

#include "shell/instellingen_documenten_helpers.h"
#include "support/U_TestCups.h"
#include "support/core/U_TestVerwijderen.h"

#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_brcxGrid.h"
#include "foundation/U_files.h"
#include "platform/ui/U_GridTableView.h"
#include "relations/D_MailTekst.h"
#include "relations/D_RTFViewer.h"
#include "relations/D_RichViewEditDialoog.h"
#include "relations/U_DataMod_Print.h"
#include "relations/U_MailTekstVenster.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>

#include <map>

using namespace brevanto;

namespace {

// Fixture for the document pages. The test parameter is the database engine, so a TEST_P body runs
// once for each engine named in the instantiations further down. The window (dlg), the scripted
// answers (scope) and the administration (admin) come from the base class and are shared by the
// helpers here.
class InstellingenDocumenten : public test::TInstellingenPaginas {
 protected:
  // A file below the administration folder; its "[admin_path]" form.
  QString Bestand(const QString& relatief) {
    // The body is the smallest RTF group, as these tests look at the path and not at the text. The
    // returned form holds the placeholder instead of the real folder, so expected values do not
    // depend on where the administration lives.
    test::WriteFile(admin.Folder() + QLatin1Char('/') + relatief, "{\\rtf1 }");
    return QStringLiteral("[admin_path]/") + relatief;
  }
  QPushButton* Knop(const QString& naam) { return Control<QPushButton>(naam); }
  // A choice made by the user in a list (the signal a click gives).
  static void Kiezen(QComboBox* lijst, int index) {
    // Qt sends activated() only for a choice made by the user, not for setCurrentIndex(). Code
    // that listens to activated() would miss a plain index change, so the signal is sent by hand,
    // after the index is in place.
    lijst->setCurrentIndex(index);
    emit lijst->activated(index);
  }
};

// One document kind. The prefix is the stem of both the control names and the settings keys; the
// two flags say which extra controls the kind has, so a wrong flag makes the test look for a
// control that is not there or skip one that is.
struct rDocument {
  const char* prefix;
  bool intra;
  bool samenstelling;
};

// The seven sales kinds have the composed-article controls, the three purchase kinds do not. Just
// the three invoice kinds have a second template for intra-community sales.
const rDocument kDocumenten[] = {
    {"Sales_Quotation", false, true},      {"Sales_Confirmation", false, true},   {"Sales_List", false, true},
    {"Sales_Deliverynote", false, true},   {"Sales_Invoice", true, true},         {"Sales_InvoiceCopy", true, true},
    {"Sales_InvoiceReminder", true, true}, {"Purchases_Quotation", false, false}, {"Purchases_Order", false, false},
    {"Purchases_List", false, false},
};

// One control followed both ways. On the way out zetten goes into the control and opgeslagen must
// be found under the key; on the way back terug is written under the key and getoond must appear
// in the control. The pairs differ where the forms differ: a check box takes "1" but stores
// "TRUE".
struct rRondje {
  QString control;
  QString sleutel;
  QString zetten;
  QString opgeslagen;
  QString terug;
  QString getoond;
};

// The table of round trips is built first and then walked in two halves: fill the controls, accept
// and read the store; then overwrite the store, show the window again and read the controls.
TEST_P(InstellingenDocumenten, EveryControlReachesItsKeyAndComesBack) {
  QList<rRondje> rondjes;
  for (const rDocument& d : kDocumenten) {
    const QString p = QString::fromLatin1(d.prefix);
    // The suffixes of the template fields. Sales_Invoice gets two, giving
    // Edit_Sales_Invoice_BasicFile and Edit_Sales_Invoice_BasicFileIntraCom; Sales_Quotation gets
    // the first alone.
    QStringList sjablonen{QStringLiteral("_BasicFile")};
    if (d.intra)
      sjablonen << QStringLiteral("_BasicFileIntraCom");
    for (const QString& s : sjablonen) {
      // The files exist: the getters give a stored template back only then.
      const QString eigen = Bestand(QStringLiteral("documents/nl/eigen") + p + s + ".rtf");
      // A second file with another name, so that the way back cannot pass on a value left over
      // from the way out.
      const QString ander = Bestand(QStringLiteral("documents/nl/ander") + p + s + ".rtf");
      rondjes << rRondje{"Edit_" + p + s, p + s, eigen, eigen, ander, ander};
    }
    // Three copies go out and two come back, both different from the default of one, so a control
    // that merely shows its default fails.
    rondjes << rRondje{"Edit_" + p + "_NumberOfPrints", p + "_NumberOfPrints", "3", "3", "2", "2"};
    if (d.samenstelling) {
      // The two group boxes are checkable and behave as check boxes: "0" is stored as FALSE and
      // TRUE comes back as "1". The prefixes "* " and "- " end in a space on purpose: it must
      // reach the store untrimmed, since it separates the prefix from what follows it.
      rondjes << rRondje{"Group_" + p + "_ArtCompositionAddMotherArt",
                         p + "_ArtCompositionAddMotherArt",
                         "0",
                         "FALSE",
                         "TRUE",
                         "1"}
              << rRondje{"Edit_" + p + "_ArtCompositionMotherArtPrefixes",
                         p + "_ArtCompositionMotherArtPrefixes",
                         "* ",
                         "* ",
                         "#",
                         "#"}
              << rRondje{"Group_" + p + "_ArtCompositionAddChildArt",
                         p + "_ArtCompositionAddChildArt",
                         "0",
                         "FALSE",
                         "TRUE",
                         "1"}
              << rRondje{"Edit_" + p + "_ArtCompositionChildArtPrefixes",
                         p + "_ArtCompositionChildArtPrefixes",
                         "- ",
                         "- ",
                         "+",
                         "+"};
    }
  }
  // Shorthand for the controls whose names do not follow from a document prefix. It appends to
  // rondjes in the order of the struct's fields. The values are read as UTF-8, the names as
  // Latin-1.
  const auto vast = [&](const char* control, const char* sleutel, const char* zetten, const char* opgeslagen,
                        const char* terug, const char* getoond) {
    rondjes << rRondje{QString::fromLatin1(control),  QString::fromLatin1(sleutel), QString::fromUtf8(zetten),
                       QString::fromUtf8(opgeslagen), QString::fromUtf8(terug),     QString::fromUtf8(getoond)};
  };
  // A radio group is stored as the index of the chosen item, so the text in the store and the text
  // read from the control are the same number.
  vast("Radio_Common_SalesList_SortArticles", "Common_SalesList_SortArticles", "4", "4", "1", "1");
  vast("CheckBox_Sales_List_IncludeWithoutDel", "Sales_List_IncludeWithoutDel", "1", "TRUE", "FALSE", "0");
  for (const char* soort :
       {"Sales_List_GroupedPicklist", "Sales_List_ArticleGroupedPicklist", "Sales_List_ExtratextGroupedPicklist"}) {
    const QString s = QString::fromLatin1(soort);
    // Unlike the main templates, these files are not created by this test, and the stored path is
    // still expected back. The value written back has backslashes, and the field must show them
    // unchanged rather than turn them into forward slashes.
    rondjes << rRondje{"Edit_" + s + "File",
                       s + "File",
                       "[admin_path]/documents/nl/mijn.rtf",
                       "[admin_path]/documents/nl/mijn.rtf",
                       "[admin_path]\\documents\\nl\\ander.rtf",
                       "[admin_path]\\documents\\nl\\ander.rtf"}
            << rRondje{"Edit_" + s + "Prints", s + "Prints", "4", "4", "2", "2"};
  }
  // The same check for the label file: forward slashes are saved as typed, and a stored path with
  // backslashes is shown as it stands.
  vast("Edit_Sales_List_OrderpickingLabelFile", "Sales_List_OrderpickingLabelFile",
       "[admin_path]/documents/labels/orderpicking/eigen.lbl", "[admin_path]/documents/labels/orderpicking/eigen.lbl",
       "[admin_path]\\documents\\labels\\orderpicking\\ander.lbl",
       "[admin_path]\\documents\\labels\\orderpicking\\ander.lbl");
  // The way back uses index 0, the first item, which differs from the default index 1 of this
  // group.
  vast("Radio_Sales_List_OrderpickingLabelPer", "Sales_List_OrderpickingLabelPer", "2", "2", "0", "0");
  vast("Radio_Sales_List_OrderpickingStdSelect", "Sales_List_OrderpickingStdSelect", "3", "3", "1", "1");
  for (const char* soort :
       {"GroupedPicklist", "IndivPicklists", "Labels", "ArticleGroupedPicklist", "ExtratextGroupedPicklist"}) {
    // Here the control name is exactly "CheckBox_" followed by the key, so one string serves for
    // both.
    const QString k = QStringLiteral("Sales_List_OrderpickingStdSelectsForPrinting_") + QString::fromLatin1(soort);
    rondjes << rRondje{"CheckBox_" + k, k, "1", "TRUE", "FALSE", "0"};
  }
  vast("CheckBox_Sales_Deliverynote_IncludeWithoutDel", "Sales_Deliverynote_IncludeWithoutDel", "1", "TRUE", "FALSE",
       "0");
  // The way back is an empty value: an emptied key must clear the field and not leave the earlier
  // path in it.
  vast("Edit_Sales_Invoice_MailingFile", "Sales_Invoice_MailingFile", "[admin_path]/texts/factuur.rvf",
       "[admin_path]/texts/factuur.rvf", "", "");
  vast("Edit_Sales_Invoice_BCCMailaddress", "Sales_Invoice_BCCMailaddress", "boek@winkel.test", "boek@winkel.test", "",
       "");
  vast("CheckBox_Sales_Common_AutomaticInvoicePaied", "Sales_Common_AutomaticInvoicePaied", "1", "TRUE", "FALSE", "0");
  vast("CheckBox_Sales_Common_AutomaticInProcesOffOnParcelLabelPrint",
       "Sales_Common_AutomaticInProcesOffOnParcelLabelPrint", "1", "TRUE", "FALSE", "0");

  // The controls are filled together before a single accept. If two controls shared a key by
  // mistake, the later one would overwrite the earlier one and the reading below would show it.
  Tonen();
  for (const rRondje& r : rondjes) {
    QWidget* c = Control<QWidget>(r.control);
    // A missing control stops the test here with its failure, before ZetControl is given a null
    // pointer.
    ASSERT_NE(c, nullptr);
    test::ZetControl(c, r.zetten);
  }
  Accepteren();
  for (const rRondje& r : rondjes)
    EXPECT_EQ(Opgeslagen(r.sleutel).value_or("<none>"), r.opgeslagen) << r.sleutel.toStdString();

  // Each value written back differs from the one just saved, so the second half depends on the
  // window reading the store again.
  for (const rRondje& r : rondjes)
    Zetten(r.sleutel, r.terug);
  // Shown again after the store was changed, since the controls take their values when the window
  // is shown.
  Tonen();
  for (const rRondje& r : rondjes)
    EXPECT_EQ(test::LeesControl(Control<QWidget>(r.control)), r.getoond) << r.control.toStdString();
}

// Nothing is stored by this test before the window is shown, so what the controls hold are the
// defaults. Some are compared with the getters, others with fixed values.
TEST_P(InstellingenDocumenten, AFreshAdministrationShowsTheDefaults) {
  Tonen();
  EXPECT_EQ(Control<QLineEdit>("Edit_Sales_Quotation_BasicFile")->text(), GetSales_Quotation_BasicFile());
  // The comparison with the getter would also pass if getter and field were wrong in the same way;
  // the fixed file name rules that out.
  EXPECT_TRUE(Control<QLineEdit>("Edit_Sales_Quotation_BasicFile")->text().endsWith(QLatin1String("offerte.rtf")));
  EXPECT_EQ(Control<QLineEdit>("Edit_Purchases_List_BasicFile")->text(), GetPurchases_List_BasicFile());
  EXPECT_EQ(Control<QLineEdit>("Edit_Sales_Invoice_NumberOfPrints")->text(), QStringLiteral("1"));
  EXPECT_EQ(Control<QLineEdit>("Edit_Sales_List_GroupedPicklistPrints")->text(), QStringLiteral("1"));
  EXPECT_EQ(Control<QLineEdit>("Edit_Sales_List_GroupedPicklistFile")->text(),
            QStringLiteral("[admin_path]\\documents\\nl\\picklistgrouped.rtf"));
  EXPECT_EQ(Control<QLineEdit>("Edit_Sales_List_OrderpickingLabelFile")->text(),
            QStringLiteral("[admin_path]\\documents\\labels\\orderpicking\\orderpicking.lbl"));
  // With nothing stored the second item is chosen, not the first, so an unset radio group must not
  // simply start at index 0.
  EXPECT_EQ(Control<TRadioGroup>("Radio_Sales_List_OrderpickingLabelPer")->ItemIndex(), 1);
  EXPECT_TRUE(Control<QGroupBox>("Group_Sales_Invoice_ArtCompositionAddMotherArt")->isChecked());
  EXPECT_TRUE(Control<QGroupBox>("Group_Sales_Invoice_ArtCompositionAddChildArt")->isChecked());
  EXPECT_EQ(Control<QComboBox>("Combo_Sales_Invoice_Printer")->currentIndex(), 0) << "the default printer";
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << "loading asks nothing";
}

// Two ways of saving a number of copies. The main documents store the text of the field and
// interpret it on reading; the grouped picklists turn it into a number before storing. The table
// shows both for text that is no whole number and for spaces.
TEST_P(InstellingenDocumenten, CopiesOfTheMainDocumentsAreKeptAsTypedThoseOfTheGroupedPicklistsAsNumbers) {
  struct rGeval {
    const char* control;
    const char* sleutel;
    const char* getypt;
    const char* opgeslagen;
    // What the same field shows after the window has been closed and shown again.
    const char* daarna;
  };
  // Traced for a main document: " 4 " is stored with its spaces and read back as 4, while "2,5" is
  // stored as typed and read back as 1, as are "abc" and an empty field. For a grouped picklist
  // "abc" and "2.5" are already stored as 1, and " 7" as 7.
  const rGeval gevallen[] = {
      {"Edit_Sales_Invoice_NumberOfPrints", "Sales_Invoice_NumberOfPrints", "abc", "abc", "1"},
      {"Edit_Sales_Quotation_NumberOfPrints", "Sales_Quotation_NumberOfPrints", "", "", "1"},
      {"Edit_Purchases_List_NumberOfPrints", "Purchases_List_NumberOfPrints", " 4 ", " 4 ", "4"},
      {"Edit_Sales_InvoiceReminder_NumberOfPrints", "Sales_InvoiceReminder_NumberOfPrints", "2,5", "2,5", "1"},
      {"Edit_Sales_List_GroupedPicklistPrints", "Sales_List_GroupedPicklistPrints", "abc", "1", "1"},
      {"Edit_Sales_List_ArticleGroupedPicklistPrints", "Sales_List_ArticleGroupedPicklistPrints", "2.5", "1", "1"},
      {"Edit_Sales_List_ExtratextGroupedPicklistPrints", "Sales_List_ExtratextGroupedPicklistPrints", " 7", "7", "7"},
  };
  Tonen();
  for (const rGeval& g : gevallen)
    Control<QLineEdit>(g.control)->setText(QString::fromUtf8(g.getypt));
  // The accept goes through although several fields hold no valid number: such text is no reason
  // to refuse the window.
  Accepteren();
  for (const rGeval& g : gevallen)
    EXPECT_EQ(Opgeslagen(g.sleutel).value_or("<none>"), QString::fromUtf8(g.opgeslagen)) << g.sleutel;
  // The fields now show what was made of the stored text, which for "abc" is no longer what was
  // typed.
  Tonen();
  for (const rGeval& g : gevallen)
    EXPECT_EQ(Control<QLineEdit>(g.control)->text(), QString::fromUtf8(g.daarna)) << g.control;
  // The readers of the copies see the same numbers.
  EXPECT_EQ(GetSales_Invoice_NumberOfPrints(), 1);
  // The store still holds " 4 " with its spaces, as nothing was accepted after the second show;
  // the getter itself takes them off.
  EXPECT_EQ(GetPurchases_List_NumberOfPrints(), 4);
}

// The answers are queued before each click, because the click runs the file dialog to its end
// before it returns. The questions asked are recorded by the scope and examined afterwards.
TEST_P(InstellingenDocumenten, SelectOpensTheOpenWindowOfItsKindInTheDocumentsFolder) {
  Tonen();
  // The folder in which the dialogs must open. The answers below are built from it, so the chosen
  // files lie inside the administration.
  const QString map = GeefAdminDocumentenMap(true);
  auto* sjabloon = Control<QLineEdit>("Edit_Sales_Confirmation_BasicFile");
  const QString was = sjabloon->text();
  scope->CancelFileDialog();
  Knop("Button_Sales_Confirmation_BasicFile_Selecteren")->click();
  EXPECT_EQ(sjabloon->text(), was) << "cancelled: unchanged";

  scope->AnswerFileDialog({map + QStringLiteral("/bevestiging.rtf")});
  Knop("Button_Sales_Confirmation_BasicFile_Selecteren")->click();
  // A path below the administration folder is written with the placeholder in front: the folder
  // itself is replaced by [admin_path] and the rest, documents/nl/bevestiging.rtf, is kept.
  EXPECT_EQ(sjabloon->text(), QStringLiteral("[admin_path]/documents/nl/bevestiging.rtf"));

  scope->AnswerFileDialog({map + QStringLiteral("/labels/picken.lbl")});
  Knop("Button_Sales_List_OrderpickingLabelFile_Selecteren")->click();
  // The label was picked in a subfolder of the documents folder, and that part of the path is kept
  // as well.
  EXPECT_EQ(Control<QLineEdit>("Edit_Sales_List_OrderpickingLabelFile")->text(),
            QStringLiteral("[admin_path]/documents/nl/labels/picken.lbl"));

  // A file from outside the administration keeps its full path.
  scope->AnswerFileDialog({QStringLiteral("/srv/sjablonen/gegroepeerd.rtf")});
  Knop("Button_Sales_List_GroupedPicklistFile_Selecteren")->click();
  EXPECT_EQ(Control<QLineEdit>("Edit_Sales_List_GroupedPicklistFile")->text(),
            QStringLiteral("/srv/sjablonen/gegroepeerd.rtf"));

  const QList<rFileDialogRequest>& vragen = scope->FileDialogs();
  // Four questions, as the cancelled one counts too: 0 and 1 are the confirmation template, 2 the
  // label and 3 the grouped picklist. The indexes used below rest on this order, so the size must
  // be asserted first.
  ASSERT_EQ(vragen.size(), 4);
  for (const rFileDialogRequest& v : vragen) {
    EXPECT_EQ(v.kind, tFileDialogKind::fdkOpen);
    // Both paths are cleaned first, so that a doubled or trailing slash does not make equal
    // folders differ.
    EXPECT_EQ(QDir::cleanPath(v.folder), QDir::cleanPath(map));
    EXPECT_FALSE(v.multiSelect);
  }
  // The filters follow the kind of file: a document template asks for *.rtf, the order-picking
  // label for *.lbl.
  EXPECT_TRUE(vragen[0].nameFilters.join(' ').contains(QLatin1String("*.rtf")))
      << vragen[0].nameFilters.join(' ').toStdString();
  EXPECT_TRUE(vragen[2].nameFilters.join(' ').contains(QLatin1String("*.lbl")))
      << vragen[2].nameFilters.join(' ').toStdString();
  Accepteren();
  // The choice reaches the store with the accept, still in its placeholder form and not as a full
  // path.
  EXPECT_EQ(Opgeslagen("Sales_Confirmation_BasicFile"), QStringLiteral("[admin_path]/documents/nl/bevestiging.rtf"));
}

// First a path without a file, which must give message 5002 and no window, then an existing file
// under a differently written path, which must open for editing.
TEST_P(InstellingenDocumenten, EditOpensTheTemplateInTheEditorOrSaysItIsNotThere) {
  Tonen();
  auto* sjabloon = Control<QLineEdit>("Edit_Sales_Invoice_BasicFile");
  sjabloon->setText(QStringLiteral("[admin_path]\\documents\\nl\\weg.rtf"));
  // Queued first, because the message waits for an answer during the click.
  scope->AnswerButton(100);
  Knop("Button_Sales_Invoice_BasicFile_Bewerken")->click();
  ASSERT_TRUE(scope->Shown(5002));
  EXPECT_TRUE(scope->Forms().isEmpty());

  // Stored with other letter case and the older separators, the file is found.
  Bestand(QStringLiteral("documents/nl/factuur.rtf"));
  // The file on disk is documents/nl/factuur.rtf in lower case. On a file system that tells letter
  // case apart, this path leads there only if the lookup ignores case and accepts backslashes.
  sjabloon->setText(QStringLiteral("[admin_path]\\Documents\\NL\\Factuur.RTF"));
  QString geopend;
  // velden starts as true and bewerkbaar as false, the opposite of what is expected, so the checks
  // at the end fail if the callback never ran.
  bool velden = true;
  bool bewerkbaar = false;
  // The callback runs while the editor is open. What is needed is copied into local variables,
  // since the window must not be touched after the click has returned.
  scope->AnswerForm(QDialog::Rejected, [&](QDialog& d) {
    auto& viewer = static_cast<TRTFViewerDialoog&>(d);
    geopend = viewer.Bestand();
    bewerkbaar = !viewer.IsAlleenLezen();
    QStringList menus;
    for (QAction* a : viewer.Ribbon()->MenuBar()->actions())
      menus << a->text();
    // The mail fields are recognised by their menu: a viewer opened for a template must not have a
    // "&Velden" entry in its menu bar.
    velden = menus.contains(QStringLiteral("&Velden"));
  });
  Knop("Button_Sales_Invoice_BasicFile_Bewerken")->click();
  EXPECT_EQ(scope->Forms(), QStringList{QStringLiteral("RTFViewerDialoog")});
  // Canonical paths are compared, because the editor may have been given another spelling of the
  // same file, for instance through a symbolic link.
  EXPECT_EQ(QFileInfo(geopend).canonicalFilePath(),
            QFileInfo(admin.Folder() + QStringLiteral("/documents/nl/factuur.rtf")).canonicalFilePath());
  EXPECT_TRUE(bewerkbaar) << "a template is edited in the RTF viewer";
  EXPECT_FALSE(velden) << "a template has no mail fields";
  // The numbers add up over the whole test, so a single 5002 shows that the second click reported
  // nothing.
  EXPECT_EQ(scope->MessageNumbers(), QStringList{QStringLiteral("5002")});
}

// The same pair of buttons leads elsewhere for these two fields: editing the label opens the label
// designer, and the mail text has its own chooser and its own window instead of the file dialog
// and the RTF viewer.
TEST_P(InstellingenDocumenten, TheLabelAndTheMailTextGoToTheirOwnWindows) {
  Tonen();
  // The shipped order-picking layout, as a new administration receives it,
  // opens in the label designer.
  const QString layout = admin.Folder() + QStringLiteral("/documents/labels/orderpicking/orderpicking.lbl");
  // QFile::copy neither creates folders nor overwrites a file. The folder is made and an earlier
  // copy removed first; otherwise the copy fails and the assertion below stops the test.
  QDir().mkpath(QFileInfo(layout).path());
  QFile::remove(layout);
  ASSERT_TRUE(
      QFile::copy(test::SourcePath(QStringLiteral("share/documents/labels/orderpicking/orderpicking.lbl")), layout));
  QString ontwerper;
  // Name and title are joined with a space into one string, taken while the form is open: the
  // start tells which window it is, the end which file it was given.
  scope->AnswerForm(QDialog::Rejected,
                    [&](QDialog& form) { ontwerper = form.objectName() + ' ' + form.windowTitle(); });
  Knop("Button_Sales_List_OrderpickingLabelFile_Bewerken")->click();
  EXPECT_TRUE(ontwerper.startsWith(QStringLiteral("LabelOntwerpDialoog "))) << ontwerper.toStdString();
  EXPECT_TRUE(ontwerper.endsWith(QStringLiteral("orderpicking.lbl"))) << ontwerper.toStdString();
  auto* mail = Control<QLineEdit>("Edit_Sales_Invoice_MailingFile");
  mail->setText(QStringLiteral("[admin_path]/texts/factuur.rvf"));
  // The chooser of stored mail texts, cancelled: nothing chosen, unchanged.
  scope->AnswerForm(QDialog::Rejected);
  // A cancelled chooser must leave the path in the field as it was, even though that path was only
  // typed and not yet accepted.
  Knop("Button_Sales_Invoice_MailingFile_Selecteren")->click();
  EXPECT_EQ(mail->text(), QStringLiteral("[admin_path]/texts/factuur.rvf")) << "nothing chosen: unchanged";
  // A text chosen in it.
  QFile(GeefMapEmailtemplates() + QStringLiteral("/herinnering.txt")).open(QIODevice::WriteOnly);
  // The second answer works the chooser as a user would: find the text in the list, select it and
  // press the button. The list must hold the name before its first match is taken, hence the
  // assertion before the index.
  scope->AnswerForm(QDialog::Accepted, [](QDialog& form) {
    auto& kiezer = dynamic_cast<TMailVersturenOpenenOpslaanDialoog&>(form);
    ASSERT_EQ(kiezer.DialogType, mvooSelecteren);
    ASSERT_FALSE(kiezer.Lijst()->findItems(QStringLiteral("herinnering.txt"), Qt::MatchExactly).isEmpty());
    kiezer.Lijst()->setCurrentItem(kiezer.Lijst()->findItems(QStringLiteral("herinnering.txt"), Qt::MatchExactly)[0]);
    kiezer.OpenenOpslaanKnop()->click();
  });
  Knop("Button_Sales_Invoice_MailingFile_Selecteren")->click();
  // A text from the chooser is kept as a bare file name, without folder or placeholder, unlike a
  // template chosen with the file dialog.
  EXPECT_EQ(mail->text(), QStringLiteral("herinnering.txt"));
  // Opening it shows the text in the mail window.
  scope->AnswerForm(QDialog::Rejected, [](QDialog& form) {
    // The file was created empty, so the subject cannot come from its contents: herinnering.txt
    // becomes the subject "herinnering", the name without its extension.
    EXPECT_EQ(dynamic_cast<IMailTekstVenster&>(form).Onderwerp(), QStringLiteral("herinnering"));
  });
  Knop("Button_Sales_Invoice_MailingFile_Bewerken")->click();
  EXPECT_TRUE(scope->FileDialogs().isEmpty());
  // The order follows the clicks, and the chooser appears twice because the cancelled round counts
  // too.
  EXPECT_EQ(scope->Forms(),
            (QStringList{QStringLiteral("LabelOntwerpDialoog"), QStringLiteral("MailVersturenOpenenOpslaanDialoog"),
                         QStringLiteral("MailVersturenOpenenOpslaanDialoog"), QStringLiteral("MailVersturenDialoog")}));
}

// Showing and saving are separate here: the tick on the articles page decides whether the group
// can be seen, but not whether its values are stored.
TEST_P(InstellingenDocumenten, ComposedArticlesShowOnlyWhileTheArticlesPageSaysSoAndAreSavedAllTheSame) {
  Tonen();
  // The box of the articles page; made here where that page is not built.
  auto* box = dlg->findChild<QCheckBox*>(QStringLiteral("CheckBox_EOrders_CompPartialDelivery"));
  if (box == nullptr) {
    // The new box gets a page of the window as its parent. That makes it findable by name from the
    // window and lets the window delete it.
    box = new QCheckBox(dlg->Paginas().front()->Paginas().first());
    box->setObjectName(QStringLiteral("CheckBox_EOrders_CompPartialDelivery"));
  }
  box->setChecked(false);
  // Choosing a node shows its page, and that is the moment the group looks at the box. The tick
  // must therefore be set before this call.
  dlg->NodeKiezen(525);
  auto* groep = Control<QGroupBox>("Group_Sales_Invoice_ArtComposition");
  // isHidden() looks at the widget's own state. isVisible() would also be false when a parent is
  // not shown, and so would prove nothing about the group.
  EXPECT_TRUE(groep->isHidden());
  // Hidden, it still saves what it holds.
  Control<QGroupBox>("Group_Sales_Invoice_ArtCompositionAddChildArt")->setChecked(false);
  Control<QLineEdit>("Edit_Sales_Invoice_ArtCompositionMotherArtPrefixes")->setText(QStringLiteral(">"));

  // The box changes while page 525 is already open, and the group must stay as it was: nothing
  // listens to the tick itself.
  box->setChecked(true);
  box->setVisible(true);
  EXPECT_TRUE(groep->isHidden()) << "evaluated when a page is shown";
  // Going to another page and back makes both pages evaluate the box again, first the quotation's
  // group and then the invoice's.
  dlg->NodeKiezen(521);
  EXPECT_FALSE(Control<QGroupBox>("Group_Sales_Quotation_ArtComposition")->isHidden());
  dlg->NodeKiezen(525);
  EXPECT_FALSE(groep->isHidden());
  // The purchase documents and the parcel label have none.
  EXPECT_EQ(dlg->findChild<QGroupBox*>(QStringLiteral("Group_Purchases_Order_ArtComposition")), nullptr);

  // Applied without closing the window. The values set while the group was hidden have outlived
  // its coming back and are what gets stored.
  ASSERT_TRUE(dlg->InstellingenToepassen());
  EXPECT_EQ(Opgeslagen("Sales_Invoice_ArtCompositionAddChildArt"), QStringLiteral("FALSE"));
  EXPECT_EQ(Opgeslagen("Sales_Invoice_ArtCompositionMotherArtPrefixes"), QStringLiteral(">"));
}

// Three printer names that the test stores itself. Two are left alone and must survive the accept;
// the third is replaced by the empty entry.
TEST_P(InstellingenDocumenten, AStoredPrinterThatIsGoneIsKeptAndTheEmptyChoiceIsTheDefaultPrinter) {
  Zetten("Sales_Invoice_Printer", "Verdwenen");
  Zetten("Sales_List_GroupedPicklistPrinter", "Ook weg");
  Zetten("Common_Purchase_Order_Printer", "Kantoor");
  Tonen();
  // A list that offered just the installed printers would fall back to another entry here, and the
  // next accept would then silently overwrite the user's setting.
  EXPECT_EQ(Control<QComboBox>("Combo_Sales_Invoice_Printer")->currentText(), QStringLiteral("Verdwenen"));
  EXPECT_EQ(Control<QComboBox>("Combo_Sales_List_GroupedPicklistPrinter")->currentText(), QStringLiteral("Ook weg"));
  auto* inkoop = Control<QComboBox>("Combo_Common_Purchase_Order_Printer");
  // The entry with the empty text stands for the default printer; it is looked up by its text, not
  // by a fixed index.
  inkoop->setCurrentIndex(inkoop->findText(QString()));
  Accepteren();
  EXPECT_EQ(Opgeslagen("Sales_Invoice_Printer"), QStringLiteral("Verdwenen"));
  EXPECT_EQ(Opgeslagen("Sales_List_GroupedPicklistPrinter"), QStringLiteral("Ook weg"));
  // An empty value must really be stored. A key without a value would not compare equal, because
  // an empty optional differs from an optional holding an empty string.
  EXPECT_EQ(Opgeslagen("Common_Purchase_Order_Printer"), QString());
  // The next show offers the installed printers again, not last time's items.
  Zetten("Sales_Invoice_Printer", "");
  Tonen();
  // -1 means not found: the name added to the list for the earlier stored value must not stay
  // behind once the setting no longer mentions it.
  EXPECT_EQ(Control<QComboBox>("Combo_Sales_Invoice_Printer")->findText(QStringLiteral("Verdwenen")), -1);
}

// In a QDialog a push button is auto-default unless told otherwise, and Enter then presses it. On
// these pages Enter in a text field would open a file dialog or an editor, so both properties must
// be off.
TEST_P(InstellingenDocumenten, NoButtonOfThesePagesIsPressedByEnter) {
  Tonen();
  int knoppen = 0;
  // The codes form the object names of the pages, as in Pagina_525. A new page with buttons has to
  // be added to this list to be covered.
  for (int code : {500, 510, 520, 400, 410, 521, 522, 523, 524, 525, 526, 527, 528, 529, 421, 423, 422}) {
    QWidget* pagina = dlg->findChild<QWidget*>(QStringLiteral("Pagina_%1").arg(code));
    ASSERT_NE(pagina, nullptr) << code;
    // findChildren searches the whole tree below the page, so buttons inside group boxes are
    // included.
    for (QPushButton* knop : pagina->findChildren<QPushButton*>()) {
      ++knoppen;
      EXPECT_FALSE(knop->autoDefault()) << knop->objectName().toStdString();
      EXPECT_FALSE(knop->isDefault()) << knop->objectName().toStdString();
    }
  }
  // Without this lower bound the loops would also pass if no button at all were found.
  EXPECT_GT(knoppen, 40);
}

// --- the print system ---------------------------------------------------------------------------

// The names of the window's printer lists.
const char* const kPrinterLijsten[] = {
    "Combo_Common_Purchase_Quotation_Printer",
    "Combo_Common_Purchase_Order_Printer",
    "Combo_Common_Purchase_List_Printer",
    "Combo_Sales_Quotation_Printer",
    "Combo_Sales_Confirmation_Printer",
    "Combo_Sales_List_Printer",
    "Combo_Sales_List_GroupedPicklistPrinter",
    "Combo_Sales_List_ArticleGroupedPicklistPrinter",
    "Combo_Sales_List_ExtratextGroupedPicklistPrinter",
    "Combo_Sales_Deliverynote_Printer",
    "Combo_Sales_Invoice_Printer",
    "Combo_Sales_InvoiceCopy_Printer",
    "Combo_Sales_InvoiceReminder_Printer",
    "Combo_Sales_SalesParcel_Printer",
};

// This test does not use the fixture: it builds its own scope, administration and window, in that
// order, because it needs to run inside a print system with two known queues.
TEST(InstellingenPrinters, TheListsOfferTheQueuesOfThePrintSystem) {
  // The rest of the body runs only where the call returns true; elsewhere the test ends here
  // without a failure.
  if (!test::InEigenPrintSysteem({QStringLiteral("TestPrinter"), QStringLiteral("Magazijn_Label")}, 120000))
    return;
  const QStringList printers = GetPrinterList();
  EXPECT_TRUE(printers.contains(QStringLiteral("TestPrinter"))) << printers.join(',').toStdString();
  EXPECT_TRUE(printers.contains(QStringLiteral("Magazijn_Label"))) << printers.join(',').toStdString();

  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
  ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), "4"));
  ASSERT_TRUE(admin.OpenenOp(deSQLite));
  {
    // The window lives in a block of its own, so it is gone before the stored printer is read at
    // the end.
    TInstellingenDialoog dlg;
    dlg.show();
    // Lets Qt handle the events that showing the window has queued, before the lists are examined.
    QApplication::processEvents();
    EXPECT_EQ(dlg.Printers(), printers);
    for (const char* naam : kPrinterLijsten) {
      auto* lijst = dlg.findChild<QComboBox*>(QString::fromLatin1(naam));
      ASSERT_NE(lijst, nullptr) << naam;
      // Both queues were already found in the printer list; here one of them is looked up in each
      // of the fourteen lists. The empty entry for the default printer must come first, at index
      // 0.
      EXPECT_GE(lijst->findText(QStringLiteral("TestPrinter")), 0) << naam;
      EXPECT_EQ(lijst->itemText(0), QString()) << naam;
    }
    auto* factuur = dlg.findChild<QComboBox*>(QStringLiteral("Combo_Sales_Invoice_Printer"));
    factuur->setCurrentIndex(factuur->findText(QStringLiteral("TestPrinter")));
    ASSERT_TRUE(dlg.InstellingenToepassen());
    // Rejecting after the settings were applied must not undo them: the getter below still has to
    // give TestPrinter.
    dlg.reject();
  }
  EXPECT_EQ(GetSales_Invoice_Printer(), QStringLiteral("TestPrinter"));
  LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), QString());
}

// --- the templates per shop and document kind -------------------------------------------------

class InstellingenMultishops : public InstellingenDocumenten {
 protected:
  // Adds two shops to the administration that the base class has opened.
  void SetUp() override {
    InstellingenDocumenten::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function. Without this check the
    // inserts would go on with an administration that may not be open.
    if (HasFatalFailure())
      return;
    // Shops in the order of their number, not of their internal number.
    Db().Execute(QStringLiteral("INSERT INTO Catduplicates (Nummer, Naam) VALUES (2, 'Winkel Zuid')"));
    // Shop 1 is inserted after shop 2, so the order of insertion and the order of the numbers are
    // opposite and a list sorted the wrong way is noticed.
    Db().Execute(QStringLiteral("INSERT INTO Catduplicates (Nummer, Naam) VALUES (1, 'Winkel Noord')"));
    zuid = Intnr(2);
    noord = Intnr(1);
  }
  // Looks up the internal number the database gave a shop. The multishopdocs rows refer to shops
  // by this value and not by the visible number, so tests must not use 1 or 2 as the shop.
  int Intnr(int nummer) {
    return static_cast<int>(
        Db().Execute(QStringLiteral("SELECT Intnr FROM Catduplicates WHERE Nummer = ?"), {TDbValue(nummer)})
            .Scalar()
            .ToInt64());
  }
  void Paginatonen() {
    // The window must be shown before a node can be chosen; 528 is the page with the templates per
    // shop.
    Tonen();
    dlg->NodeKiezen(528);
  }
  QComboBox* Shops() { return Control<QComboBox>("Combo_Multishops_Shop"); }
  QComboBox* Soorten() { return Control<QComboBox>("Combo_Multishops_Type"); }
  // The data module's own table, the one the page edits. That is why its State() tells whether a
  // row is being inserted, edited or just browsed.
  TMBTable& Tabel() { return *Dm().multishopdocs_Table; }
  // The rows stored: shop, type, file.
  QStringList Rijen() {
    // Read with a separate query and not through the table, so a row that is still being inserted
    // or edited does not show up with its new values. A row reads as shop/type/file, in a fixed
    // order.
    QStringList rijen;
    for (const auto& r :
         Db().Execute(QStringLiteral("SELECT shop, type, bestand FROM multishopdocs ORDER BY shop, type")).rows)
      rijen << QStringLiteral("%1/%2/%3").arg(r[0].ToInt64()).arg(r[1].ToInt64()).arg(r[2].ToText());
    return rijen;
  }
  // A new row through the page: Nieuw, the shop, the kind, and a file chosen.
  void NieuweRij(int shop, int type, const QString& bestand) {
    // Leaves the row unposted on purpose: the caller decides whether it is posted, refused or
    // dropped. The answer for the file dialog is queued before the click, and the file ends up as
    // [admin_path]/documents/nl/ followed by the given name.
    Knop("Button_Multishops_Nieuw")->click();
    ASSERT_EQ(Tabel().State(), dsInsert);
    // Chosen by key and not by position, through Kiezen, so that the page also gets the signal of
    // a user's choice.
    Kiezen(Shops(), Shops()->findData(shop));
    Kiezen(Soorten(), Soorten()->findData(type));
    scope->AnswerFileDialog({GeefAdminDocumentenMap(true) + QLatin1Char('/') + bestand});
    Knop("Button_Multishops_Selecteren")->click();
  }

  int zuid = 0, noord = 0;
};

// One row is stored before the page is shown, so that the lists, the editors below the grid and
// the grid itself can be checked against the same record.
TEST_P(InstellingenMultishops, ThePageListsTheTenKindsAndTheShops) {
  Db().Execute(QStringLiteral("INSERT INTO multishopdocs (shop, type, bestand) VALUES (?, 8, 'intra.rtf')"),
               {TDbValue(zuid)});
  Paginatonen();
  ASSERT_EQ(Soorten()->count(), 10);
  for (int i = 0; i < 10; ++i) {
    // The kinds carry the keys 1 to 10 in that order, so the entry at index 7 has key 8, the
    // intra-community invoice used by the row above.
    EXPECT_EQ(Soorten()->itemData(i).toInt(), i + 1);
    EXPECT_EQ(Soorten()->itemText(i), DocumentsoortCaption(i + 1));
  }
  ASSERT_EQ(Shops()->count(), 2);
  EXPECT_EQ(Shops()->itemText(0), QStringLiteral("Winkel Noord"));
  // Winkel Noord comes first although it was inserted last: the list follows the shop number,
  // while the data behind the entry is the internal number.
  EXPECT_EQ(Shops()->itemData(0).toInt(), noord);
  EXPECT_EQ(Shops()->itemText(1), QStringLiteral("Winkel Zuid"));
  EXPECT_EQ(Shops()->itemData(1).toInt(), zuid);

  // The current row in the editors and in the grid, by name.
  EXPECT_EQ(Shops()->currentText(), QStringLiteral("Winkel Zuid"));
  EXPECT_EQ(Soorten()->currentText(), QStringLiteral("Factuur(Intracommunautair)"));
  EXPECT_EQ(Control<QLineEdit>("Edit_Multishops_Bestand")->text(), QStringLiteral("intra.rtf"));
  auto* view = Control<TcxGridDBTableView>("Grid_MultishopdocsDBTableView1");
  ASSERT_EQ(view->model()->rowCount(), 1);
  const int shopKolom = view->ColumnOfField(QStringLiteral("shop"));
  const int soortKolom = view->ColumnOfField(QStringLiteral("type"));
  // The grid holds bare keys; the column's delegate turns them into names. A delegate of another
  // type gives null here, and the assertions below stop the test before it is used.
  auto* shopWeergave = dynamic_cast<TSleutelKolom*>(view->itemDelegateForColumn(shopKolom));
  auto* soortWeergave = dynamic_cast<TSleutelKolom*>(view->itemDelegateForColumn(soortKolom));
  ASSERT_NE(shopWeergave, nullptr);
  ASSERT_NE(soortWeergave, nullptr);
  // The edit role gives the key itself, in this case the shop's internal number, and Tekst() looks
  // up the name that belongs to it.
  EXPECT_EQ(shopWeergave->Tekst(view->model()->index(0, shopKolom).data(Qt::EditRole)), QStringLiteral("Winkel Zuid"));
  EXPECT_EQ(soortWeergave->Tekst(view->model()->index(0, soortKolom).data(Qt::EditRole)),
            QStringLiteral("Factuur(Intracommunautair)"));
  EXPECT_EQ(shopWeergave->Tekst(QVariant(4711)), QStringLiteral("4711")) << "a shop that is gone shows its number";
  // Of the table's fields just shop, type and bestand may be visible. The names are compared
  // without regard to letter case, so their spelling in the database does not matter.
  for (const QString& veld : view->ColumnFields())
    EXPECT_EQ(view->ColumnVisible(veld), veld.compare("shop", Qt::CaseInsensitive) == 0 ||
                                             veld.compare("type", Qt::CaseInsensitive) == 0 ||
                                             veld.compare("bestand", Qt::CaseInsensitive) == 0)
        << veld.toStdString();
}

// The shops added by SetUp are removed before the page loads its list. The kinds do not come from
// the database, so there are still ten.
TEST_P(InstellingenMultishops, AnAdministrationWithoutShopsShowsAnEmptyShopList) {
  Db().Execute(QStringLiteral("DELETE FROM Catduplicates"));
  Paginatonen();
  EXPECT_EQ(Shops()->count(), 0);
  EXPECT_EQ(Soorten()->count(), 10);
  EXPECT_FALSE(Knop("Button_Multishops_Selecteren")->isEnabled()) << "no rows and nothing being edited";
}

// The page has no button of its own for saving a row: going to another node is what posts it.
TEST_P(InstellingenMultishops, ANewRowIsPostedWhenThePageIsLeft) {
  Paginatonen();
  EXPECT_FALSE(Knop("Button_Multishops_Selecteren")->isEnabled());
  NieuweRij(noord, 5, QStringLiteral("noord.rtf"));
  EXPECT_TRUE(Knop("Button_Multishops_Selecteren")->isEnabled());
  EXPECT_TRUE(Rijen().isEmpty()) << "still being inserted";
  // Choosing another page must take the table from insert back to browse, and the row can then be
  // read from the database.
  dlg->NodeKiezen(521);
  EXPECT_EQ(Tabel().State(), dsBrowse);
  EXPECT_EQ(Rijen(), QStringList{QStringLiteral("%1/5/[admin_path]/documents/nl/noord.rtf").arg(noord)});
  // Posted rows stay when the window is then cancelled.
  dlg->reject();
  QApplication::processEvents();
  // The rows are written straight into their table and not held back for the accept, as the
  // settings are, so cancelling the window does not take them back.
  EXPECT_EQ(Rijen().size(), 1);
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

// A shop and a kind may occur together once. A second row for the pair is refused with message
// 30753 and dropped, and that refusal must not hold up the rest of the window.
TEST_P(InstellingenMultishops, ASecondRowForTheSameShopAndKindIsCancelledAndAcceptStoresTheRest) {
  Db().Execute(QStringLiteral("INSERT INTO multishopdocs (shop, type, bestand) VALUES (?, 5, 'oud.rtf')"),
               {TDbValue(noord)});
  Paginatonen();
  NieuweRij(noord, 5, QStringLiteral("nieuw.rtf"));
  // Two ordinary settings are changed along with the duplicate row, to see whether its refusal
  // drags them down.
  Control<QCheckBox>("CheckBox_Sales_List_IncludeWithoutDel")->setChecked(true);
  Control<QLineEdit>("Edit_Sales_Invoice_NumberOfPrints")->setText(QStringLiteral("2"));
  scope->AnswerButton(100);  // the table's report of the duplicate
  // The accept reports success although the row was refused.
  ASSERT_TRUE(dlg->InstellingenToepassen());
  EXPECT_EQ(scope->MessageNumbers(), QStringList{QStringLiteral("30753")});
  EXPECT_EQ(Tabel().State(), dsBrowse);
  // The refused insert must not leave a transaction open, or later writes would land in it and
  // stay uncommitted.
  EXPECT_FALSE(Db().InTransaction());
  // The first row keeps its own file: the duplicate neither replaces it nor changes it.
  EXPECT_EQ(Rijen(), QStringList{QStringLiteral("%1/5/oud.rtf").arg(noord)});
  // The settings of the same accept were committed all the same.
  EXPECT_EQ(Opgeslagen("Sales_List_IncludeWithoutDel"), QStringLiteral("TRUE"));
  EXPECT_EQ(Opgeslagen("Sales_Invoice_NumberOfPrints"), QStringLiteral("2"));

  // Leaving the page does the same outside the accept.
  NieuweRij(noord, 5, QStringLiteral("nogmaals.rtf"));
  scope->AnswerButton(100);
  dlg->NodeKiezen(524);
  // The list of numbers holds the message of the accept as well as that of leaving the page, hence
  // twice the same.
  EXPECT_EQ(scope->MessageNumbers(), QStringList({QStringLiteral("30753"), QStringLiteral("30753")}));
  EXPECT_EQ(Tabel().State(), dsBrowse);
  EXPECT_EQ(Rijen(), QStringList{QStringLiteral("%1/5/oud.rtf").arg(noord)});
  // And the window goes on: a row for another kind is taken.
  dlg->NodeKiezen(528);
  // The same shop with kind 9 is a different pair, so it is accepted and stands next to the row
  // for kind 5.
  NieuweRij(noord, 9, QStringLiteral("kopie.rtf"));
  Accepteren();
  EXPECT_EQ(Rijen(), QStringList({QStringLiteral("%1/5/oud.rtf").arg(noord),
                                  QStringLiteral("%1/9/[admin_path]/documents/nl/kopie.rtf").arg(noord)}));
}

// An edit that was never posted must vanish with the window, and the table and the database must
// be left ready for use.
TEST_P(InstellingenMultishops, ClosingTheWindowCancelsAPendingEdit) {
  Db().Execute(QStringLiteral("INSERT INTO multishopdocs (shop, type, bestand) VALUES (?, 1, 'offerte.rtf')"),
               {TDbValue(zuid)});
  Paginatonen();
  EXPECT_TRUE(Knop("Button_Multishops_Selecteren")->isEnabled());
  scope->AnswerFileDialog({GeefAdminDocumentenMap(true) + QStringLiteral("/ander.rtf")});
  Knop("Button_Multishops_Selecteren")->click();
  // Choosing a file in an existing row puts the table in edit by itself; no separate step is
  // needed first.
  EXPECT_EQ(Tabel().State(), dsEdit);
  // A second field is changed in the same edit, so the check below covers both: neither the file
  // nor the kind may have been saved.
  Kiezen(Soorten(), Soorten()->findData(2));
  dlg->reject();
  QApplication::processEvents();
  EXPECT_EQ(Rijen(), QStringList{QStringLiteral("%1/1/offerte.rtf").arg(zuid)});
  EXPECT_NE(Tabel().State(), dsEdit);
  EXPECT_TRUE(Dm().Catduplicates_Table->Active()) << "the data module's tables are open again";
  EXPECT_FALSE(Db().InTransaction()) << "no row is held for another workstation";
}

// Deleting a stored row asks for confirmation and is tried with both answers. A row that is still
// being inserted has nothing stored, so deleting it just cancels the insert.
TEST_P(InstellingenMultishops, DeleteAsksFirstAndANewRowIsDroppedAtOnce) {
  Db().Execute(QStringLiteral("INSERT INTO multishopdocs (shop, type, bestand) VALUES (?, 3, 'pick.rtf')"),
               {TDbValue(zuid)});
  Paginatonen();
  test::VerwijderVraagBeantwoorden(*scope, false);
  Knop("Button_Multishops_Verwijderen")->click();
  EXPECT_EQ(Rijen().size(), 1);
  test::VerwijderVraagBeantwoorden(*scope, true);
  Knop("Button_Multishops_Verwijderen")->click();
  EXPECT_TRUE(Rijen().isEmpty());
  // With the last row gone there is nothing to choose a file for, so the button goes off; a new
  // row turns it on again.
  EXPECT_FALSE(Knop("Button_Multishops_Selecteren")->isEnabled());

  Knop("Button_Multishops_Nieuw")->click();
  EXPECT_TRUE(Knop("Button_Multishops_Selecteren")->isEnabled());
  Knop("Button_Multishops_Verwijderen")->click();
  EXPECT_EQ(Tabel().State(), dsBrowse);
  EXPECT_FALSE(Knop("Button_Multishops_Selecteren")->isEnabled());
  // Two questions, the refused one and the confirmed one; the third click on delete added none.
  EXPECT_EQ(scope->Forms().count(QStringLiteral("VerwijderUitDB_OrdDialoog")), 2) << "no question for a new row";
}

// Drives the column's delegate directly, in the order a view would: create the editor, load it
// from the cell, change it and write it back.
TEST_P(InstellingenMultishops, TheGridCellsEditTheKeysThroughTheirLists) {
  Db().Execute(QStringLiteral("INSERT INTO multishopdocs (shop, type, bestand) VALUES (?, 1, 'offerte.rtf')"),
               {TDbValue(zuid)});
  Paginatonen();
  auto* view = Control<TcxGridDBTableView>("Grid_MultishopdocsDBTableView1");
  const int soortKolom = view->ColumnOfField(QStringLiteral("type"));
  const QModelIndex cel = view->model()->index(0, soortKolom);
  QAbstractItemDelegate* weergave = view->itemDelegateForColumn(soortKolom);
  QStyleOptionViewItem optie;
  // The viewport is the editor's parent, but the test deletes the editor itself at the end of the
  // body. That is allowed, as a Qt child removes itself from its parent when it is deleted.
  std::unique_ptr<QWidget> editor(weergave->createEditor(view->viewport(), optie, cel));
  auto* keuze = qobject_cast<QComboBox*>(editor.get());
  ASSERT_NE(keuze, nullptr);
  // Without this step the list would not yet stand on the kind of the row. The stored key 1 must
  // select the entry with its caption.
  weergave->setEditorData(keuze, cel);
  EXPECT_EQ(keuze->currentText(), DocumentsoortCaption(1));
  keuze->setCurrentIndex(keuze->findData(7));
  // Writes the key 7 and not the caption into the cell, and the table goes into edit because of
  // it.
  weergave->setModelData(keuze, view->model(), cel);
  EXPECT_EQ(Tabel().State(), dsEdit);
  EXPECT_EQ(Soorten()->currentText(), DocumentsoortCaption(7)) << "the editors below follow";
  dlg->NodeKiezen(500);
  // Leaving the page has posted the edit: the kind went from 1 to 7, and the shop and file are
  // untouched.
  EXPECT_EQ(Rijen(), QStringList{QStringLiteral("%1/7/offerte.rtf").arg(zuid)});
}

INSTANTIATE_TEST_SUITE_P(Engines, InstellingenDocumenten, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
// The derived fixture needs its own instantiation; without one its tests would not run, as gtest
// does not take over that of the base class.
INSTANTIATE_TEST_SUITE_P(Engines, InstellingenMultishops, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// --- the full road -----------------------------------------------------------------------------

class InstellingenDocumentenVenster : public test::TInstellingenPaginas {};

// The whole way through the program's own command, instead of a window built by the fixture.
TEST_P(InstellingenDocumentenVenster, TheSettingsCommandsWindowStoresWhatIsAccepted) {
  // The fixture's window is removed first, so that the window opened by the command is the one
  // being tested.
  dlg.reset();
  bool gezien = false;
  // Runs while the command is showing the window. gezien is set after the field was found, so it
  // proves both that the window came up and that it holds the page's controls.
  scope->AnswerForm(QDialog::Accepted, [&](QDialog& d) {
    auto* aantal = d.findChild<QLineEdit*>(QStringLiteral("Edit_Sales_Invoice_NumberOfPrints"));
    ASSERT_NE(aantal, nullptr);
    gezien = true;
    aantal->setText(QStringLiteral("5"));
    d.findChild<QPushButton*>(QStringLiteral("Button_Accepteren"))->click();
  });
  InstellingenDialoogTonen();
  EXPECT_TRUE(gezien);
  EXPECT_EQ(Opgeslagen("Sales_Invoice_NumberOfPrints"), QStringLiteral("5"));
  // The window is kept in a global pointer; it is deleted here, while the fixture's administration
  // still exists.
  delete InstellingenDialoog;
}

// SQLite alone: this suite follows the command and the window, and the storing on both engines is
// covered by the suites above.
INSTANTIATE_TEST_SUITE_P(Engines, InstellingenDocumentenVenster, ::testing::Values(deSQLite), test::EngineName);

// --- the captions of the document kinds ----------------------------------------------------------

TEST(Documentsoorten, EachWordIsTranslatedOnItsOwn) {
  // "Kopie factuur" and "Factuur herinnering" are entries of their own and are not put together
  // from "Factuur". Only the addition between brackets is a separate word.
  const std::map<QString, QString> woorden{
      {"Prijsofferte", "Quotation"},
      {"Orderbevestiging", "Order confirmation"},
      {"Picklijst", "Picking list"},
      {"Afleveringsbon", "Delivery note"},
      {"Factuur", "Invoice"},
      {"Kopie factuur", "Invoice copy"},
      {"Factuur herinnering", "Reminder"},
      {"Intracommunautair", "Intra-community"},
  };
  QStringList gevraagd;
  // Notes each word it is asked for and puts a "?" before one it does not know, so an unexpected
  // request shows up in the caption as well as in the list.
  const auto vertaal = [&](const QString& woord) {
    gevraagd << woord;
    const auto it = woorden.find(woord);
    return it == woorden.end() ? QStringLiteral("?") + woord : it->second;
  };
  // Kinds 8, 9 and 10 are 5, 6 and 7 with the addition behind them. The last three cases lie just
  // outside 1 to 10, and one is negative; they must give an empty caption.
  const struct {
    int type;
    const char* nl;
    const char* en;
  } gevallen[] = {
      {1, "Prijsofferte", "Quotation"},
      {2, "Orderbevestiging", "Order confirmation"},
      {3, "Picklijst", "Picking list"},
      {4, "Afleveringsbon", "Delivery note"},
      {5, "Factuur", "Invoice"},
      {6, "Kopie factuur", "Invoice copy"},
      {7, "Factuur herinnering", "Reminder"},
      {8, "Factuur(Intracommunautair)", "Invoice(Intra-community)"},
      {9, "Kopie factuur(Intracommunautair)", "Invoice copy(Intra-community)"},
      {10, "Factuur herinnering(Intracommunautair)", "Reminder(Intra-community)"},
      {0, "", ""},
      {11, "", ""},
      {-1, "", ""},
  };
  for (const auto& g : gevallen) {
    // A translator that returns its word unchanged gives the Dutch caption.
    EXPECT_EQ(DocumentsoortCaption(g.type, [](const QString& w) { return w; }), QString::fromUtf8(g.nl)) << g.type;
    // For kind 8 the translator is asked for "Factuur" and "Intracommunautair" separately; the
    // brackets are added around the second result, which gives "Invoice(Intra-community)".
    EXPECT_EQ(DocumentsoortCaption(g.type, vertaal), QString::fromUtf8(g.en)) << g.type;
  }
  // Never the composed caption as one word.
  for (const QString& woord : gevraagd)
    EXPECT_FALSE(woord.contains(QLatin1Char('('))) << woord.toStdString();
  // The list used for choosing a kind: ten rows with the keys 1 to 10. No translator is passed,
  // and in this test the texts come out in Dutch.
  const QList<rLookupRij> soorten = Documentsoorten();
  ASSERT_EQ(soorten.size(), 10);
  EXPECT_EQ(soorten.first().sleutel, 1);
  EXPECT_EQ(soorten.last().sleutel, 10);
  EXPECT_EQ(soorten.last().tekst, QStringLiteral("Factuur herinnering(Intracommunautair)"));
}

// --- opening a template, without the window -------------------------------------------------------

class Sjabloon : public test::TInstellingenPaginas {};

// Calls OpenSjabloon directly, with three names that lead to no file: an empty one, a path where
// nothing exists and the path of a folder. The folder does exist, so a check for existence alone
// would let it through.
TEST_P(Sjabloon, AnEmptyOrMissingNameIsReportedAndAnExistingFileOpensInTheEditor) {
  for (const QString& naam : {QString(), QStringLiteral("[admin_path]\\documents\\nl\\nergens.rtf"),
                              admin.Folder() + QStringLiteral("/documents")}) {
    scope->AnswerButton(100);
    OpenSjabloon(naam);
  }
  // One 5002 for each of the three names, and nothing else.
  EXPECT_EQ(scope->MessageNumbers(), QStringList(3, QStringLiteral("5002")));
  EXPECT_TRUE(scope->Forms().isEmpty());
  // WriteFile puts a real template in place, so the last call must open the editor without a
  // fourth message.
  test::WriteFile(admin.Folder() + QStringLiteral("/documents/nl/offerte.rtf"), "{\\rtf1 Offerte}");
  scope->AnswerForm(QDialog::Rejected);
  OpenSjabloon(QStringLiteral("[admin_path]/documents/nl/offerte.rtf"));
  EXPECT_EQ(scope->Forms(), QStringList{QStringLiteral("RTFViewerDialoog")});
}

INSTANTIATE_TEST_SUITE_P(Engines, Sjabloon, ::testing::Values(deSQLite), test::EngineName);

}  // namespace

namespace {

// A fixture of its own name, with the shops and helpers of InstellingenMultishops but none of its
// tests.
class InstellingenMultishopsAccept : public InstellingenMultishops {};

// An accept must be stored as a whole or not at all. A row in edit already has work open on the
// database, and this test makes one write fail to see that the others do not stay behind.
TEST_P(InstellingenMultishopsAccept, ARowInEditDoesNotSplitTheAcceptIntoSeparateWrites) {
  Db().Execute(QStringLiteral("INSERT INTO multishopdocs (shop, type, bestand) VALUES (?, 1, 'offerte.rtf')"),
               {TDbValue(zuid)});
  // Stored beforehand so that the settings table has a row for this key: the other writer needs an
  // existing row to update and hold.
  Zetten("Sales_Invoice_Printer", "Kantoor");
  Paginatonen();
  // The row in edit: on a server its lock is held until the row is posted.
  scope->AnswerFileDialog({GeefAdminDocumentenMap(true) + QStringLiteral("/ander.rtf")});
  Knop("Button_Multishops_Selecteren")->click();
  ASSERT_EQ(Tabel().State(), dsEdit);
  // The setting that would give a split away: it has no stored value yet, so finding one
  // afterwards means part of the accept was saved.
  Control<QCheckBox>("CheckBox_CM_UseExtraDocs")->setChecked(true);
  auto* printer = Control<QComboBox>("Combo_Sales_Invoice_Printer");
  // The printer has to change, from Kantoor to the empty entry, so that the accept must write the
  // very row that is held below.
  printer->setCurrentIndex(printer->findText(QString()));
  {
    // Another workstation holds the printer's row: that write fails.
    test::TOtherWriter ander(
        Db().Params(), QStringLiteral("UPDATE settings SET value = 'Magazijn' WHERE \"key\" = 'Sales_Invoice_Printer'"),
        /*commit=*/false);
    // Makes sure the other connection really has its uncommitted update in place; without it the
    // accept could succeed and the test would prove nothing.
    ASSERT_TRUE(ander.Holds());
    scope->AnswerButton(100);
    // The write to the held row fails, the message is answered with the button queued above, and
    // the accept reports failure.
    EXPECT_FALSE(dlg->InstellingenToepassen());
    // The other writer was told not to commit, so its value Magazijn must not remain and Kantoor
    // is expected below.
    EXPECT_TRUE(ander.Release());
  }
  // Nothing of that accept was stored.
  EXPECT_FALSE(Opgeslagen("CM_UseExtraDocs").has_value());
  EXPECT_EQ(Opgeslagen("Sales_Invoice_Printer"), QStringLiteral("Kantoor"));
  // The row in edit belongs to the same accept, so its new file ander.rtf must not be stored
  // either.
  EXPECT_EQ(Rijen(), QStringList{QStringLiteral("%1/1/offerte.rtf").arg(zuid)});
}

// Run on both engines because they lock differently: SQLite lets one connection at a time write to
// the whole database, while PostgreSQL locks the single row.
INSTANTIATE_TEST_SUITE_P(Engines, InstellingenMultishopsAccept, ::testing::Values(deSQLite, dePostgreSQL),
                         test::EngineName);

}  // namespace
