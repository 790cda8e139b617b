#pragma once
// The program's one way to ask for a file to open, a file to save or a
// folder. A dialog kind fixes the file filter, so every place that opens, for
// example, a backup shows the same filter. The open dialog gives files inside
// the administration folder in their "[admin_path]" form and can force a
// chosen file into a folder of the administration by copying it there.
//
//   TBROpenDialog dialog(QStringLiteral("[admin_path]\\docs"), ocdtRTF, title, false);
//   if (dialog.Execute(false)) use(dialog.fFileName);

#include <QString>
#include <QStringList>

namespace brevanto {

enum tOpenSaveDialogType {
  ocdtDefault,
  ocdtRTF,
  ocdtBrtpldef,
  ocdtBrtpldef_menus,
  ocdtBrtpldef_homepage,
  ocdtBrtpldef_CSSvars,
  ocdtLBL,
  ocdtTVT,
  ocdtBRT,
  ocdtArtikelExportDefintieExtensie,
  ocdtMP3,
  ocdtSWF,
  ocdtWMV,
  ocdtCSV,
  ocdtCSV_TXT,
  ocdtCSV_TXT_ALL,
  ocdtTXT,
  ocdtXML,
  ocdtHTML,
  ocdtBRBackup,
  ocdtBRBackupExclArchive,
  ocdtBRHistory,
  ocdtPictureDefault,
  ocdtPictureInclSVG,
  ocdtPictureGif,
  ocdtPictureIcon,
  ocdtPictureJPG,
  ocdtPictureJPG_GIF,
  ocdtIni,
  ocdtDymoLabel,
  ocdtFeedDefinitieExtensie,
  ocdtPPK,
  ocdtSpreadsheet,
  ocdtGridProfile,
  ocdtVCard,
  ocdtICalendar,
};

// The filter of a kind as the program writes it: caption and pattern pairs
// separated by "|". The save dialog differs for three kinds; a kind outside
// the list has no filter.
QString OpenDialogFilter(int kind);
QString SaveDialogFilter(int kind);

// A "caption|pattern|..." filter in Qt's form: one "Caption (*.a *.b)" per
// pair. A Windows "*.*" becomes "*" (every name); patterns are matched
// without regard to case.
QStringList QtNameFilters(const QString& filter);

// Whether a file name matches a Qt name filter (without regard to case).
bool MatchesNameFilter(const QString& fileName, const QString& qtNameFilter);

class TBROpenDialog {
 public:
  // The initial folder may be in the "[admin_path]" form; it is expanded now.
  TBROpenDialog(const QString& initialFolder, int dialogType, const QString& title, bool multiSelect);

  // True when a file was chosen (and, when forcing, placed in the
  // administration); fFileName and fFiles then hold the choice.
  bool Execute(bool forceIntoAdministration);

  QString fFileName;   // "[admin_path]" form for files inside the administration
  QStringList fFiles;  // the chosen files, full paths as chosen

 private:
  QString initialFolder_;  // as given (the copy target when forcing)
  QString folder_;         // expanded
  int dialogType_;
  QString title_;
  bool multiSelect_;
};

class TBRSaveDialog {
 public:
  TBRSaveDialog(const QString& initialFolder, const QString& initialFileName, int dialogType, const QString& title,
                bool multiSelect);

  // True when a name was chosen; fFileName is that name as chosen. The save
  // window asks before an existing file is replaced (Qt's own question); this
  // routine adds no question and no extension of its own.
  bool Execute();

  QString fFileName;
  QStringList fFiles;

 private:
  QString folder_;
  QString fileName_;
  int dialogType_;
  QString title_;
};

class TBRBrowserDialog {
 public:
  TBRBrowserDialog(const QString& initialFolder, const QString& folderCaption, const QString& title);

  // True when a folder was chosen; FPathName then holds it.
  bool Execute();

  QString FPathName;

 private:
  QString folder_;
  QString caption_;
  QString title_;
};

}  // namespace brevanto
