/*
 * Reads the schema text from the program's Qt resources and parses it into a function-local static
 * that callers share; a parse that throws leaves it unset, so the next call tries again.
 */
#include "schema/U_BaseSchema.h"

#include <QFile>

// Resources of a static library are registered by hand.
static void InitSchemaResource() {
  Q_INIT_RESOURCE(schema);
}

namespace brevanto {

QString BaseSchemaText() {
  static const bool registered = (InitSchemaResource(), true);
  (void)registered;
  QFile f(QStringLiteral(":/schema/BaseSchema.txt"));
  if (!f.open(QIODevice::ReadOnly))
    throw ESchemaError("the base schema is missing from the program");
  return QString::fromUtf8(f.readAll());
}

const TDbSchema& BaseSchema() {
  static const TDbSchema schema = TDbSchema::Parse(BaseSchemaText());
  return schema;
}

}  // namespace brevanto
