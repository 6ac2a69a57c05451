#include "updatewidget.h"

#include "extractarguments.h"
#include "thememessagebox.h"
#include "updatecontrol.h"
#include "utils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <qdrawutil.h>

namespace {

// Used both as the layout's inset and as the border widths of the shadow image: the two must
// agree, or the content would cover the shadow or leave a gap beside it.
const QMargins shadowMargins(4, 4, 4, 4);

bool isPelrowLook()
{
    return ExtractArguments::instance()->mainAppName == QLatin1String("pelrow");
}

// The step codes during which a download runs; every other step clears the percent figure.
bool isDownloadingStep(int state)
{
    return state == 1 || state == 3 || state == 5 || state == 7 || state == 9;
}

} // namespace

UpdateWidget::UpdateWidget(QWidget *parent)
    : QWidget(parent)
    , contentWidget(new QWidget(this))
    , progressBar(new QProgressBar(this))
    , stateLabel(new QLabel(this))
    , progressValueLabel(new QLabel(this))
{
    // Without its style sheet the window still works, unstyled.
    QFile styleSheet(QStringLiteral(":/qss/updatewidget.qss"));
    if (styleSheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(styleSheet.readAll()));

    setWindowTitle(tr("Update"));
    setObjectName(QStringLiteral("updateWidget"));
    setFixedSize(568, 408);
    // Without the system frame there is no native title bar, so the window supplies its own close
    // and minimize buttons and handles dragging itself.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Lets the desktop show through where the shadow image is transparent.
    setAttribute(Qt::WA_TranslucentBackground);

    initContent();
    initTitleBar();
    initUpdateControl();
}

// The order matters: quit() only takes effect once the slot running on the worker returns, and
// wait() blocks until then. Only afterwards can the machine be deleted from this thread without
// code of its own still running on the other.
UpdateWidget::~UpdateWidget()
{
    if (!updateControl)
        return;
    updateThread->quit();
    updateThread->wait();
    delete updateThread;
    qDebug() << "thread quit, delete thread";
    delete updateControl;
    qDebug() << "delete updateControl";
}

// A plain call, not a queued one: UpdateControl::start() is entered on the window's thread
// although the object belongs to the worker.
void UpdateWidget::start()
{
    updateControl->start();
}

void UpdateWidget::initContent()
{
    const bool pelrow = isPelrowLook();

    // Style sheet rules select widgets by object name, so a name changed here must be changed in
    // the style sheet too.
    progressBar->setObjectName(pelrow ? QStringLiteral("progressBar_meeting")
                                      : QStringLiteral("progressBar"));
    progressBar->setFixedSize(510, 6);
    progressBar->setTextVisible(false);
    progressBar->setMinimum(0);

    stateLabel->setObjectName(pelrow ? QStringLiteral("stateLabel_meeting")
                                     : QStringLiteral("stateLabel"));
    stateLabel->setFixedSize(470, 20);
    stateLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    progressValueLabel->setObjectName(pelrow ? QStringLiteral("progressValueLabel_meeting")
                                             : QStringLiteral("progressValueLabel"));
    progressValueLabel->setFixedSize(40, 20);
    progressValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *stateRow = new QHBoxLayout;
    stateRow->setContentsMargins(0, 0, 0, 0);
    stateRow->setSpacing(0);
    stateRow->addWidget(stateLabel);
    stateRow->addWidget(progressValueLabel);

    auto *contentLayout = new QVBoxLayout(contentWidget);
    // The widths add up exactly: 568 less 4 + 4 for the shadow and 25 + 25 here leaves 510, the
    // width of the bar and of the two labels together (470 + 40).
    contentLayout->setContentsMargins(25, 330, 25, 40);
    contentLayout->setSpacing(0);
    // Adding the bar and labels to this layout makes contentWidget their parent in place of the
    // window.
    contentLayout->addWidget(progressBar);
    contentLayout->addSpacing(5);
    contentLayout->addLayout(stateRow);

    contentWidget->setObjectName(pelrow ? QStringLiteral("contentWidget_pelrow")
                                        : QStringLiteral("contentWidget"));

    auto *windowLayout = new QHBoxLayout(this);
    windowLayout->setContentsMargins(shadowMargins);
    windowLayout->addWidget(contentWidget);
    raise();
}

