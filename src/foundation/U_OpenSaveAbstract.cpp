/*
 * Shows the open, save and folder windows through the presenter and turns their answers into plain
 * results. Each dialog class expands its start folder when it is constructed; its Execute then
 * builds a request, hands it to Ask and stores the chosen paths in public fields. The filter text
 * comes from one table indexed by dialog kind and is rewritten by QtNameFilters into the form Qt
 * reads. MatchesNameFilter goes the other way and tests a file name against such a Qt filter.
 */
#include "foundation/U_OpenSaveAbstract.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "foundation/U_files.h"
#include "platform/ui/U_Presenter.h"

namespace brevanto {
namespace {

// Indexed by tOpenSaveDialogType, so the entries must stand in the order of that enum. Each entry
// alternates captions and patterns, separated by "|".
const char* const kFilters[] = {
    "All (*.*)|*.*",
    "Richtext file (*.rtf)|*.rtf|All files (*.*)|*.*",
    "brtpldef (*.brtpldef)|*.brtpldef",
    "brtpldef_menus (*.brtpldef_menus)|*.brtpldef_menus",
    "brtpldef_homepage (*.brtpldef_homepage)|*.brtpldef_homepage",
    "brtpldef_cssvars (*.brtpldef_cssvars)|*.brtpldef_cssvars",
    "*.lbl|*.lbl",
    "Brevanto Tarvelle Template (*.tvt)|*.tvt",
    "Brevanto Classic Template (*.brt)|*.brt",
    "brartexdef (*.brartexdef)|*.brartexdef",
    "MP3 (*.mp3)|*.mp3",
    "Shockwave Flash (*.swf)|*.swf",
    "Windows Media Video (*.wmv)|*.wmv",
    "csv (*.csv)|*.csv",
    "CSV and Textfile (*.csv; *.txt)|*.csv; *.txt",
    "CSV and Textfile (*.csv; *.txt)|*.csv; *.txt|All files (*.*)|*.*",
    "Textfile (*.txt)|*.txt",
    "XML file (*.xml)|*.xml",
    "HTML file (*.html)|*.html",
    "Brevanto Backup file (*.brz)|*.brz|Brevanto Backup file - excl. Archive (*.brz_exarc)|*.brz_exarc",
    "Brevanto Backup file - excl. Archive (*.brz_exarc)|*.brz_exarc",
    "Brevanto History file (*.brhz;*.brhz)|*.brhz;*.brhz",
    "All (*.jpg;*.jpeg;*.gif;*.png)|*.jpg;*.jpeg;*.gif;*.png|JPG Image File (*.jpg;*.jpeg)|*.jpg;*.jpeg|GIF Image "
    "File (*.gif)|*.gif|PNG (*.png)|*.png",
    "All (*.jpg;*.jpeg;*.gif;*.png;*.svg)|*.jpg;*.jpeg;*.gif;*.png;*.svg|JPG Image File (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
    "GIF Image File (*.gif)|*.gif|PNG (*.png)|*.png|SVG (*.svg)|*.svg",
    "GIF Image File (*.gif)|*.gif",
    "ICON Image File (*.ico)|*.ico",
    "JPEG Image File (*.jpg)|*.jpg",
    "JPEG & GIF (*.jpg;*.jpeg;*.gif)|*.jpg;*.jpeg;*.gif",
    "Initialization file (*.ini)|*.ini",
    "*.label|*.label|*.LWL|*.LWL",
    "Brevanto Feed Definition (*.brfd)|*.brfd",
    "*.ppk|*.ppk",
    "Excel workbook (*.xlsx)|*.xlsx|Comma delimited (*.csv)|*.csv|Excel workbook 97-2003 (*.xls)|*.xls",
    "Brevanto Grid Profile (*.brgp)|*.brgp",
    "vCard (*.vcf)|*.vcf",
    "iCalendar (*.ics)|*.ics",
};
constexpr int kKinds = sizeof(kFilters) / sizeof(kFilters[0]);
// Catches an entry that was added or dropped on one side, but not two entries that changed places.
static_assert(kKinds == ocdtICalendar + 1, "one filter per dialog kind");

// Splits at semicolons and white space, so "*.csv; *.txt" gives two patterns, and drops repeats,
// so "*.brhz;*.brhz" gives one. "*.*" is widened to "*" because the literal pattern would miss
// names without a dot.
QStringList PatternsOf(const QString& patterns) {
  QStringList result;
  for (const QString& part : patterns.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts)) {
    const QString pattern = part == QLatin1String("*.*") ? QStringLiteral("*") : part;
    if (!result.contains(pattern))
      result << pattern;
  }
  return result;
}

// Shows the window; true with the chosen paths when the user chose.
bool Ask(const rFileDialogRequest& request, QStringList& paths) {
  const rFileDialogAnswer answer = Presenter().ShowFileDialog(request);
  // An accepted answer without paths counts as cancelled, so callers may take the first path after
  // a true result.
  if (!answer.accepted || answer.paths.isEmpty())
    return false;
  paths = answer.paths;
  return true;
}

}  // namespace

