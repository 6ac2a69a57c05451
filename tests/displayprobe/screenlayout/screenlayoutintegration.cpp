/*
 * Parses "left,top,width,height" texts into rectangles on construction, but creates the screens
 * and announces them to Qt only in initialize(). The screens share one list, which this object
 * owns and each of them reads through a pointer, so the list must outlive them. The destructor
 * withdraws them from Qt again.
 */
#include "screenlayoutintegration.h"

#include "screenlayoutscreen.h"

#include <QtEventDispatcherSupport/private/qgenericunixeventdispatcher_p.h>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

ScreenLayoutIntegration::ScreenLayoutIntegration(const QStringList &rectangles)
{
    for (const QString &text : rectangles) {
        const QStringList numbers = text.split(QLatin1Char(','));
        // Only the count of fields is checked; toInt() turns a field that is no number into 0.
        if (numbers.size() == 4)
            m_rectangles.append(QRect(numbers.at(0).toInt(), numbers.at(1).toInt(),
                                      numbers.at(2).toInt(), numbers.at(3).toInt()));
        else
            qWarning("screenlayout: ignoring \"%s\", expected left,top,width,height",
                     qPrintable(text));
    }
}

ScreenLayoutIntegration::~ScreenLayoutIntegration()
{
    // Qt deletes each platform screen within this call, so no delete follows.
    for (ScreenLayoutScreen *screen : qAsConst(m_screens))
        QWindowSystemInterface::handleScreenRemoved(screen);
}

void ScreenLayoutIntegration::initialize()
{
    // The list is filled before the first announcement, because Qt may ask a screen for its
    // siblings while adding it.
    for (const QRect &rectangle : qAsConst(m_rectangles))
        m_screens.append(new ScreenLayoutScreen(rectangle, &m_screens));
    // The primary comes first and the others follow in order: screen n is the n-th rectangle.
    for (int i = 0; i < m_screens.size(); ++i)
        QWindowSystemInterface::handleScreenAdded(m_screens.at(i), i == 0);
}

QPlatformWindow *ScreenLayoutIntegration::createPlatformWindow(QWindow *window) const
{
    return new QPlatformWindow(window);
}

QPlatformBackingStore *ScreenLayoutIntegration::createPlatformBackingStore(QWindow *) const
{
    return nullptr;
}

QAbstractEventDispatcher *ScreenLayoutIntegration::createEventDispatcher() const
{
    return createUnixEventDispatcher();
}
