#include "meetingnormadialogtitle.h"

#include "enginecore/globalstyle.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

MeetingNormaDialogTitle::MeetingNormaDialogTitle(QWidget *parent)
    : QWidget(parent)
    , titleLabel(new QLabel(this))
    , minButton(new QPushButton(this))
    , closeButton(new QPushButton(this))
{
    GlobalStyle *style = GlobalStyle::getInstance();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(4);
    titleLabel->setObjectName("titleLabel");
    titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    titleLabel->setTextFormat(Qt::PlainText);
    style->applyCurrentFontSize(titleLabel, 14, QFont::DemiBold);
    style->applyCurrentStyle(titleLabel, QStringLiteral("QLabel_BlackTextCr"), false);
    minButton->setObjectName("minButton");
    minButton->setFixedSize(16, 16);
    style->applyCurrentStyle(minButton, QStringLiteral("QPushButton_MinimizeGrayBg"), false);
    closeButton->setObjectName("closeButton");
    closeButton->setFixedSize(16, 16);
    style->applyCurrentStyle(closeButton, QStringLiteral("QPushButton_CloseGrayBg"), false);
    layout->addWidget(titleLabel);
    layout->addWidget(minButton);
    layout->addWidget(closeButton);
    QFile sheet(QStringLiteral(":/im/qss/meeting/meetingnormadialogtitle.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));
    setFixedHeight(44);
}
