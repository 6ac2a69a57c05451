/*
 * A screen that keeps its rectangle and a pointer to its creator's list, which it reads anew for
 * each sibling query.
 */
#include "screenlayoutscreen.h"

ScreenLayoutScreen::ScreenLayoutScreen(const QRect &geometry,
                                       const QList<ScreenLayoutScreen *> *layout)
    : m_geometry(geometry)
    , m_layout(layout)
{
}

QList<QPlatformScreen *> ScreenLayoutScreen::virtualSiblings() const
{
    // The result includes this screen itself, once it is in the list.
    QList<QPlatformScreen *> siblings;
    for (ScreenLayoutScreen *screen : *m_layout)
        siblings.append(screen);
    return siblings;
}
