#pragma once
// The window in which a homework page shows its images and edits one of them: a frameless,
// application-modal top-level window that deletes itself when it closes. Created with the
// page's image records (see the homework page protocol), the index shown first (-1: one
// image, opened at once in the editor) and whether the page allows editing; the opener
// keeps no pointer and only receives the two signals, emitted when the window closes by
// its close button (or by removing its last image, or after an edit-only re-upload), and
// only when editing was allowed.
//
// Images are fetched into the homework folder (HomeworkUtils): a local copy is shown
// without asking the server. A record's names never leave that folder: a name that would
// is refused like a failed download. GUI thread.

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class EmoticonMenu;
class FramelessHelper;
class ImageViewer;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;
class UploadImageByQRCodeWidget;
class VunFontBox;
class VunMenu;
class WaitingSpinnerWidget;

namespace VunEngine {
class WebProxyEngine;
}

class HomeworkImagePreview : public QWidget
{
    Q_OBJECT

public:
    enum DownloadFileType { Src = 0, SrcSource = 1, Qal = 2 };
    Q_ENUM(DownloadFileType)

    // How long the busy indicator shows at the most; the fetch or upload it shows goes on.
    static constexpr int kSpinnerLimitMs = 10000;

    HomeworkImagePreview(const QJsonArray &list, int index, bool editAllowed,
                         QWidget *parent = nullptr);
    ~HomeworkImagePreview() override;

    // Tests check the limit with a shorter one; the product keeps kSpinnerLimitMs. A running
    // indicator starts its limit afresh.
    void setSpinnerLimit(int ms);

    // What the window holds now (for its owner's checks and tests).
    QJsonArray imageList() const { return list; }
    int currentIndex() const { return index; }
    QString currentLocalPath() const { return localPath; }
    QString currentRemoteUrl() const { return remoteUrl; }
    QPixmap currentPixmap() const { return pixmap; }
    // Whether the image asked for last is the one on screen (no fetch running or failed).
    bool isImageShown() const { return hasImage(); }
    bool isEditing() const { return editing; }
    bool isEditOnly() const { return editOnly; }
    // 0 Edit and Remove, 1 Done, 2 Revert, 3 none.
    int buttonMode() const { return mode; }

signals:
    void signalImageViewChange(const QJsonArray &list);
    void signalImageEditChange(const QJsonObject &record);

private slots:
    // Viewing.
    void closeBtnSlot();
    void maxBtnSlot();
    void leftSwitchBtnSlot();
    void rightSwitchBtnSlot();
    void setRestoreBtnVisible(bool visible);
    void adaptBtnSlot();
    void restoreBtnSlot();
    void zoomoutBtnSlot();
    void zoominBtnSlot();
    void rotateBtnSlot();
    void shareBtnSlot();
    void saveBtnSlot();
    void removeBtnSlot();
    void imageSizeChange(double scale);
    void downloadHomeworkImage(DownloadFileType type);
    void downloadHomeworkImageSlot(const QString &url, const QByteArray &data, int networkError,
                                   const QString &text);
    void initLoadingWidget();
    void startLoading(const QString &text);
    void stopLoading();
    void loadingTimeOutSlot();

    // Editing.
    void editBtnSlot();
    void backBtnSlot();
    void dragBtnSlot();
    void selectBtnSlot();
    void penBtnSlot();
    void textBtnSlot();
    void insertImageBtnSlot();
    void shotBtnSlot();
    void onMenuShot();
    void onMenuShotWithHide();
    void onUploadImageByQrcode();
    void onShotFinished();
    void onShotCanceled();
    void onUploadImageByQrCodeFinish(const QPixmap &image);
    void deleteBtnSlot();
    void finishBtnSlot();
    void initBtnSlot();
    void insertPixmap(const QString &file);
    void uploadHomeworkImage(const QString &path, const QString &extra = QString());
    void uploadHomeworkImage(const QByteArray &data);
    void uploadHomeworkImageSlot(const QJsonObject &reply, int networkError, int errorNo,
                                 const QString &text);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Layout (homeworkimagepreview.cpp).
    void buildTitleBar(QHBoxLayout *layout);
    QWidget *buildToolBar();
    QWidget *buildEditGroup();
    void buildFloatingButtons();
    void buildPopups();
    // A 36 x 36 picture button of the tool bar; `picture` names its images in the homework
    // pictures (normal, "_hover" and "_disabled").
    QPushButton *toolButton(const QString &objectName, const QString &toolTip,
                            const QString &picture);
    void placeFloatingButtons();
    void setButtonMode(int mode);
    void updateButtonMode();
    void updateSwitchButtons();
    void updateZoomButtons();
    void updateRestoreEnabled();

