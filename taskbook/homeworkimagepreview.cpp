// Construction, layout, the floating buttons, button modes, maximise, close and the busy
// indicator of the image preview window.
#include "homeworkimagepreview.h"

#include "emoticonmenu.h"
#include "sharedui/imageviewer.h"
#include "webgateway.h"
#include "widgetkit/framelesshelper.h"
#include "widgetkit/vunfontbox.h"
#include "widgetkit/vunmenu.h"
#include "widgetkit/waitingspinnerwidget.h"

#include <QAction>
#include <QButtonGroup>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <qdrawutil.h>

namespace {
const int kTitleBarHeight = 32;
const int kToolBarHeight = 60;
const int kGap = 16;
// A picture of the homework pictures with its greyed image for a disabled button.
QIcon pictureIcon(const QString &picture)
{
    const QString base = QStringLiteral(":/homework/images/homework/") + picture;
    QIcon icon(base + ".svg");
    icon.addFile(base + "_disabled.svg", QSize(), QIcon::Disabled);
    return icon;
}
} // namespace

HomeworkImagePreview::HomeworkImagePreview(const QJsonArray &list, int index, bool editAllowed,
                                           QWidget *parent)
    : QWidget(parent)
    , list(list)
    , index(index)
    , editOnly(index == -1)
    , editAllowed(editAllowed)
{
    QFile qss(":/im/qss/homework/HomeworkImagePreview.qss");
    setStyleSheet(qss.open(QIODevice::ReadOnly) ? QString::fromUtf8(qss.readAll()) : QString());

    setWindowTitle(tr("Image preview"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setMinimumSize(858, 516);
    resize(858, 516);

    auto *windowLayout = new QVBoxLayout(this);
    windowLayout->setContentsMargins(4, 4, 4, 4);
    windowLayout->setSpacing(0);
    mainWidget = new QWidget(this);
    mainWidget->setObjectName("mainWidget");
    mainWidget->setAttribute(Qt::WA_StyledBackground);
    windowLayout->addWidget(mainWidget);
    auto *mainLayout = new QVBoxLayout(mainWidget);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    m_titleBar = new QWidget(mainWidget);
    m_titleBar->setObjectName("m_titleBar");
    m_titleBar->setAttribute(Qt::WA_StyledBackground);
    m_titleBar->setFixedHeight(kTitleBarHeight);
    auto *titleLayout = new QHBoxLayout(m_titleBar);
    titleLayout->setContentsMargins(10, 0, 10, 0);
    titleLayout->setSpacing(0);
    buildTitleBar(titleLayout);
    mainLayout->addWidget(m_titleBar);

    imageViewer = new ImageViewer(mainWidget);
    imageViewer->setObjectName(QStringLiteral("imageViewer"));
    // The viewer carries its sheet itself, so the window's rules stay beneath it.
    QFile viewerSheet(QStringLiteral(":/im/qss/homework/HomeworkImageViewer.qss"));
    if (viewerSheet.open(QIODevice::ReadOnly))
        imageViewer->setStyleSheet(QString::fromUtf8(viewerSheet.readAll()));
    imageViewer->setIsOnline(false);
    imageViewer->setAuthority(true);
    imageViewer->setEnableEdit(false);
    imageViewer->setMoleName("HomeworkImagePreview");
    mainLayout->addWidget(imageViewer, 1);
    connect(imageViewer, &ImageViewer::imageSizeChange, this,
            &HomeworkImagePreview::imageSizeChange);
    connect(imageViewer, &ImageViewer::signalShotFinished, this,
            &HomeworkImagePreview::onShotFinished, Qt::QueuedConnection);
    connect(imageViewer, &ImageViewer::signalShotCanceled, this,
            &HomeworkImagePreview::onShotCanceled, Qt::QueuedConnection);
    connect(imageViewer, &ImageViewer::signalDataModified, this, [this] {
        if (editing)
            setButtonMode(hasEdits() ? 1 : 2);
    });

    m_toolBar = buildToolBar();
    mainLayout->addWidget(m_toolBar);
    buildFloatingButtons();
    buildPopups();
    setRestoreBtnVisible(true);

    initLoadingWidget();

    framelessHelper = new FramelessHelper(this);
    framelessHelper->activateOn(this);
    framelessHelper->setTopTitle(true, kTitleBarHeight + 4);
    framelessHelper->setResizableArea(QMargins(4, 4, 4, 4));
    framelessHelper->setWidgetMovable(true);
    framelessHelper->setWidgetResizable(true);
    framelessHelper->setRubberBandOnMove(false);
    framelessHelper->setRubberBandOnResize(false);

    engine = VunEngine::WebProxyEngine::createInstance(this);
    connect(engine, &VunEngine::WebProxyEngine::downloadFileFinished, this,
            &HomeworkImagePreview::downloadHomeworkImageSlot);
    connect(engine, &VunEngine::WebProxyEngine::uploadHomeworkImageFinished, this,
            &HomeworkImagePreview::uploadHomeworkImageSlot);

    if (this->index == -1)
        this->index = 0;
    placeFloatingButtons();
    if (editOnly)
        editBtnSlot();
    else
        backBtnSlot();
}

HomeworkImagePreview::~HomeworkImagePreview()
{
    closeQrWidget();
}

void HomeworkImagePreview::buildTitleBar(QHBoxLayout *layout)
{
    m_backBtn = new QPushButton(tr("Back"), m_titleBar);
    m_backBtn->setObjectName("m_backBtn");
    m_backBtn->setFixedSize(60, 24);
    // The hovered image comes from the style sheet: a push button draws its icon's Active
    // image while it has the focus, not while it is hovered.
    m_backBtn->setIcon(QIcon(":/homework/images/homework/back.svg"));
    m_backBtn->setIconSize(QSize(12, 12));
    connect(m_backBtn, &QPushButton::clicked, this, &HomeworkImagePreview::backBtnSlot);

    m_maxBtn = new QPushButton(m_titleBar);
    m_maxBtn->setObjectName("m_maxBtn");
    m_maxBtn->setFixedSize(24, 24);
    m_maxBtn->setCursor(Qt::PointingHandCursor);
    m_maxBtn->setFocusPolicy(Qt::NoFocus);
    m_maxBtn->setProperty("isMaximized", false);
    connect(m_maxBtn, &QPushButton::clicked, this, &HomeworkImagePreview::maxBtnSlot);

    closeBtn = new QPushButton(m_titleBar);
    closeBtn->setObjectName("closeBtn");
    closeBtn->setFixedSize(24, 24);
    closeBtn->setCursor(Qt::PointingHandCursor);
    closeBtn->setFocusPolicy(Qt::NoFocus);
    connect(closeBtn, &QPushButton::clicked, this, &HomeworkImagePreview::closeBtnSlot);

    layout->addWidget(m_backBtn);
    layout->addStretch();
    layout->addWidget(m_maxBtn);
    layout->addSpacing(10);
    layout->addWidget(closeBtn);
}

QPushButton *HomeworkImagePreview::toolButton(const QString &objectName, const QString &toolTip,
                                              const QString &picture)
{
    auto *button = new QPushButton;
    button->setObjectName(objectName);
    button->setToolTip(toolTip);
    button->setFixedSize(36, 36);
    button->setCursor(Qt::ArrowCursor);
    // The hovered picture comes from the style sheet (see the back button).
    button->setIcon(pictureIcon(picture));
    button->setIconSize(QSize(20, 20));
    return button;
}

QWidget *HomeworkImagePreview::buildToolBar()
{
    auto *bar = new QWidget(mainWidget);
    bar->setObjectName("m_toolBar");
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(kToolBarHeight);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();

    auto *fitBox = new QWidget(bar);
    fitBox->setFixedSize(36, 36);
    m_adaptBtn = toolButton("m_adaptBtn", tr("Adaptive image size"), "adapt");
    m_restoreBtn = toolButton("m_restoreBtn", tr("Original image size"), "restore");
    m_adaptBtn->setParent(fitBox);
    m_restoreBtn->setParent(fitBox);
    connect(m_adaptBtn, &QPushButton::clicked, this, &HomeworkImagePreview::adaptBtnSlot);
    connect(m_restoreBtn, &QPushButton::clicked, this, &HomeworkImagePreview::restoreBtnSlot);
    layout->addWidget(fitBox);
    layout->addSpacing(kGap);

    m_zoomInBtn = toolButton("m_zoomInBtn", tr("Zoom in"), "zoomin");
    m_zoomOutBtn = toolButton("m_zoomOutBtn", tr("Zoom out"), "zoomout");
    m_rotateBtn = toolButton("m_rotateBtn", tr("Rotate"), "rotate");
    connect(m_zoomInBtn, &QPushButton::clicked, this, &HomeworkImagePreview::zoominBtnSlot);
    connect(m_zoomOutBtn, &QPushButton::clicked, this, &HomeworkImagePreview::zoomoutBtnSlot);
    connect(m_rotateBtn, &QPushButton::clicked, this, &HomeworkImagePreview::rotateBtnSlot);
    for (QPushButton *button : { m_zoomInBtn, m_zoomOutBtn, m_rotateBtn }) {
        layout->addWidget(button);
        layout->addSpacing(kGap);
    }

    viewGroup = new QWidget(bar);
    auto *viewLayout = new QHBoxLayout(viewGroup);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    viewLayout->setSpacing(0);
    shareBtn = toolButton("shareBtn", tr("Share"), "share");
    saveBtn = toolButton("saveBtn", tr("Save"), "save");
    connect(shareBtn, &QPushButton::clicked, this, &HomeworkImagePreview::shareBtnSlot);
    connect(saveBtn, &QPushButton::clicked, this, &HomeworkImagePreview::saveBtnSlot);
    viewLayout->addWidget(shareBtn);
    viewLayout->addSpacing(kGap);
    viewLayout->addWidget(saveBtn);
    layout->addWidget(viewGroup);
    layout->addSpacing(kGap);

    editGroup = buildEditGroup();
    editGroup->setParent(bar);
    layout->addWidget(editGroup);
    layout->addSpacing(kGap);
    layout->addStretch();
    return bar;
}

QWidget *HomeworkImagePreview::buildEditGroup()
{
    auto *group = new QWidget;
    auto *layout = new QHBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *line = new QLabel(group);
    line->setObjectName("separateLine");
    line->setFixedSize(1, 25);
    layout->addWidget(line);
    layout->addSpacing(kGap);

    auto tool
        = [group](const QString &name, const QString &tip, const QString &icon, const char *ext) {
              auto *button = new QToolButton(group);
              button->setObjectName(name);
              button->setToolTip(tip);
              button->setCheckable(true);
              // Only a raised-on-hover tool button is drawn with its icon's hover image.
              button->setAutoRaise(true);
              button->setFixedSize(36, 36);
              button->setIconSize(QSize(36, 36));
              button->setCursor(Qt::ArrowCursor);
              const QString base = QStringLiteral(":/homework/images/homework/") + icon;
              QIcon set;
              set.addFile(base + ext, QSize(36, 36), QIcon::Normal, QIcon::Off);
              set.addFile(base + "_pressed" + ext, QSize(36, 36), QIcon::Normal, QIcon::On);
              set.addFile(base + "_hover" + ext, QSize(36, 36), QIcon::Active, QIcon::Off);
              button->setIcon(set);
              return button;
          };
    m_dragBtn = tool("m_dragBtn", tr("Drag"), "drag", ".svg");
    m_selectBtn = tool("m_selectBtn", tr("Select & Move"), "select", ".svg");
    m_penBtn = tool("m_penBtn", tr("Paint Brush"), "pen", ".png");
    m_textBtn = tool("m_textBtn", tr("Text Box"), "word", ".png");
    toolGroup = new QButtonGroup(group);
    toolGroup->setExclusive(true);
    for (QToolButton *button : { m_dragBtn, m_selectBtn, m_penBtn, m_textBtn }) {
        toolGroup->addButton(button);
        layout->addWidget(button);
        layout->addSpacing(kGap);
    }
    connect(m_dragBtn, &QToolButton::clicked, this, &HomeworkImagePreview::dragBtnSlot);
    connect(m_selectBtn, &QToolButton::clicked, this, &HomeworkImagePreview::selectBtnSlot);
    connect(m_penBtn, &QToolButton::clicked, this, &HomeworkImagePreview::penBtnSlot);
    connect(m_textBtn, &QToolButton::clicked, this, &HomeworkImagePreview::textBtnSlot);

    insertImageBtn = toolButton("insertImageBtn", tr("Insert Image"), "insertimage");
    m_shotBtn = toolButton("m_shotBtn", tr("Shot"), "shot");
    m_emoticonBtn = toolButton("m_emoticonBtn", tr("Emotion"), "emoticon");
    deleteBtn = toolButton("deleteBtn", tr("Delete"), "delete");
    connect(insertImageBtn, &QPushButton::clicked, this, &HomeworkImagePreview::insertImageBtnSlot);
    connect(deleteBtn, &QPushButton::clicked, this, &HomeworkImagePreview::deleteBtnSlot);
    for (QPushButton *button : { insertImageBtn, m_shotBtn, m_emoticonBtn, deleteBtn }) {
        button->setParent(group);
        layout->addWidget(button);
        if (button != deleteBtn)
            layout->addSpacing(kGap);
    }
    return group;
}

void HomeworkImagePreview::buildFloatingButtons()
{
    m_editBtn = new QPushButton(tr("Edit"), this);
    m_editBtn->setObjectName("m_editBtn");
    m_editBtn->setFixedSize(60, 24);
    // The button only acts on an image that is on screen; the edit-only start enters the
    // editor directly.
    connect(m_editBtn, &QPushButton::clicked, this, [this] {
        if (hasImage())
            editBtnSlot();
    });

    modeBox = new QWidget(this);
    modeBox->setFixedSize(60, 24);
    m_removeBtn = new QPushButton(tr("Remove"), modeBox);
    m_removeBtn->setObjectName("m_removeBtn");
    m_finishBtn = new QPushButton(tr("Done"), modeBox);
    m_finishBtn->setObjectName("m_finishBtn");
    m_initBtn = new QPushButton(tr("Revert"), modeBox);
    m_initBtn->setObjectName("m_initBtn");
    for (QPushButton *button : { m_removeBtn, m_finishBtn, m_initBtn })
        button->setGeometry(0, 0, 60, 24);
    connect(m_removeBtn, &QPushButton::clicked, this, &HomeworkImagePreview::removeBtnSlot);
    connect(m_finishBtn, &QPushButton::clicked, this, &HomeworkImagePreview::finishBtnSlot);
    connect(m_initBtn, &QPushButton::clicked, this, &HomeworkImagePreview::initBtnSlot);

    auto switchButton = [this](const char *name, const QString &picture) {
        auto *button = new QPushButton(this);
        button->setObjectName(name);
        button->setFixedSize(50, 50);
        button->setIcon(pictureIcon(picture));
        button->setIconSize(QSize(24, 24));
        return button;
    };
    m_leftSwitchBtn = switchButton("m_leftSwitchBtn", "switch_left");
    m_rightSwitchBtn = switchButton("m_rightSwitchBtn", "switch_right");
    connect(m_leftSwitchBtn, &QPushButton::clicked, this, &HomeworkImagePreview::leftSwitchBtnSlot);
    connect(m_rightSwitchBtn, &QPushButton::clicked, this,
            &HomeworkImagePreview::rightSwitchBtnSlot);
}

// Has to follow buildToolBar, because the event filters at the end are installed on buttons
// created there.
void HomeworkImagePreview::buildPopups()
{
    penBox = new VunFontBox(Qt::DownArrow, true, this, 1);
    penBox->setShape(0);
    penBox->setSize(2);
    penBox->setColor(4);
    penBox->hide();
    textBox = new VunFontBox(Qt::DownArrow, false, this, 1);
    textBox->setSize(2);
    textBox->setColor(4);
    textBox->hide();
    // Connected after the starting values are set, so nothing the setters emit reaches the slots
    // during construction. Each later change of a setting runs the same slot as a click on the
    // tool button.
    connect(penBox, &VunFontBox::shapeChanged, this, &HomeworkImagePreview::penBtnSlot);
    connect(penBox, &VunFontBox::sizeChanged, this, &HomeworkImagePreview::penBtnSlot);
    connect(penBox, &VunFontBox::colorChanged, this, &HomeworkImagePreview::penBtnSlot);
    connect(textBox, &VunFontBox::sizeChanged, this, &HomeworkImagePreview::textBtnSlot);
    connect(textBox, &VunFontBox::colorChanged, this, &HomeworkImagePreview::textBtnSlot);
    connect(textBox, &VunFontBox::textFontSizeSettingChanged, this,
            &HomeworkImagePreview::textBtnSlot);

    shotMenu = new VunMenu(this);
    shotMenu->setItemMargins(QMargins(16, 0, 16, 0));
    connect(shotMenu->addAction(tr("Screenshot")), &QAction::triggered, this,
            &HomeworkImagePreview::onMenuShot);
    connect(shotMenu->addAction(tr("Screenshot&hide")), &QAction::triggered, this,
            &HomeworkImagePreview::onMenuShotWithHide);
    connect(shotMenu->addAction(tr("Upload picture by QR code")), &QAction::triggered, this,
            &HomeworkImagePreview::onUploadImageByQrcode);
    shotMenu->adjustSize();
    // The menu is not laid out yet: its width is the one its rows ask for.
    shotMenu->setArrow(QSize(14, 7), Qt::BottomEdge, (shotMenu->sizeHint().width() - 14) / 2);
    shotCarpace = shotMenu->carpace(this);
    shotCarpace->adjustSize();
    shotCarpace->hide();

    emoticonMenu = new EmoticonMenu(this);
    emoticonMenu->adjustSize();
    emoticonMenu->hide();
    connect(emoticonMenu, &EmoticonMenu::selected, this, &HomeworkImagePreview::insertPixmap);

    // The casts give the braced list one element type, since tool buttons, push buttons and the
    // menu's wrapper share no closer one that the loop could use.
    for (QObject *watched :
         { static_cast<QObject *>(m_penBtn), static_cast<QObject *>(m_textBtn),
           static_cast<QObject *>(m_shotBtn), static_cast<QObject *>(m_emoticonBtn),
           static_cast<QObject *>(shotCarpace) })
        watched->installEventFilter(this);
}

// Places the buttons from the window's current size. At 858 x 516, modeBox goes to (770, 471) and
// Edit to x = 770 - 16 - 60 = 694, both within the tool bar's band from 452 to 512; the switch
// buttons go to y = 233, at x = 20 and x = 788.
void HomeworkImagePreview::placeFloatingButtons()
{
    modeBox->move(width() - modeBox->width() - 28, height() - modeBox->height() - 21);
    m_editBtn->move(modeBox->x() - 16 - m_editBtn->width(), modeBox->y());
    m_leftSwitchBtn->move(20, (height() - m_leftSwitchBtn->height()) / 2);
    m_rightSwitchBtn->move(width() - m_rightSwitchBtn->width() - 20,
                           (height() - m_rightSwitchBtn->height()) / 2);
    // Raised because they overlap the tool bar and would otherwise depend on the order in which
    // the children were created.
    modeBox->raise();
    m_editBtn->raise();
}

// Mode 0 shows Edit and Remove, 1 shows Done, 2 shows Revert and 3 shows none of them. Edit lies
// outside modeBox, so it needs its own call even when the box is hidden.
void HomeworkImagePreview::setButtonMode(int newMode)
{
    mode = newMode;
    m_editBtn->setVisible(mode == 0);
    m_removeBtn->setVisible(mode == 0);
    m_finishBtn->setVisible(mode == 1);
    m_initBtn->setVisible(mode == 2);
    modeBox->setVisible(mode != 3);
}

// In the editor the choice is left to editorButtonMode. In the viewer it depends only on
// editAllowed: mode 0 if editing is permitted, otherwise 3.
void HomeworkImagePreview::updateButtonMode()
{
    if (editOnly || editing)
        editorButtonMode();
    else
        setButtonMode(editAllowed ? 0 : 3);
}

// Browsing needs at least two images and is off during an edit. The ends do not wrap: with three
// images the left button is disabled at index 0 and the right one at index 2.
void HomeworkImagePreview::updateSwitchButtons()
{
    if (editing || editOnly || list.size() < 2) {
        m_leftSwitchBtn->hide();
        m_rightSwitchBtn->hide();
        return;
    }
    m_leftSwitchBtn->show();
    m_rightSwitchBtn->show();
    m_leftSwitchBtn->raise();
    m_rightSwitchBtn->raise();
    m_leftSwitchBtn->setEnabled(index > 0);
    m_rightSwitchBtn->setEnabled(index < list.size() - 1);
}

void HomeworkImagePreview::closeBtnSlot()
{
    // Emitted before close, while HomeworkBaseWidget still has this window in its key table; once
    // the window is destroyed, the entry is gone and the result would lose its call. Without
    // permission to edit, the window closes and reports nothing.
    if (editAllowed) {
        if (editOnly)
            emit signalImageEditChange(list.at(0).toObject());
        else
            emit signalImageViewChange(list);
    }
    close();
}

void HomeworkImagePreview::maxBtnSlot()
{
    const bool wasMaximized = isMaximized();
    m_maxBtn->setProperty("isMaximized", !wasMaximized);
    // A changed property does not restyle a widget by itself; unpolish and polish make the style
    // sheet apply its rules for "isMaximized" again.
    m_maxBtn->style()->unpolish(m_maxBtn);
    m_maxBtn->style()->polish(m_maxBtn);
    // The button moves away from under the cursor as the window changes size, so the hover mark is
    // cleared by hand to keep it from staying lit.
    m_maxBtn->setAttribute(Qt::WA_UnderMouse, false);
    m_maxBtn->update();
    if (wasMaximized) {
        layout()->setContentsMargins(4, 4, 4, 4);
        framelessHelper->setWidgetMovable(true);
        showNormal();
    } else {
        // Maximised, the window has no use for a border to draw or grab, so the content fills it
        // to the edge and dragging is switched off. The other branch restores both.
        layout()->setContentsMargins(0, 0, 0, 0);
        framelessHelper->setWidgetMovable(false);
        showMaximized();
    }
}

void HomeworkImagePreview::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The title bar's geometry is relative to mainWidget, while the event's position is relative
    // to the window. Adding mainWidget's position, (4, 4) normally and (0, 0) when maximised,
    // brings both into the same coordinates.
    if (event->button() == Qt::LeftButton
        && m_titleBar->geometry().translated(mainWidget->pos()).contains(event->pos()))
        maxBtnSlot();
    QWidget::mouseDoubleClickEvent(event);
}

void HomeworkImagePreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFloatingButtons();
    // In original-size mode a resize leaves the restore button's state as it is.
    if (!originalSizeMode)
        updateRestoreEnabled();
}

void HomeworkImagePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPixmap frame(":/images/background.png");
    // Without the picture nothing is painted, and the margin around mainWidget stays transparent.
    if (frame.isNull())
        return;
    // A border image: corners kept, edges and centre stretched.
    qDrawBorderPixmap(&painter, rect(), QMargins(4, 4, 4, 4), frame);
}

void HomeworkImagePreview::initLoadingWidget()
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
    connect(spinnerTimer, &QTimer::timeout, this, &HomeworkImagePreview::loadingTimeOutSlot);
}

void HomeworkImagePreview::setSpinnerLimit(int ms)
{
    spinnerTimer->setInterval(ms);
}

void HomeworkImagePreview::startLoading(const QString &text)
{
    // Stopped before the text changes, so a call during a running display starts it afresh;
    // starting the timer again likewise gives the new text its full ten seconds.
    spinner->stop();
    spinner->setText(text);
    spinner->start();
    spinnerTimer->start();
}

// May be called when nothing is loading, for example after the timeout has already removed the
// indicator.
void HomeworkImagePreview::stopLoading()
{
    if (spinnerTimer->isActive())
        spinnerTimer->stop();
    spinner->stop();
    spinner->hide();
    spinner->repaint();
}

void HomeworkImagePreview::loadingTimeOutSlot()
{
    // Only the indicator ends here; a running request is not cancelled, and its answer still
    // reaches its slot.
    stopLoading();
}
