#pragma once
// The statement by which the till finds its own empty sale of today: the
// standard customer, the employee, today (from, to), and, when withTill, the
// till's number as parameters; the highest number first.

#include <QString>

namespace brevanto {

QString KassaLegeVerkoopSql(bool withTill);

}  // namespace brevanto
