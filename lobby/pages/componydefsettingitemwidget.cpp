/*
 * Draws one row and turns a click on its button into clickedSetDefaultButton, leaving the change
 * of default to whoever listens. The default mark has no field of its own: setDefault() writes it
 * into the button's caption and enabled state, and isDefault() reads it back from there.
 */
#include "componydefsettingitemwidget.h"

#include "enginecore/globalstyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

ComponyDefSettingItemWidget::ComponyDefSettingItemWidget(QWidget *parent)
    : QWidget(parent)
    , nameLabel(new QLabel(this))
    , defaultButton(new QPushButton(this))
{
    setObjectName("ComponyDefSettingItemWidget");
    GlobalStyle::getInstance()->applyCurrentStyle(
        this, QStringLiteral("QWidget_BorderImage_ItemWhiteBg"), false);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(30, 27, 30, 27);
    // Institution names come from the service: never read as markup.
    nameLabel->setObjectName("nameLabel");
    nameLabel->setTextFormat(Qt::PlainText);
    defaultButton->setObjectName("defaultButton");
    defaultButton->setFixedSize(70, 26);
    GlobalStyle::getInstance()->applyCurrentStyle(
        defaultButton, QStringLiteral("QPushButton_WhiteBgBlueTextCr"), false);
    layout->addWidget(nameLabel);
    layout->addStretch();
    layout->addWidget(defaultButton);
    connect(defaultButton, &QPushButton::clicked, this,
            &ComponyDefSettingItemWidget::clickedSetDefaultButton);
    // Gives the button its first caption, so a new row starts out as not the default.
    setDefault(false);
}

void ComponyDefSettingItemWidget::setText(const QString &text)
{
    nameLabel->setText(text);
}

QString ComponyDefSettingItemWidget::text() const
{
    return nameLabel->text();
}

void ComponyDefSettingItemWidget::setDefault(bool on)
{
    defaultButton->setText(on ? tr("Default") : tr("Set Default"));
    defaultButton->setEnabled(!on);
}

bool ComponyDefSettingItemWidget::isDefault() const
{
    // Disabling the button or the row for another reason would make the row report itself as the
    // default.
    return !defaultButton->isEnabled();
}

// A QWidget subclass shows a style sheet background only if it draws PE_Widget itself.
void ComponyDefSettingItemWidget::paintEvent(QPaintEvent *event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.end();
    QWidget::paintEvent(event);
}
