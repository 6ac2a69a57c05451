// CheckUpdateWidget: the check itself, its answer, the time-out and the hand-over to the
// updater.
#include "checkupdatewidget.h"
#include "corekit/vunutils.h"
#include "enginecore/coreengine.h"
#include "widgetkit/waitingspinnerwidget.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

using VunEngine::CoreEngine;

namespace {

// The updater fetches from the server's address with the link's path appended as text. A
// path that does not start with "/" ("@host/...", "0/...") would move that address to
// another host or port: such an address is no update address (empty).
QString updateAddressFor(const QString &downloadLink)
{
    const QString serverUrl = CoreEngine::instance()->getServerUrl();
    const QString address = QStringLiteral("%1%2").arg(
        serverUrl, QUrl::fromUserInput(downloadLink).path(QUrl::FullyDecoded));
    const QUrl server(serverUrl);
    const QUrl target(address);
    const bool stays = target.isValid() && target.scheme() == server.scheme()
        && target.host() == server.host() && target.port() == server.port()
        && target.userInfo() == server.userInfo();
    return stays ? address : QString();
}

} // namespace

void CheckUpdateWidget::startCheckVersion()
{
    m_spinner->setText(tr("Checking"));
    m_spinner->start();
    // Overlapping checks share the deadline of the first one.
    if (!m_timer->isActive())
        m_timer->start();
    CoreEngine::instance()->requestUpgradeInfo();
}

void CheckUpdateWidget::showFailure(const QString &text)
{
    m_tipLabel->setText(QStringLiteral("<span>%1</span>").arg(text.toHtmlEscaped()));
    m_recheckButton->show();
    m_updateButton->hide();
}

void CheckUpdateWidget::finishGetUpgradeInfo(qulonglong RespCode, QString, QString,
                                             QString downloadLink)
{
    stopLoading();
    if (downloadLink.isEmpty())
        return;
    if (RespCode != 0) {
        m_downloadLink = downloadLink;
        showFailure(tr("Failed to get upgrade information"));
        return;
    }
    // The offered version is the fourth "_" part of the package's file name; a name without
    // one is no usable answer, and its link is not kept for "Update".
    const QStringList parts = QUrl(downloadLink, QUrl::TolerantMode)
                                  .fileName(QUrl::FullyDecoded)
                                  .split(QLatin1Char('_'), Qt::KeepEmptyParts);
    if (parts.size() < 4 || parts.at(3).isEmpty()) {
        qWarning().noquote() << "upgrade answer without a version in its link:" << downloadLink;
        showFailure(tr("Failed to get upgrade information"));
        return;
    }
    if (updateAddressFor(downloadLink).isEmpty()) {
        qWarning().noquote() << "upgrade answer whose link leaves the server:" << downloadLink;
        showFailure(tr("Failed to get upgrade information"));
        return;
    }
    m_downloadLink = downloadLink;
    const QString offered = parts.at(3);
    const QString link = VunUtils::genQuorvelUrl(3).toHtmlEscaped();
    const QString linkText = tr("View new features").toHtmlEscaped();
    m_recheckButton->show();
    if (QCoreApplication::applicationVersion() != offered) {
        const QString text = tr("A new version %1 is now available. We highly recommend you to "
                                "upgrade the latest version.")
                                 .arg(offered.toHtmlEscaped());
        m_tipLabel->setText(QStringLiteral("<span>%1 <a href=\"%2\"><span style=\"font-weight:600; "
                                           "text-decoration: underline; color:%3;\">%4</span></a>"
                                           "</span>")
                                .arg(text, link, QStringLiteral("#4C6DF2"), linkText));
        m_updateButton->show();
    } else {
        const QString text
            = tr("Your %1 is already the latest version :%2.")
                  .arg(VunUtils::getAppTitle().toHtmlEscaped(), offered.toHtmlEscaped());
        m_tipLabel->setText(
            QStringLiteral("<span>%1 <a href=\"%2\"><span style=\" font-weight:600; "
                           "text-decoration: underline; color:%3;\">%4</span></a>"
                           "</span>")
                .arg(text, link, QStringLiteral("#4C6DF2"), linkText));
        m_updateButton->hide();
    }
}

void CheckUpdateWidget::requestTimeout()
{
    stopLoading();
    m_recheckButton->show();
    m_updateButton->hide();
    m_tipLabel->setText(tr("Check for update timeout"));
}

void CheckUpdateWidget::stopLoading()
{
    if (m_timer->isActive())
        m_timer->stop();
    m_spinner->stop();
    m_spinner->hide();
    m_spinner->repaint();
}

void CheckUpdateWidget::updateSlot()
{
    if (m_downloadLink.isEmpty())
        return;
    const QString account = CoreEngine::instance()->getAccount();
    // Checked again: the server's address may have changed since the answer.
    const QString updateAddress = updateAddressFor(m_downloadLink);
    if (updateAddress.isEmpty()) {
        qWarning().noquote() << "update address leaves the server; the client keeps running";
        return;
    }
    if (!VunUtils::callUpdateProgram(QCoreApplication::applicationVersion(), updateAddress, account,
                                     QString())) {
        qWarning() << "the updater could not be started; the client keeps running";
        return;
    }
    QCoreApplication::exit(0);
}
