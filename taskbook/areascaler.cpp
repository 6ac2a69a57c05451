#include "areascaler.h"

#include <QRgb>
#include <algorithm>

namespace {
constexpr int kUnit = 1 << 14; // the weights of one target pixel add up to this
}

AreaScaler::Spans AreaScaler::spans(int source, int target)
{
    // The steps of Qt's smooth scaling: each target pixel starts at its 16.16 fixed-point
    // position, the first source pixel weighs the part of it that the target pixel covers,
    // whole pixels weigh `full` (rounded up, so that the span ends inside the source) and
    // the last one what remains of kUnit.
    Spans s;
    const qint64 step = (qint64(source) << 16) / target;
    const int full = int(((qint64(target) << 14) + source - 1) / source);
    qint64 position = 0;
    for (int i = 0; i < target; ++i, position += step) {
        s.first.push_back(int(position >> 16));
        s.offset.push_back(int(s.weights.size()));
        const int head = int(((0x10000 - (position & 0xffff)) * full) >> 16);
        s.weights.push_back(head);
        int rest = kUnit - head;
        for (; rest > full; rest -= full)
            s.weights.push_back(full);
        s.weights.push_back(rest);
    }
    s.offset.push_back(int(s.weights.size()));
    return s;
}

AreaScaler::AreaScaler(const QSize &source, const QSize &target)
    : m_source(source)
    , m_target(target)
    , m_x(spans(source.width(), target.width()))
    , m_y(spans(source.height(), target.height()))
{
    for (int row = 0; row < target.height(); ++row)
        m_window = std::max(m_window, m_y.offset[row + 1] - m_y.offset[row]);
    m_rows.resize(size_t(m_window) * size_t(target.width()) * 3);
}

int AreaScaler::lastSourceRow(int row) const
{
    const int count = m_y.offset[row + 1] - m_y.offset[row];
    return std::min(m_y.first[row] + count - 1, m_source.height() - 1);
}

void AreaScaler::addSourceRow(int index, const quint32 *pixels)
{
    quint32 *sums = &m_rows[size_t(index % m_window) * size_t(m_target.width()) * 3];
    const int last = m_source.width() - 1;
    for (int x = 0; x < m_target.width(); ++x) {
        quint32 r = 0, g = 0, b = 0;
        const int begin = m_x.offset[x], end = m_x.offset[x + 1];
        for (int k = begin, at = m_x.first[x]; k < end; ++k, ++at) {
            const QRgb pixel = pixels[std::min(at, last)];
            const quint32 weight = quint32(m_x.weights[k]);
            r += quint32(qRed(pixel)) * weight;
            g += quint32(qGreen(pixel)) * weight;
            b += quint32(qBlue(pixel)) * weight;
        }
        // Qt drops four bits here, so that the vertical sums stay within 32 bits.
        sums[3 * x] = r >> 4;
        sums[3 * x + 1] = g >> 4;
        sums[3 * x + 2] = b >> 4;
    }
}

void AreaScaler::takeRow(int row, uchar *rgb) const
{
    const int width = m_target.width();
    const int last = m_source.height() - 1;
    const int begin = m_y.offset[row], end = m_y.offset[row + 1];
    std::vector<quint32> sum(size_t(width) * 3, 0);
    for (int k = begin, at = m_y.first[row]; k < end; ++k, ++at) {
        const quint32 *sums = &m_rows[size_t(std::min(at, last) % m_window) * size_t(width) * 3];
        const quint32 weight = quint32(m_y.weights[k]);
        for (int i = 0; i < width * 3; ++i)
            sum[i] += sums[i] * weight;
    }
    for (int i = 0; i < width * 3; ++i)
        rgb[i] = uchar(sum[i] >> 24);
}