    // Fetching (homeworkimagepreview_fetch.cpp).
    void showPixmap(const QPixmap &image);
    void fitWindowToImage();
    bool hasImage() const;
    void restoreShown();

    // Editing (homeworkimagepreview_editor.cpp).
    void setEditing(bool on);
    bool hasEdits() const;
    bool hasDrawingEdits() const;
    void editorButtonMode();
    void closeQrWidget();
    void placePopup(QWidget *button, QWidget *popup);
    QWidget *popupFor(QObject *button) const;

    // State.
    VunEngine::WebProxyEngine *engine = nullptr;
    QJsonArray list;
    int index = 0;
    bool editOnly = false;
    bool editAllowed = false;
    bool editing = false;
    bool firstShow = true;
    QString remoteUrl;
    QString localPath;
    QString uploadPath;
    DownloadFileType downloadType = Src;
    bool isOriginal = false;
    bool isSourceShown = false;
    bool enteringEdit = true;
    QPixmap pixmap;
    bool originalSizeMode = false;
    bool hideForShot = false;
    QPointer<UploadImageByQRCodeWidget> qrWidget;
    WaitingSpinnerWidget *spinner = nullptr;
    QTimer *spinnerTimer = nullptr;
    int mode = 3;

    // What is on screen, so that a failed fetch can fall back to it; shownIndex -1 while
    // nothing is shown.
    int shownIndex = -1;
    QString shownLocalPath;
    QString shownRemoteUrl;
    DownloadFileType shownType = Src;
    bool shownOriginal = false;
    bool shownSource = false;
    // The local file each running download is stored under, by its address.
    QHash<QString, QString> pendingDownloads;
    // The index each running download was asked for, by its address.
    QHash<QString, int> pendingIndexes;
    // The record index each running re-upload replaces, by its file.
    QHash<QString, int> pendingUploads;

    // Widgets.
    FramelessHelper *framelessHelper = nullptr;
    QWidget *mainWidget = nullptr;
    QWidget *m_titleBar = nullptr;
    QPushButton *m_backBtn = nullptr;
    QPushButton *m_maxBtn = nullptr;
    QPushButton *closeBtn = nullptr;
    ImageViewer *imageViewer = nullptr;
    QWidget *m_toolBar = nullptr;
    QWidget *viewGroup = nullptr;
    QWidget *editGroup = nullptr;
    QPushButton *m_adaptBtn = nullptr;
    QPushButton *m_restoreBtn = nullptr;
    QPushButton *m_zoomInBtn = nullptr;
    QPushButton *m_zoomOutBtn = nullptr;
    QPushButton *m_rotateBtn = nullptr;
    QPushButton *shareBtn = nullptr;
    QPushButton *saveBtn = nullptr;
    QPushButton *m_editBtn = nullptr;
    QWidget *modeBox = nullptr;
    QPushButton *m_removeBtn = nullptr;
    QPushButton *m_finishBtn = nullptr;
    QPushButton *m_initBtn = nullptr;
    QPushButton *m_leftSwitchBtn = nullptr;
    QPushButton *m_rightSwitchBtn = nullptr;
    QButtonGroup *toolGroup = nullptr;
    QToolButton *m_dragBtn = nullptr;
    QToolButton *m_selectBtn = nullptr;
    QToolButton *m_penBtn = nullptr;
    QToolButton *m_textBtn = nullptr;
    QPushButton *insertImageBtn = nullptr;
    QPushButton *m_shotBtn = nullptr;
    QPushButton *m_emoticonBtn = nullptr;
    QPushButton *deleteBtn = nullptr;
    VunFontBox *penBox = nullptr;
    VunFontBox *textBox = nullptr;
    VunMenu *shotMenu = nullptr;
    QWidget *shotCarpace = nullptr;
    EmoticonMenu *emoticonMenu = nullptr;
};
