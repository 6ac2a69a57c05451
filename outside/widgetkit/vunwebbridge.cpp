/*
 * Journals and passes on two requests: opening an address outside, if openExternal() accepts its
 * scheme, and closing the view's top-level window, if the view exists.
 */
#include "widgetkit/vunwebbridge.h"

#include "journal.h"
#include "widgetkit/vunwebpage.h"
#include "widgetkit/vunwebview.h"

VunWebBridge::VunWebBridge(VunWebView *view, QObject *parent)
    : QObject(parent)
    , m_view(view)
{
}

void VunWebBridge::openUrl(const QString &address)
{
    Journal::record("VunWebBridge.openUrl", { address });
    VunWebPage::openExternal(QUrl(address));
}

void VunWebBridge::closeWindow()
{
    Journal::record("VunWebBridge.closeWindow");
    if (m_view)
        m_view->window()->close();
}
