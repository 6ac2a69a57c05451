#pragma once

#include <qpa/qplatformscreen.h>

// One screen at a fixed place of the virtual desktop that all screens of the layout share.
class ScreenLayoutScreen : public QPlatformScreen
{
public:
    ScreenLayoutScreen(const QRect &geometry, const QList<ScreenLayoutScreen *> *layout);

    QRect geometry() const override { return m_geometry; }
    int depth() const override { return 32; }
    QImage::Format format() const override { return QImage::Format_ARGB32_Premultiplied; }
    QList<QPlatformScreen *> virtualSiblings() const override;

private:
    QRect m_geometry;
    const QList<ScreenLayoutScreen *> *m_layout;
};
