#pragma once
// RTF for the program's formatted texts. The writer is deterministic: RTF
// written here reads back into an equal document, which is written again
// byte for byte. The reader also opens other programs' RTF.

#include <QByteArray>
#include <QString>

namespace brevanto {

class TRichDocument;

QByteArray WriteRtf(const TRichDocument& doc);

// Replaces the document by the RTF's content. False (and an empty document)
// when the bytes are no RTF at all; damaged RTF gives what could be read.
bool ReadRtf(const QByteArray& rtf, TRichDocument& doc);

// Whether the bytes start as RTF does.
bool LooksLikeRtf(const QByteArray& bytes);

}  // namespace brevanto
