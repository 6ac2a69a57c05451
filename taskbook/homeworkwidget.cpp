/*
 * Builds the addresses of the homework list and detail pages, brings them into the web view by way
 * of a blank page, and carries out the calls the page makes through the bridge. Both load methods
 * end in loadPage, which parks the address until blankPageLoaded picks it up. The page may leave a
 * callback key, which refreshHomework later runs in the document that set it; refreshImageArray
 * answers a separate key, that of the classroom hand-over.
 */
#include "homeworkwidget.h"

#include "corekit/vunsettings.h"
#include "enginecore/coreengine.h"
#include "homeworkwebbridge.h"
#include "sharedui/imsignalobject.h"
#include "widgetkit/vunwebpage.h"
#include "widgetkit/vunwebview.h"

#include <QScreen>
#include <QUrl>
#include <QtDebug>

namespace {

const char kBlankPage[] = "<!DOCTYPE html><html><head></head><body></body></html>";

// A part of the size text: a non-negative decimal number, else 0.
int sizePart(const QString &text)
{
    // Empty text, "12px" and a number too large for int all leave ok false.
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok && value >= 0 ? value : 0;
}

} // namespace

HomeworkWidget::HomeworkWidget(QWidget *parent)
    : HomeworkBaseWidget(parent)
{
    bridge = new HomeworkWebBridge(webView, this);
    webView->registerObject(bridge, QStringLiteral("myHomework"));
    connect(ImSignalObject::instance(), &ImSignalObject::refreshHomework, this,
            &HomeworkWidget::refreshHomework);
    connect(webView, &QWebEngineView::loadFinished, this, &HomeworkWidget::blankPageLoaded);
}

QString HomeworkWidget::homeworkAddress(const QString &path)
{
    VunSettings *settings = VunSettings::instance();
    if (settings->settingContains(QStringLiteral("homeworkUrl"))) {
        QString shortened = path;
        // "/client/homework/index_im.html?courseId=7" becomes "/index_im.html?courseId=7", so the
        // setting has to name the folder itself.
        shortened.remove(QStringLiteral("/client/homework"), Qt::CaseSensitive);
        return settings->getSetting(QStringLiteral("homeworkUrl"), QVariant()).toString()
            + shortened;
    }
    return VunEngine::CoreEngine::instance()->getServerUrl() + path;
}

void HomeworkWidget::loadHomeworkListUrl(const QString &courseId, const QString &role)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside courseId is not
    // replaced in turn.
    const QString path
        = (isInClassroom ? QStringLiteral("/client/homework/index_room.html?courseId=%1&role=%2")
                         : QStringLiteral("/client/homework/index_im.html?courseId=%1&role=%2"))
              .arg(courseId, role);
    const QString address = homeworkAddress(path);
    qInfo() << "---homework list print:" << address;
    loadPage(address);
}

void HomeworkWidget::loadHomeworkListItemUrl(const QString &courseId, const QString &role,
                                             const QString &homeworkId)
{
    // The comparison is exact and case-sensitive; any other role, an empty one too, gets the
    // student route.
    const QString route = role == QLatin1String("manager") || role == QLatin1String("teacher")
        ? QStringLiteral("teacher_homeworkDetail")
        : QStringLiteral("student_homeworkDetail");
    // The detail page always lives on index_im.html, in a classroom too.
    const QString path = QStringLiteral("/client/homework/index_im.html?&role=%1&courseId=%2#/"
                                        "%3?homeworkId=%4&isDetailToList=true")
                             .arg(role, courseId, route, homeworkId);
    const QString address = homeworkAddress(path);
    qInfo() << "===homework list item print:" << address;
    loadPage(address);
}

void HomeworkWidget::loadPage(const QString &address)
{
    // The previous page goes at once, not when the next one arrives. The engine commits the
    // blank document after a load asked for in the same turn, so the address follows when
    // the blank page is there.
    pendingAddress = address;
    // A second call before the blank page is there has replaced pendingAddress, so only the latest
    // address is loaded.
    webView->setHtml(QString::fromLatin1(kBlankPage), QUrl());
}

void HomeworkWidget::blankPageLoaded()
{
    // loadFinished also comes for the real page, when nothing is pending, and for an older page
    // still under way, whose scheme is not the "data" of setHtml content.
    if (pendingAddress.isEmpty() || webView->url().scheme() != QLatin1String("data"))
        return;
    const QString address = pendingAddress;
    // Cleared before the load, so that the real page's own loadFinished finds nothing to do.
    pendingAddress.clear();
    webView->loadHtml(address);
}

QSize HomeworkWidget::subWidgetSize(const QString &size, const QSize &available)
{
    // With 1280x720 available, "800*900" gives 800x720, as each side is bounded on its own;
    // "x*500" gives 0x500, and text without "*" keeps 740x600.
    const QStringList parts = size.split(QLatin1Char('*'));
    QSize result(740, 600);
    if (parts.size() >= 2)
        result = QSize(sizePart(parts.at(0)), sizePart(parts.at(1)));
    // Without a screen the size is invalid, -1 by -1, and bounding to it would make the result
    // negative.
    if (available.isValid())
        result = result.boundedTo(available);
    return result;
}

void HomeworkWidget::openSubWidget(const QString &url, const QString &size)
{
    // The sub page gets a bridge of its own: only the list page's own service may open one.
    const QUrl address = webView->url().resolved(QUrl(url));
    if (!webView->webPage()->isTrusted(address)) {
        qInfo() << "homework sub widget refused, foreign address:" << url;
        return;
    }
    const QScreen *display = screen();
    const QSize limit = display ? display->availableSize() : QSize();
    emit ImSignalObject::instance()->openHomeworkSubWidget(address.toString(),
                                                           subWidgetSize(size, limit));
}

void HomeworkWidget::setReloadMainWidgetCbKey(const QString &key)
{
    reloadKey = key;
    // Stored along with the key, since refreshHomework runs later, outside the page's call.
    reloadDocument = callingDocument;
}

void HomeworkWidget::refreshHomework()
{
    // The key stays set, so each further notice calls back again.
    if (!reloadKey.isEmpty())
        webView->webPage()->runInDocument(reloadDocument, callbackScript(reloadKey));
}

void HomeworkWidget::refreshImageArray(const QJsonArray &list, bool isEdit)
{
    const QString key = classroomCallbackKey();
    if (key.isEmpty())
        return;
    const QString document = classroomCallbackDocument();
    // first() needs a non-empty array, so an edit without a result answers an empty object; a view
    // gets its list even when empty.
    if (isEdit)
        answer(key, document, list.isEmpty() ? QJsonObject() : list.first().toObject());
    else
        answer(key, document, QJsonObject { { "list", list } });
}
