#pragma once
// Picture files: saving a picture as a JPEG of a given size, converting a
// JPEG to a BMP, shrinking a picture file to fit a box, loading a picture
// without letting a damaged file stop the program, and resizing a picture
// file into the format its target's extension names.

#include <QImage>
#include <QString>

namespace brevanto {

// Draws the picture stretched to exactly width x height and saves it as a
// JPEG (progressive) under the file name with its extension replaced by
// ".jpg". The old file stays until the new one is complete. A failure shows
// messages 30739/30740 with the name for messages; the result says whether
// the file was written.
bool SaveGraphicAsJPEG(const QImage& graphic, const QString& fileName, int width, int height, quint8 quality,
                       const QString& nameForMessages);

// Loads the JPEG and saves it as a 32-bit BMP. Throws EFileError on failure.
void ConvertJPEGToBMP(const QString& targetBmp, const QString& sourceJpeg);

// A supported picture file that is shrunk (never enlarged) to fit the box
// and saved as JPEG quality 99 under the target (its extension made ".jpg").
bool ResizeImageToJPEG(const QString& source, const QString& target, int maxWidth, int maxHeight);

// Loads a picture, upright by its EXIF orientation. With viaTempCopy the file
// is read from a copy in the administration's temporary folder, so the file
// itself is never held open. A failure (damaged, empty, too large to hold in
// memory) logs one line to the picture log (12) and gives false.
bool LoadPictureSafe(const QString& fileName, QImage& picture, bool viaTempCopy);

// ".bmp", ".gif", ".png", ".jpg", ".jpeg" (with or without the dot, any case).
bool IsResizableImageExtension(const QString& extension);

enum tResizeMode { rmStretch = 0, rmScale = 1, rmCropToFill = 2, rmFitToBounds = 3 };
enum tResampler { rsAutomatic = 0, rsArea = 1, rsLinear = 2 };

// Resizes a picture file to width x height (see tResizeMode; anything above
// 2 fits to bounds on a white box) and saves it in the format of the
// target's extension. With deleteSameName, other picture files with the
// target's name (another extension) are deleted once the target is written;
// the source is never deleted. False when the source is missing, the target's
// extension is not resizable, or the source already fits and is the target.
// Errors show messages 31130/31131 and give false.
bool ResizeImageFile(const QString& source, const QString& target, int width, int height, int resizeMode, int resampler,
                     bool center, bool noMagnify, bool deleteSameName);

// The most pixels any picture of a resize may have: the source, the scaled
// picture a mode works through and the result. Beyond it a resize is refused
// (message 31585/31586 from ResizeImageFile, a null picture from
// ResizedImage) before anything is allocated.
inline constexpr qint64 kMaxBeeldPixels = 100'000'000;
// Whether resizing a picture of that size stays within the bound.
bool ResizeBinnenGrens(QSize source, int width, int height, int resizeMode, bool noMagnify);

// The resize itself, without files (used by ResizeImageFile); a null picture
// beyond the bound.
QImage ResizedImage(const QImage& image, int width, int height, int resizeMode, int resampler, bool center,
                    bool noMagnify);

// Writes a picture as GIF (256 colours). False with *error when it cannot.
bool SaveGif(const QImage& image, const QString& fileName, QString* error);

}  // namespace brevanto
