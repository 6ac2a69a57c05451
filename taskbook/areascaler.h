#pragma once
// Scales 32-bit RGB rows down in both directions while they arrive, with the area averaging
// of Qt's smooth scaling (the same fixed-point weights), so that the rows it gives equal
// those of QImage::scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) on the
// whole image. Only a few source rows are held at a time. One thread; not copyable.

#include <QSize>
#include <QtGlobal>
#include <vector>

class AreaScaler
{
public:
    // `target` must be smaller than `source` in both sides, and not empty.
    AreaScaler(const QSize &source, const QSize &target);

    // The source rows up to this one (inclusive) are needed for target row `row`.
    int lastSourceRow(int row) const;
    // Takes source row `index` (0xffRRGGBB pixels, source width), in order from 0.
    void addSourceRow(int index, const quint32 *pixels);
    // Writes target row `row` as 8-bit R, G, B triples; every source row up to
    // lastSourceRow(row) must have been added, and none after a later row's first.
    void takeRow(int row, uchar *rgb) const;

private:
    struct Spans
    {
        std::vector<int> first; // the first source index of each target index
        std::vector<int> offset; // where its weights start in `weights`; one more at the end
        std::vector<int> weights; // in 1/16384 of the target pixel
    };
    static Spans spans(int source, int target);

    QSize m_source;
    QSize m_target;
    Spans m_x;
    Spans m_y;
    int m_window = 0; // source rows one target row spans at most
    std::vector<quint32> m_rows; // horizontal sums of the last m_window source rows
};
