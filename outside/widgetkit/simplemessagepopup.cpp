#include "widgetkit/simplemessagepopup.h"

#include "journal.h"

#include <QGuiApplication>
#include <QMutex>
#include <QScreen>
#include <QTimer>

namespace {

QMutex lastMutex;
QString lastText;

} // namespace

SimpleMessagePopup::SimpleMessagePopup(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    setObjectName("SimpleMessagePopup");
    // Messages often carry names and server texts: never read them as markup.
    setTextFormat(Qt::PlainText);
    setText(text);
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAlignment(Qt::AlignCenter);
    setMargin(12);
    setStyleSheet("QLabel#SimpleMessagePopup{background-color: rgba(0, 0, 0, 178);"
                  " color: #FFFFFF; font-size: 14px; border-radius: 4px;}");
    adjustSize();
}

void SimpleMessagePopup::popupSimpleMessage(const QString &text, QWidget *parent)
{
    Journal::record("SimpleMessagePopup.popupSimpleMessage", { text });
    {
        QMutexLocker lock(&lastMutex);
        lastText = text;
    }
    // A top-level pop-up: a parent only places it, so the parent's window is its owner and
    // takes it along when it goes.
    QWidget *owner = parent ? parent->window() : nullptr;
    auto *popup = new SimpleMessagePopup(text, owner);
    const QRect area
        = owner ? owner->frameGeometry() : QGuiApplication::primaryScreen()->availableGeometry();
    popup->move(area.center() - popup->rect().center());
    popup->show();
    QTimer::singleShot(kShowMs, popup, &QWidget::close);
}

QString SimpleMessagePopup::lastMessage()
{
    QMutexLocker lock(&lastMutex);
    return lastText;
}