QString OpenDialogFilter(int kind) {
  // The kind arrives as a plain int, so it is checked at both ends before it indexes the table.
  if (kind < 0 || kind >= kKinds)
    return {};
  return QString::fromUtf8(kFilters[kind]);
}

QString SaveDialogFilter(int kind) {
  switch (kind) {
    case ocdtBRHistory:
      return QStringLiteral("Brevanto History file (*.brhz)|*.brhz");
    case ocdtDymoLabel:
    case ocdtFeedDefinitieExtensie:
      // An empty filter splits into a single part, which is no pair, so QtNameFilters returns an
      // empty list for these kinds.
      return {};
    default:
      return OpenDialogFilter(kind);
  }
}

QStringList QtNameFilters(const QString& filter) {
  QStringList result;
  const QStringList parts = filter.split(QLatin1Char('|'));
  // Steps through the pairs; a last caption without a pattern is left out. The caption keeps its
  // own parentheses: "Textfile (*.txt)|*.txt" becomes "Textfile (*.txt) (*.txt)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QStringList patterns = PatternsOf(parts.at(i + 1));
    if (patterns.isEmpty())
      continue;
    // Qt reads the patterns from the last parenthesised part of the text.
    result << parts.at(i).trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return result;
}

bool MatchesNameFilter(const QString& fileName, const QString& qtNameFilter) {
  // Takes the parenthesised part at the very end, so "Textfile (*.txt) (*.txt)" yields "*.txt". A
  // filter without one is read as a bare list of patterns.
  static const QRegularExpression last(QStringLiteral("\\(([^()]*)\\)\\s*$"));
  const auto match = last.match(qtNameFilter);
  const QString patterns = match.hasMatch() ? match.captured(1) : qtNameFilter;
  for (const QString& pattern : PatternsOf(patterns)) {
    const QRegularExpression wildcard(
        QRegularExpression::wildcardToRegularExpression(pattern, QRegularExpression::UnanchoredWildcardConversion),
        QRegularExpression::CaseInsensitiveOption);
    // The pattern has to cover the whole name: "*.csv" accepts "Lijst.CSV" but not
    // "lijst.csv.bak".
    const QRegularExpression anchored(QRegularExpression::anchoredPattern(wildcard.pattern()),
                                      QRegularExpression::CaseInsensitiveOption);
    if (anchored.match(fileName).hasMatch())
      return true;
  }
  return false;
}

// --- open -----------------------------------------------------------------------

TBROpenDialog::TBROpenDialog(const QString& initialFolder, int dialogType, const QString& title, bool multiSelect)
    : initialFolder_(initialFolder),
      folder_(FromStoredPath(ExpandCompanyFolderMacro(initialFolder))),
      dialogType_(dialogType),
      title_(title),
      multiSelect_(multiSelect) {}

