#pragma once

#include <QList>
#include <QRect>
#include <qpa/qplatformintegration.h>

class ScreenLayoutScreen;

// Announces one screen per rectangle, the first as primary. Windows get a platform window
// that is never shown and no backing store: the programs tested here paint nothing.
class ScreenLayoutIntegration : public QPlatformIntegration
{
public:
    explicit ScreenLayoutIntegration(const QStringList &rectangles);
    ~ScreenLayoutIntegration() override;

    void initialize() override;
    QPlatformWindow *createPlatformWindow(QWindow *window) const override;
    QPlatformBackingStore *createPlatformBackingStore(QWindow *window) const override;
    QAbstractEventDispatcher *createEventDispatcher() const override;

private:
    QList<QRect> m_rectangles;
    QList<ScreenLayoutScreen *> m_screens;
};
