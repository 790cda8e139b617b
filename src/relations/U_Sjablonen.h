#pragma once
// Letter templates: the starter lines of a new template of each kind, written
// as an RTF document by the program's own writer, and the texts the field
// list shows and copies.

#include <QString>
#include <QStringList>

#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_Constanten.h"
#include "platform/db/U_DbValue.h"

namespace brevanto {

// The kind's template folder in the open administration, ending in "/"
// (made when missing); empty without an administration.
QString SjabloonMap(tMailSjablonen soort);
// The relation kind a template of the kind merges.
TDataSourceType SjabloonDataSource(tMailSjablonen soort);
// The files of a template folder (no folders), by name without regard to
// case.
QStringList SjabloonBestanden(const QString& map);

// The merge codes a new template of the kind starts with, one per line.
QStringList SjabloonStartregels(tMailSjablonen soort);

// Writes a new template of the kind to the path (replacing a file there),
// each starter line a paragraph; false with the reason in fout.
bool SjabloonStarterSchrijven(const QString& pad, tMailSjablonen soort, QString* fout);

// The name a user gave a template as a file name in its kind's folder:
// empty when it is not a plain base name ("", "/", "\", ".." or a leading
// "." refused); ".rtf" added.
QString SjabloonBestandsnaam(const QString& naam);

// The type name the field list shows for a field's data type.
QString SjabloonVeldTypeNaam(tDbFieldType type);

// What copying a field puts on the clipboard: "\Cust:[CustName]\" for a
// dataset's field, "\Name\" for a common variable given as its definition
// ("Name=value").
QString SjabloonVeldCode(const QString& dataset, const QString& veld);
QString SjabloonVariabeleCode(const QString& definitie);

}  // namespace brevanto
