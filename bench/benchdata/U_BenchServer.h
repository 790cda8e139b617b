#pragma once
// Test administrations whose database lies on a database server of this
// machine: the administration is registered on this machine's server (its
// block in the server's ini, its role password), the server is started for
// it, and its database is made there with the base schema and filled like a
// local one.

#include "U_BenchData.h"

namespace brevanto::bench {

// Makes the administration on the server listening at host:port (made and
// started here). Returns its AdminID. Throws on failure.
QString MakeBenchAdministrationOnServer(const rBenchDataOptions& options, const QString& host, int port,
                                        const std::function<void(const QString&)>& progress = {});

// Starts the server of an administration made by the routine above.
void StartBenchServer(const QString& adminFolder, const std::function<void(const QString&)>& progress = {});

}  // namespace brevanto::bench
