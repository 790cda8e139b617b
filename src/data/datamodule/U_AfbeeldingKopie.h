#pragma once
// Copying an article's picture under a new, web-safe name: the first
// existing kind of the source name (".bmp", ".gif", ".png", ".jpg", ".jpeg")
// is copied to the destination folder as the new name in lower case, made
// safe with "-", and that name (with the address prefix) is the result. The
// copies can run on a pool of their own, so that the publication writes its
// data files while the disk copies; it waits for them before it packs.

#include <QString>
#include <QStringList>

namespace brevanto {

// The new file name, preceded by the address prefix and "/" when one is
// given; empty when no source file exists, a name would leave its folder, or
// a copy made at once fails. opPool: the copy runs on the pool (the name is
// the result all the same); verwijderOud: the destination's copies of every
// kind under the new name are removed first; kopieren false only names it.
bool GeefAfbeelding(const QString& bronMap, const QString& doelMap, const QString& bronNaam, QString& resultaat,
                    bool opPool, bool verwijderOud, bool kopieren, const QString& adresVoorvoegsel,
                    const QString& nieuweNaam);
// Waits until every copy started on the pool has ended; the destination
// files of the copies that failed since the last wait.
QStringList AfbeeldingKopieenAfwachten();

}  // namespace brevanto
