#pragma once
// The link with the marketplace hub Channable for one project.

#include <QString>
#include <QStringList>

namespace brevanto {

class TChannableAPI {
 public:
  TChannableAPI(const QString& cCompanyID, const QString& cProjectID, const QString& cAPIToken,
                const QString& cMultishop);
  // The labels of the transporters of a channel and country, with their
  // codes in the same order in vTransporterCodeList; empty when the request
  // failed (the failure is notified).
  QStringList GetTransporters(const QString& cChannel, const QString& cCountry, QStringList& vTransporterCodeList);
  // Sends an order's tracking code and transporter; the outcome is notified.
  void UpdateShipment(const QString& cOrderID, const QString& cTracking, const QString& cTransporter);

 private:
  QString companyId_, projectId_, apiToken_, multishop_;
};

}  // namespace brevanto
