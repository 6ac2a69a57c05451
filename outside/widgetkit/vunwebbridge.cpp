#include "widgetkit/vunwebbridge.h"

#include "journal.h"
#include "widgetkit/vunwebpage.h"
#include "widgetkit/vunwebview.h"

#include <QtDebug>

VunWebBridge::VunWebBridge(VunWebView *view, QObject *parent)
    : QObject(parent)
    , m_view(view)
{
}

bool VunWebBridge::admit(const char *method) const
{
    // The channel already offers the objects to trusted documents only; this is the second
    // wall, for a call that reaches the object anyway.
    if (m_view && m_view->webPage()->documentTrusted())
        return true;
    qWarning().noquote() << "web bridge call" << method
                         << "dropped: the document is not of the trusted origin"
                         << (m_view ? m_view->url().toString() : QStringLiteral("(no view)"));
    return false;
}

QString VunWebBridge::callingDocument() const
{
    return m_view ? m_view->webPage()->stampDocument() : QString();
}

void VunWebBridge::openUrl(const QString &address)
{
    if (!admit("openUrl"))
        return;
    Journal::record("VunWebBridge.openUrl", { address });
    VunWebPage::openExternal(QUrl(address));
}

void VunWebBridge::closeWindow()
{
    if (!admit("closeWindow"))
        return;
    Journal::record("VunWebBridge.closeWindow");
    if (m_view)
        m_view->window()->close();
}