// After a cancel the fields keep what they held before. When a forced copy fails, fFiles already
// holds the new choice while fFileName is empty, so callers must go by the result. With several
// files chosen, only the first reaches fFileName and is copied.
bool TBROpenDialog::Execute(bool forceIntoAdministration) {
  rFileDialogRequest request;
  request.kind = tFileDialogKind::fdkOpen;
  request.title = title_;
  request.folder = folder_;
  request.nameFilters = QtNameFilters(OpenDialogFilter(dialogType_));
  request.multiSelect = multiSelect_;
  QStringList paths;
  if (!Ask(request, paths))
    return false;
  fFiles = paths;
  fFileName = PathToCompanyFolderMacro(paths.first());
  // The macro in front shows that the file already lies inside the administration, so no copy is
  // needed.
  if (!forceIntoAdministration || fFileName.startsWith(QLatin1String(kAdminPathMacro)))
    return true;

  // A file from elsewhere is copied into the dialog's folder, under a free
  // name when its own is taken there.
  const QString source = paths.first();
  // Stays empty as the mark of failure: the source is not a regular file, the folder cannot be
  // made, no free name was found or the copy failed.
  QString copy;
  if (QFileInfo(source).isFile() && ForceFolder(initialFolder_)) {
    const QFileInfo info(source);
    copy = IncludeTrailingBackslashExpanded(initialFolder_) + info.fileName();
    // exists() follows links and reports a dangling link as absent, so the link test is needed to
    // treat that name as taken. For the new name, "a.tar.gz" is divided into "a.tar" and "gz".
    if (QFileInfo::exists(copy) || QFileInfo(copy).isSymLink())
      copy = UniqueFileNameNumbered(initialFolder_, info.completeBaseName(), info.suffix());
    if (!copy.isEmpty() && !FileCopy(source, copy))
      copy.clear();
  }
  if (copy.isEmpty()) {
    fFileName.clear();
    return false;
  }
  fFileName = PathToCompanyFolderMacro(copy);
  return true;
}

// --- save -----------------------------------------------------------------------

TBRSaveDialog::TBRSaveDialog(const QString& initialFolder, const QString& initialFileName, int dialogType,
                             const QString& title, bool multiSelect)
    : folder_(FromStoredPath(ExpandCompanyFolderMacro(initialFolder))),
      fileName_(initialFileName),
      dialogType_(dialogType),
      title_(title) {
  // One name is saved at a time, whatever the caller asked.
  Q_UNUSED(multiSelect);
}

// Ask writes straight into fFiles and leaves it alone on a cancel. Unlike the open dialog, the
// name is not put into the macro form.
bool TBRSaveDialog::Execute() {
  rFileDialogRequest request;
  request.kind = tFileDialogKind::fdkSave;
  request.title = title_;
  request.folder = folder_;
  request.fileName = fileName_;
  request.nameFilters = QtNameFilters(SaveDialogFilter(dialogType_));
  if (!Ask(request, fFiles))
    return false;
  fFileName = fFiles.first();
  return true;
}

// --- folder ---------------------------------------------------------------------

TBRBrowserDialog::TBRBrowserDialog(const QString& initialFolder, const QString& folderCaption, const QString& title)
    : folder_(FromStoredPath(ExpandCompanyFolderMacro(initialFolder))),
      caption_(folderCaption + QLatin1Char(' ')),
      title_(title + QLatin1Char(' ')) {}

bool TBRBrowserDialog::Execute() {
  rFileDialogRequest request;
  request.kind = tFileDialogKind::fdkFolder;
  request.title = title_;
  request.folder = folder_;
  request.folderCaption = caption_;
  QStringList paths;
  if (!Ask(request, paths))
    return false;
  // A folder request has one result, so any further paths in the answer are ignored.
  FPathName = paths.first();
  return true;
}

}  // namespace brevanto
