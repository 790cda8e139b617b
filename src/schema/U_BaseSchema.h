#pragma once
// The base schema of an administration's database: every table that a new
// database receives, in the order in which it receives them, as the schema
// description of the database layer. The description is data
// (BaseSchema.txt), carried inside the program as a resource.

#include "platform/db/U_DbSchema.h"

namespace brevanto {

// The parsed description; read once, on first use. Throws ESchemaError when
// the carried text is damaged (a build mistake, never a user's).
const TDbSchema& BaseSchema();

// The description's text as carried.
QString BaseSchemaText();

}  // namespace brevanto
