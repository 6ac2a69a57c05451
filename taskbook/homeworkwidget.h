#pragma once
// The homework list page. A panel outside the system creates it, sets the classroom flag,
// and loads the course's list or one homework's detail. Beside the common protocol its
// bridge offers:
//   openSubWidget(url, size "w*h")  asks the shell (through the signal hub) for the sub-page
//                                   window; only addresses of the list page's own origin.
//   setReloadMainWidgetCbKey(key)   the key answered by callback(key) on every reload
//                                   notice of the hub (a sub page's reloadMainWidget).
// The hub connection ends with the widget. GUI thread.

#include "homeworkbasewidget.h"

class TASKBOOK_EXPORT HomeworkWidget : public HomeworkBaseWidget
{
    Q_OBJECT

public:
    explicit HomeworkWidget(QWidget *parent = nullptr);

    void loadHomeworkListUrl(const QString &courseId, const QString &role);
    void loadHomeworkListItemUrl(const QString &courseId, const QString &role,
                                 const QString &homeworkId);
    // The classroom host's result of a view (list) or an edit (its first element) handed
    // over by signalOpenHomeworkImageInClassroom; answers the key of that hand-over.
    void refreshImageArray(const QJsonArray &list, bool isEdit);

    // The page address of a list or detail path: the server's base address, or the setting
    // "homeworkUrl" with "/client/homework" taken out of the path.
    static QString homeworkAddress(const QString &path);
    // The sub page's size for a size text "w*h" on a screen of `available` size.
    static QSize subWidgetSize(const QString &size, const QSize &available);

public slots:
    void openSubWidget(const QString &url, const QString &size);
    void setReloadMainWidgetCbKey(const QString &key);
    void refreshHomework();

private:
    void loadPage(const QString &address);
    void blankPageLoaded();

    QString reloadKey;
    QString reloadDocument; // the document that set reloadKey
    QString pendingAddress; // loaded once the blank page is there
};
