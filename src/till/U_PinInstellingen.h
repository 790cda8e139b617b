#pragma once
// The card payment's own settings on the till's "Apparatuur" page: the
// provider's host, and the signing key, which is only imported from a PEM
// file and then shown as "ingesteld" with the SHA-256 fingerprint of its
// public half: the key itself is never shown, copied or logged.

#include "shell/settings/U_InstellingenBinding.h"

class QFormLayout;
class QWidget;

namespace brevanto {

// Adds the controls to the rows of the page's PIN group; the bindings load
// and save them with the page.
TBindingTabel PinInstellingenVelden(QFormLayout* regels, QWidget* ouder);

// The text the page shows for a stored key: "ingesteld (SHA-256 ...)", or
// "niet ingesteld", or why the stored text is no usable key.
QString PinSleutelOmschrijving(const QByteArray& pem);

}  // namespace brevanto
