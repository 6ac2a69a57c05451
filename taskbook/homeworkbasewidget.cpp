#include "homeworkbasewidget.h"

#include "homeworkimagepreview.h"
#include "webgateway.h"
#include "widgetkit/vunwebpage.h"
#include "widgetkit/vunwebview.h"
#include "widgetkit/waitingspinnerwidget.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QTimer>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

// The text as it must stand between single quotes of a script so that the page receives it
// exactly: the script's own line terminators would end the string literal, a NUL cuts the
// script short on its way to the page, and a lone surrogate does not survive the script's
// conversion to UTF-8. Such characters travel as \uXXXX escapes, which JavaScript turns back
// into the same UTF-16 units.
QString quoted(const QString &text)
{
    QString result;
    result.reserve(text.size() + 8);
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\') {
            result += QLatin1String("\\\\");
        } else if (u == '\'') {
            result += QLatin1String("\\'");
        } else if (u < 0x20 || u == 0x7f || u == 0x2028 || u == 0x2029 || c.isSurrogate()) {
            result += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace

HomeworkBaseWidget::HomeworkBaseWidget(QWidget *parent)
    : QWidget(parent)
    , layout(new QVBoxLayout(this))
    , webView(new VunWebView(this))
    , engine(VunEngine::WebProxyEngine::createInstance(this))
    , watcher(new QFutureWatcher<QByteArray>(this))
{
    setObjectName(QStringLiteral("HomeworkBaseWidget"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(webView);

    connect(engine, &VunEngine::WebProxyEngine::uploadHomeworkImageFinished, this,
            &HomeworkBaseWidget::uploadHomeworkImageSlot);
    connect(this, &HomeworkBaseWidget::signalUploadHomeworkImage, this,
            &HomeworkBaseWidget::uploadHomeworkImage);
    connect(watcher, &QFutureWatcher<QByteArray>::finished, this,
            &HomeworkBaseWidget::adjustPixmapfinish);
    initLoadingWidget();
}

HomeworkBaseWidget::~HomeworkBaseWidget() = default;

QString HomeworkBaseWidget::callbackScript(const QString &key, const QString &json)
{
    if (json.isNull())
        return QStringLiteral("window.vunClientAPI.callback('%1')").arg(quoted(key));
    // Both values in one step: a "%1" inside the key must not be taken for a marker.
    return QStringLiteral("window.vunClientAPI.callback('%1', '%2')")
        .arg(quoted(key), quoted(json));
}

void HomeworkBaseWidget::runJs(const QString &script)
{
    webView->webPage()->runInDocument(QString(), script);
}

void HomeworkBaseWidget::answer(const QString &key, const QString &document,
                                const QJsonValue &value)
{
    QByteArray json;
    if (value.isObject())
        json = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else
        json = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    webView->webPage()->runInDocument(document, callbackScript(key, QString::fromUtf8(json)));
}

QJsonObject HomeworkBaseWidget::jsonStrConvertToJsonObject(const QString &text)
{
    // Text that does not parse, or whose top level is an array, gives an empty object; callers
    // then read defaults, such as 0 for "max" and an empty "list".
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonObject();
    return document.object();
}

void HomeworkBaseWidget::imgEdit(const QString &json, const QString &key)
{
    const QJsonObject record = jsonStrConvertToJsonObject(json);
    QJsonObject call { { "key", key }, { "record", record } };
    homeworkImagesPreview(call, true);
}

void HomeworkBaseWidget::imgsView(const QString &json, const QString &key)
{
    // Inserted after parsing, so a "key" member in the page's own JSON is replaced by the key of
    // this call.
    QJsonObject call = jsonStrConvertToJsonObject(json);
    call.insert("key", key);
    homeworkImagesPreview(call, false);
}

void HomeworkBaseWidget::homeworkImagesPreview(const QJsonObject &json, bool isEdit)
{
    const QString key = json.value("key").toString();
    QJsonArray list;
    int start = -1;
    bool editAllowed = true;
    if (isEdit) {
        list = QJsonArray { json.value("record").toObject() };
    } else {
        list = json.value("list").toArray();
        if (list.isEmpty()) {
            qInfo() << "homework images view without images";
            return;
        }
        start = json.value("index").toInt();
        if (start < 0 || start >= list.size())
            start = 0;
        editAllowed = false;
        for (const QJsonValue action : json.value("actions").toArray())
            editAllowed = editAllowed || action.toString() == QLatin1String("edit");
    }

    if (isInClassroom) {
        // The host answers later through refreshImageArray, for the call handed over last.
        classroomKey = key;
        classroomDocument = callingDocument;
        emit signalOpenHomeworkImageInClassroom(list, start, editAllowed);
        return;
    }

    auto *preview = new HomeworkImagePreview(list, start, editAllowed, nullptr);
    previewKeys.insert(preview, key);
    previewDocuments.insert(preview, callingDocument);
    connect(preview, &QObject::destroyed, this, [this](QObject *window) {
        previewKeys.remove(window);
        previewDocuments.remove(window);
    });
    connect(preview, &HomeworkImagePreview::signalImageViewChange, this,
            &HomeworkBaseWidget::imageViewChangeSlot);
    connect(preview, &HomeworkImagePreview::signalImageEditChange, this,
            &HomeworkBaseWidget::imageEditChangeSlot);
    preview->show();
}

// Meant to be called from a slot, where sender() has a meaning. A sender that is not an open
// preview, or none at all, stands for the classroom host.
QString HomeworkBaseWidget::keyOf(QObject *source) const
{
    if (source && previewKeys.contains(source))
        return previewKeys.value(source);
    return classroomKey;
}

QString HomeworkBaseWidget::documentOf(QObject *source) const
{
    if (source && previewKeys.contains(source))
        return previewDocuments.value(source);
    return classroomDocument;
}

void HomeworkBaseWidget::imageViewChangeSlot(const QJsonArray &list)
{
    const QString key = keyOf(sender());
    if (!key.isEmpty())
        answer(key, documentOf(sender()), QJsonObject { { "list", list } });
}

void HomeworkBaseWidget::imageEditChangeSlot(const QJsonObject &record)
{
    const QString key = keyOf(sender());
    if (!key.isEmpty())
        answer(key, documentOf(sender()), record);
}

void HomeworkBaseWidget::initLoadingWidget()
{
    spinner = new WaitingSpinnerWidget(this, true, true);
    spinner->setInnerRadius(4);
    spinner->setLineLength(15);
    spinner->setLineWidth(6);
    spinner->setBorderRaius(4);
    spinner->setOpacity(0.5);
    spinnerTimer = new QTimer(this);
    spinnerTimer->setInterval(kSpinnerLimitMs);
    spinnerTimer->setSingleShot(true);
    connect(spinnerTimer, &QTimer::timeout, this, &HomeworkBaseWidget::loadingTimeOutSlot);
}

void HomeworkBaseWidget::setSpinnerLimit(int ms)
{
    spinnerTimer->setInterval(ms);
}

void HomeworkBaseWidget::startLoading(const QString &text)
{
    spinner->stop();
    spinner->setText(text);
    spinner->start();
    // Starting a running timer restarts it, so each image of a batch gets its own ten seconds.
    spinnerTimer->start();
}

void HomeworkBaseWidget::stopLoading()
{
    if (spinnerTimer->isActive())
        spinnerTimer->stop();
    spinner->stop();
    spinner->hide();
    spinner->repaint();
}

void HomeworkBaseWidget::loadingTimeOutSlot()
{
    // Only the indicator goes: the running shrink or upload is answered as usual.
    stopLoading();
}
