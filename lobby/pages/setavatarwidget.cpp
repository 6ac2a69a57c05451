#include "setavatarwidget.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SetAvatarWidget::SetAvatarWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("SetAvatarWidget");
    setWindowTitle(tr("Complete your profile"));
    // A window beside the main window: closing it must not end the client.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto *text = new QLabel(tr("Add a nickname and a photo so that others know you."), this);
    auto *later = new QPushButton(tr("Later"), this);
    connect(later, &QPushButton::clicked, this, &SetAvatarWidget::back);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(text);
    layout->addWidget(later, 0, Qt::AlignRight);
}
