#pragma once
// One JPEG photograph on its way to an upload without ever being held whole: decoded at a
// halving scale of the decoder, scaled down by area averaging as its rows arrive, and
// encoded to JPEG at the encoder's default quality with optimised Huffman tables, the
// decoding on the calling thread and the scaling and encoding beside it on a thread of its
// own. The pixels equal those of the decoder's reduced image scaled smoothly by Qt. Static
// helper; any thread.

#include <QByteArray>
#include <QSize>
#include <QString>

class JpegReducer
{
public:
    // The JPEG encoding of the file at `path` decoded at 1 / `denominator` (1, 2, 4 or 8) and
    // scaled to `target`, which must be smaller than that in both sides. Its colour profile
    // and comments go along. Empty when the file is no JPEG in colour that the decoder gives
    // at exactly that size, or when decoding fails: the caller then takes the ordinary road.
    static QByteArray encode(const QString &path, int denominator, const QSize &target);
};
