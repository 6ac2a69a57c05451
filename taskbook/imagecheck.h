#pragma once
// Checks of image bytes made before an image from outside is decoded, stored or sent on.

#include <QByteArray>
#include <QSize>
#include <QString>

namespace ImageCheck {

// The longest side the service takes, in pixels; a larger image is refused.
constexpr int kMaxSide = 10000;

// The size the image's header claims, read without decoding the image; invalid when the
// header tells none.
QSize claimedSize(const QByteArray &data);

// Whether `data` is a JPEG cut short in its scan data: its last scan is not followed by the
// end-of-image marker. Such a file still decodes, grey below the cut.
bool jpegCut(const QByteArray &data);
// The same for a file; false for a file that cannot be read.
bool jpegFileCut(const QString &path);

} // namespace ImageCheck