void UpdateWidget::initTitleBar()
{
    // Placed over the content, which is created first and so lies below.
    auto *titleLabel = new QLabel(tr("Update"), this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setGeometry(15, 14, 200, 20);

    auto *closeBtn = new QPushButton(this);
    closeBtn->setObjectName(QStringLiteral("closeBtn"));
    closeBtn->setGeometry(533, 10, 24, 24);

    auto *minBtn = new QPushButton(this);
    minBtn->setObjectName(QStringLiteral("minBtn"));
    minBtn->setGeometry(500, 10, 24, 24);

    connect(closeBtn, &QPushButton::clicked, this, &UpdateWidget::closeWidget);
    connect(minBtn, &QPushButton::clicked, this, &QWidget::showMinimized);
}

void UpdateWidget::initUpdateControl()
{
    // The machine's signals are emitted on the worker thread and so arrive queued here.
    updateControl = new UpdateControl;
    connect(updateControl, &UpdateControl::downloadProcessChangeSignal, this,
            &UpdateWidget::downloadProcessChange);
    connect(updateControl, &UpdateControl::updateStateChangeSignal, this,
            &UpdateWidget::updateStateChange);
    connect(updateControl, &UpdateControl::updateErrorNoticeSignal, this,
            &UpdateWidget::updateErrorNotice);
    connect(updateControl, &UpdateControl::updateExitSignal, this, &UpdateWidget::updateExit);

    // The window is the thread's one owner: its destructor stops and deletes it. A deleteLater
    // on finished as well would delete it a second time.
    updateThread = new QThread;
    // Qt refuses to move an object that has a parent, so the machine must stay parentless and be
    // deleted by hand.
    updateControl->moveToThread(updateThread);
    updateThread->start();
}

void UpdateWidget::downloadProcessChange(qlonglong totalSize, qlonglong readySize)
{
    // Packages above 2 GiB do not fit the bar's int range: scale both sizes down alike.
    qlonglong divisor = 1;
    // For 3,000,000,000 bytes the divisor grows to 100, giving a maximum of 30,000,000; with
    // 1,500,000,000 bytes ready the value is 15,000,000, shown as "50 %".
    while (totalSize / divisor > 100000000)
        divisor *= 10;

    // A negative maximum would also move the bar's minimum; treat it as an empty range.
    progressBar->setMaximum(int(qMax<qlonglong>(0, totalSize / divisor)));
    // QProgressBar ignores a value outside its range, so a ready size beyond the total is shown as
    // the maximum instead.
    progressBar->setValue(readySize >= totalSize ? progressBar->maximum()
                                                 : int(readySize / divisor));

    // An empty range (a total of 0 bytes) leaves nothing to fetch: it shows "100 %".
    const int range = progressBar->maximum() - progressBar->minimum();
    const double percent
        = range > 0 ? (progressBar->value() - progressBar->minimum()) * 100.0 / range : 100.0;
    // Zero decimals means rounding: 99.6 already reads "100 %" before the last byte has arrived.
    progressValueLabel->setText(QStringLiteral("%1 %").arg(QString::number(percent, 'f', 0)));
}

void UpdateWidget::updateStateChange(int state, const QString &stateString)
{
    // Only the figure is cleared; the bar keeps its position until the next download report.
    if (!isDownloadingStep(state))
        progressValueLabel->clear();
    stateLabel->setText(stateString);
}

void UpdateWidget::updateErrorNotice(const QString &errorString, bool isShowErrorContent)
{
    // The error text may carry a server's answer or an address: show it as text, never as markup.
    // A notice after a given-up install has several lines (why, what was kept, what failed
    // after); rich text would run them together.
    const QString problem = isShowErrorContent ? errorString.toHtmlEscaped().replace(
                                QLatin1Char('\n'), QStringLiteral("<br/>&nbsp;&nbsp;"))
                                               : tr("There are some minor accidents about update.");
    const QString line1 = QStringLiteral("<span style='color: #FF8567;'>%1</span>").arg(problem);
    const QString line2 = QStringLiteral("<span style='color:  #30BA78;'>%1</span>")
                              .arg(tr("To enjoy the latest version as soon as possible,We "
                                      "recommend download latest version from the official "
                                      "website."));
    const QString line3 = QStringLiteral("<span style='color: #666666;'>%1</span>")
                              .arg(tr("Whether to download from the official website?"));
    const QString text = QStringLiteral("&nbsp;&nbsp;") + line1
        + QStringLiteral("<br/><br/>&nbsp;&nbsp;") + line2 + QStringLiteral("<br/><br/>") + line3;

    if (askYesNo(text) == QDialogButtonBox::Yes) {
        const ExtractArguments *run = ExtractArguments::instance();
        Utils::openDownloadPage(run->mainAppName, run->lang);
    }
    QCoreApplication::exit(0);
}

void UpdateWidget::updateExit()
{
    QCoreApplication::exit(0);
}

// Answering No leaves the update running. Yes ends the event loop, but the destructor still waits
// for the worker's current step to return.
void UpdateWidget::closeWidget()
{
    if (askYesNo(tr("Do you want to exit update?")) == QDialogButtonBox::Yes)
        QCoreApplication::exit(0);
}

QDialogButtonBox::StandardButton UpdateWidget::askYesNo(const QString &text)
{
    const QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Yes | QDialogButtonBox::No;
    // The theme is a template argument and so fixed at compile time, while the edition is known
    // only at run time; hence one call for each.
    if (isPelrowLook())
        return Updater::ThemeMessageBox<1>::question(this, tr("Warning"), text, buttons,
                                                     QDialogButtonBox::Yes);
    return Updater::ThemeMessageBox<0>::question(this, tr("Warning"), text, buttons,
                                                 QDialogButtonBox::Yes);
}

void UpdateWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    isPressed = true;
    // Keeps the cursor's distance from the window's corner. Pressed at (700, 300) with the window
    // at (600, 250), the offset is (100, 50); a move to (720, 310) then puts the window at (620,
    // 260).
    dragOffset = event->globalPos() - pos();
    event->accept();
}

void UpdateWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!isPressed) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    move(event->globalPos() - dragOffset);
    event->accept();
}

void UpdateWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPixmap shadow(QStringLiteral(":/images/shadow.png"));
    // The 4-pixel corners are drawn unscaled and only the edges and centre are stretched, so the
    // shadow keeps its thickness at the window's size.
    qDrawBorderPixmap(&painter, rect(), shadowMargins, shadow, shadow.rect(), shadowMargins,
                      QTileRules(Qt::StretchTile));
}
