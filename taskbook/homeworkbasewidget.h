#pragma once
// The common half of the homework pages: a web view whose page reaches the client through
// the bridge object "myHomework" and gets its answers as calls of
// "window.vunClientAPI.callback(key[, json])".
//
// Protocol served here (every argument a string, JSON as JSON text):
//   imgsUpload(json {"max"}, key)  pick images, check them, shrink and upload them one by one;
//                                  after the last: callback(key, {"list": [record, ...]}) in
//                                  pick order. One batch at a time: a call while a batch runs
//                                  is refused (log line, no answer).
//   imgEdit(record, key)           the editor on one image; callback(key, record) as the
//                                  preview window reports it.
//   imgsView(json {"index", "actions", "list"}, key)
//                                  the viewer; callback(key, {"list": [...]}) when editing was
//                                  allowed and the window reports its list.
// Every answer goes to the key of the call that asked: the batch keeps its imgsUpload key,
// each preview window its own key, a classroom hand-over the key of the call handed over.
// It goes to the document that asked, too: the bridge names the calling document
// (setCallingDocument) and each key keeps it; a document that has replaced it, or one of
// another origin, gets nothing.
//
// In a classroom, views and edits are handed to the host by
// signalOpenHomeworkImageInClassroom; the host's result comes back through the subclass
// (HomeworkWidget::refreshImageArray) into imageViewChangeSlot / imageEditChangeSlot.
//
// The subclass creates and registers the bridge. The widget owns its view, gateway engine,
// watcher, spinner and timer; preview windows are independent top-level windows. GUI thread;
// only the shrink of one image runs on Qt's global pool, holding nothing but the file's path;
// it hands back the encoding that passed the size check, which is the file that is sent.

#include "taskbookexport.h"

#include <QByteArray>
#include <QFutureWatcher>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QWidget>

class HomeworkBaseWebBridge;
class QTimer;
class QVBoxLayout;
class VunWebView;
class WaitingSpinnerWidget;

namespace VunEngine {
class WebProxyEngine;
}

class TASKBOOK_EXPORT HomeworkBaseWidget : public QWidget
{
    Q_OBJECT

public:
    enum class Batch { Idle, Picking, Shrinking, Uploading };
    Q_ENUM(Batch)

    // How long the busy indicator shows at the most; the work it shows goes on.
    static constexpr int kSpinnerLimitMs = 10000;

    explicit HomeworkBaseWidget(QWidget *parent = nullptr);
    ~HomeworkBaseWidget() override;

    // Tests check the limit with a shorter one; the product keeps kSpinnerLimitMs.
    void setSpinnerLimit(int ms);

    VunWebView *getWebView() const { return webView; }
    void setIsInClassroom(bool inClassroom) { isInClassroom = inClassroom; }
    Batch batchState() const { return batch; }

    // The answer script for the page: key and JSON text escaped for a single-quoted script
    // string, filled in one step. An empty `json` gives the one-argument form.
    static QString callbackScript(const QString &key, const QString &json = QString());
    // The document (a VunWebPage stamp) the protocol call made next comes from; the bridge
    // sets it around each call it hands on. Empty: whatever trusted document is shown.
    void setCallingDocument(const QString &stamp) { callingDocument = stamp; }

public slots:
    void imgsUpload(const QString &json, const QString &key);
    void imgEdit(const QString &json, const QString &key);
    void imgsView(const QString &json, const QString &key);

signals:
    void signalUploadHomeworkImage();
    void signalOpenHomeworkImageInClassroom(const QJsonArray &list, int index, bool editAllowed);

protected slots:
    void uploadHomeworkImage();
    void uploadHomeworkImageSlot(const QJsonObject &reply, int networkError, int errorNo,
                                 const QString &filePath);
    void homeworkImagesPreview(const QJsonObject &json, bool isEdit = false);
    // From a preview window (the sender's key) or from the classroom host (the key handed
    // over).
    void imageViewChangeSlot(const QJsonArray &list);
    void imageEditChangeSlot(const QJsonObject &record);
    void adjustPixmapfinish();
    void initLoadingWidget();
    void startLoading(const QString &text);
    void stopLoading();
    void loadingTimeOutSlot();

protected:
    void runJs(const QString &script);
    // Sends callback(key, value as compact JSON) to `document` (a stamp, see
    // setCallingDocument), if that document is still shown.
    void answer(const QString &key, const QString &document, const QJsonValue &value);
    static QJsonObject jsonStrConvertToJsonObject(const QString &text);
    // The key of the view or edit handed to the classroom host last.
    QString classroomCallbackKey() const { return classroomKey; }
    QString classroomCallbackDocument() const { return classroomDocument; }
    QString callingDocument; // of the protocol call being made

    bool isInClassroom = false;
    QVBoxLayout *layout;
    VunWebView *webView;
    HomeworkBaseWebBridge *bridge = nullptr;

private:
    // The refusals of a pick; the message to show, or empty when the files pass.
    QString checkPickedFiles(const QStringList &picked, int max) const;
    void endBatch();
    QString keyOf(QObject *sender) const;
    QString documentOf(QObject *sender) const;

    QString callbackKey; // the running batch's key
    QString callbackDocument; // and the document that asked for it
    QString classroomKey; // the key of the view or edit handed to the classroom host
    QString classroomDocument;
    QHash<QObject *, QString> previewKeys; // each open preview window's key
    QHash<QObject *, QString> previewDocuments; // and its document
    VunEngine::WebProxyEngine *engine;
    Batch batch = Batch::Idle;
    QStringList files;
    int index = 0;
    QStringList results;
    QString tempPath;
    QFutureWatcher<QByteArray> *watcher; // the shrunk image's encoding, as it is uploaded
    WaitingSpinnerWidget *spinner = nullptr;
    QTimer *spinnerTimer = nullptr;
};
