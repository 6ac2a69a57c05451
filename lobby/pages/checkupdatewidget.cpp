#include "checkupdatewidget.h"

#include "corekit/vunutils.h"
#include "enginecore/coreengine.h"
#include "softwarewindowframe.h"
#include "widgetkit/movable.h"
#include "widgetkit/waitingspinnerwidget.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

CheckUpdateWidget::CheckUpdateWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("CheckUpdateWidget");
    setWindowTitle(tr("Check Update"));
    const SoftwareWindowFrame::Parts parts = SoftwareWindowFrame::build(
        this, QStringLiteral(":/im/qss/settings/checkUpdateWidget.qss"));
    m_upWidget = parts.up;
    m_downWidget = parts.down;
    m_movable = new Movable(this, 2);
    m_movable->setMoveTriggerArea(SoftwareWindowFrame::kShadow + 30);
    buildLowerPart();
    m_spinner = new WaitingSpinnerWidget(this, true, true);
    m_timer = new QTimer(this);
    m_timer->setInterval(kTimeoutMs);
    m_timer->setSingleShot(true);

    connect(m_recheckButton, &QPushButton::clicked, this, &CheckUpdateWidget::startCheckVersion);
    connect(m_updateButton, &QPushButton::clicked, this, &CheckUpdateWidget::updateSlot);
    connect(m_timer, &QTimer::timeout, this, &CheckUpdateWidget::requestTimeout);
    connect(VunEngine::CoreEngine::instance(), &VunEngine::CoreEngine::finishGetUpgradeInfo, this,
            &CheckUpdateWidget::finishGetUpgradeInfo);
}

CheckUpdateWidget::~CheckUpdateWidget()
{
    m_movable->deleteLater();
}

void CheckUpdateWidget::setTimeout(int ms)
{
    m_timer->setInterval(ms);
}

void CheckUpdateWidget::buildLowerPart()
{
    auto *layout = new QVBoxLayout(m_downWidget);
    layout->setContentsMargins(10, 10, 10, 20);
    auto *version = new QLabel(
        tr("Current Version: %1").arg(QCoreApplication::applicationVersion()), m_downWidget);
    version->setObjectName("versionLabel");
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    m_tipLabel = new QLabel(m_downWidget);
    m_tipLabel->setObjectName("tipLabel");
    m_tipLabel->setAlignment(Qt::AlignCenter);
    m_tipLabel->setWordWrap(true);
    m_tipLabel->setTextFormat(Qt::RichText);
    m_tipLabel->setOpenExternalLinks(true);
    layout->addWidget(m_tipLabel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_recheckButton = new QPushButton(tr("Recheck"), m_downWidget);
    m_recheckButton->setObjectName("recheckBtn_meeting");
    m_recheckButton->setFixedSize(120, 32);
    m_recheckButton->hide();
    m_updateButton = new QPushButton(tr("Update"), m_downWidget);
    m_updateButton->setObjectName("updateBtn_meeting");
    m_updateButton->setFixedSize(120, 32);
    m_updateButton->hide();
    buttons->addWidget(m_recheckButton);
    buttons->addWidget(m_updateButton);
    buttons->addStretch();
    layout->addLayout(buttons);
}

void CheckUpdateWidget::paintEvent(QPaintEvent *)
{
    SoftwareWindowFrame::paint(this);
}

void CheckUpdateWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    startCheckVersion();
}
