/*
 * Compares key presses delivered to widgets with two stored key sequences; on a match it emits
 * that key's signal and consumes the event. An empty sequence matches nothing, which is how a hot
 * key is switched off.
 */
#include "hotkeyfilter.h"

#include <QKeyEvent>

HotKeyFilter::HotKeyFilter(QObject *parent)
    : QObject(parent)
{
}

void HotKeyFilter::setKeys(const QKeySequence &openKey, const QKeySequence &screenShotKey)
{
    m_openKey = openKey;
    m_screenShotKey = screenShotKey;
}

bool HotKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // A press reaches the application's filters twice: for the window and then for its
    // focus widget. Only the widget delivery counts.
    if (key->isAutoRepeat() || !watched->isWidgetType())
        return false;
    switch (key->key()) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_unknown:
        return false;
    default:
        break;
    }
    // The keypad bit is dropped so that Ctrl+5 on the number pad equals Ctrl+5 on the main row.
    const QKeySequence pressed(int(key->modifiers() & ~Qt::KeypadModifier) | key->key());
    if (!m_openKey.isEmpty() && pressed == m_openKey) {
        emit openKeyPressed();
        return true;
    }
    if (!m_screenShotKey.isEmpty() && pressed == m_screenShotKey) {
        emit screenShotKeyPressed();
        return true;
    }
    return false;
}
