#pragma once
// Draws labels: a layout and the rows of its kind's dataset onto a paged
// device (a printer on a print queue, a PDF writer), one label per row,
// cell after cell and sheet after sheet. Texts fill their markers from the
// row; barcodes are drawn bar by bar on whole device pixels, so a scanner
// reads them at any resolution; a value a symbology cannot carry leaves
// its box empty and is reported with its row.

#include <QHash>
#include <QPagedPaintDevice>
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/db/U_DataSet.h"
#include "platform/print/U_LabelLayout.h"

namespace brevanto {

struct rLabelRenderOpties {
  // The variables a text may name (\CorrespondenceDate\ ...), by name in
  // lower case.
  QHash<QString, QString> variabelen;
  // With no rows: one sheet of labels showing the field names in place of
  // values and sample barcodes (the designer's preview).
  bool veldnamenAlsVoorbeeld = false;
  // At most this many sheets (0: all); the designer's preview shows one.
  int maxVellen = 0;
  // What could not be drawn, one line per row and item ("row 3: ..."),
  // filled by the renderer.
  QStringList* meldingen = nullptr;
  // Set when the progress callback stopped the run.
  bool* geannuleerd = nullptr;
  // Whether the device's page size and margins are set from the layout
  // (off when the caller has chosen them, as a print dialog does).
  bool paginaInstellen = true;
  // The file a picture item names, as the program finds it (a leading
  // "[admin_path]" expanded); without it the name is taken as it stands.
  std::function<QString(const QString&)> bestandPad;
};

// Renders every row of the dataset (from its first) as a label. voortgang
// is called before each sheet with its number from 1 and the number of
// sheets; false there stops the run (false returned, fout says so). False
// with the reason in *fout when the layout cannot be printed or the device
// cannot be painted on. No rows print nothing and are no failure.
bool LabelsRenderen(const rLabelLayout& layout, TDataSet& rijen, QPagedPaintDevice& device,
                    const std::function<bool(int vel, int vellen)>& voortgang, QString* fout);
bool LabelsRenderen(const rLabelLayout& layout, TDataSet& rijen, QPagedPaintDevice& device,
                    const std::function<bool(int vel, int vellen)>& voortgang, QString* fout,
                    const rLabelRenderOpties& opties);

// A label's text with its markers filled from the current row of the
// dataset: \Dataset:[Field]\, \Dataset:Field\, \Dataset.Field\, \[Field]\
// and \Field\ (the dataset's name is optional and, like the field's, read
// without regard to case), and the variables. A marker that names nothing
// known stays as typed; "\\" is one backslash.
QString LabelTekstVullen(const QString& tekst, TDataSet& rij, const QHash<QString, QString>& variabelen = {});

}  // namespace brevanto
