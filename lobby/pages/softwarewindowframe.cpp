#include "softwarewindowframe.h"

#include "corekit/vunutils.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <qdrawutil.h>

namespace SoftwareWindowFrame {

Parts build(QWidget *window, const QString &sheet)
{
    window->setFixedSize(560 + 2 * kShadow, 400 + 2 * kShadow);
    window->setWindowFlags(Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_TranslucentBackground, true);
    // A window beside the main window: closing it must not end the client.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    QFile file(sheet);
    if (file.open(QIODevice::ReadOnly))
        window->setStyleSheet(QString::fromUtf8(file.readAll()));

    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(kShadow, kShadow, kShadow, kShadow);
    outer->setSpacing(0);
    auto *content = new QWidget(window);
    content->setObjectName("contentWidget_meeting");
    outer->addWidget(content);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);

    Parts parts;
    parts.up = new QWidget(content);
    parts.up->setObjectName("upWidget_metting");
    parts.up->setFixedSize(560, 250);
    auto *upLayout = new QVBoxLayout(parts.up);
    upLayout->addSpacing(90);
    parts.down = new QWidget(content);
    parts.down->setObjectName("downWidget_metting");
    parts.down->setFixedSize(560, 150);
    contentLayout->addWidget(parts.up);
    contentLayout->addWidget(parts.down);

    // Made after the parts so that they stay above them.
    auto *title = new QLabel(VunUtils::getAppTitle(), window);
    title->setObjectName("titleLabel");
    title->setGeometry(15, 14, 200, 20);
    auto *close = new QPushButton(window);
    close->setObjectName("closeButton");
    close->setGeometry(533, 10, 24, 24);
    // Each carries the frame's sheet itself, so the window's own sheet stays beneath it.
    QFile frameFile(QStringLiteral(":/im/qss/softwarewindowframe.qss"));
    const QString frameSheet
        = frameFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(frameFile.readAll()) : QString();
    title->setStyleSheet(frameSheet);
    close->setStyleSheet(frameSheet);
    QObject::connect(close, &QPushButton::clicked, window, &QWidget::hide);
    return parts;
}

void paint(QWidget *window)
{
    static const QPixmap background(QStringLiteral(":/images/background.png"));
    QPainter painter(window);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QMargins margins(kShadow, kShadow, kShadow, kShadow);
    qDrawBorderPixmap(&painter, window->rect(), margins, background, background.rect(), margins,
                      QTileRules(Qt::StretchTile));
}

} // namespace SoftwareWindowFrame
