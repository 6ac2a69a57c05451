#pragma once
// The small window a stand-in shows where the real library or program would open something
// of its own (a meeting, a chat, a file's preview): a title, a wrapped text saying what would
// open, and an OK button. It is not modal, deletes itself when closed, and lies over
// `parent`'s window when one is given (a child window of it, gone with it).

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

// Shows the notice and returns it. Its object name is "standInNotice"; the labels are
// "noticeTitle" and "noticeText", the button "noticeOkButton".
inline QDialog *showStandInNotice(QWidget *parent, const QString &title, const QString &text)
{
    auto *notice = new QDialog(parent ? parent->window() : nullptr);
    notice->setObjectName(QStringLiteral("standInNotice"));
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setAttribute(Qt::WA_QuitOnClose, false);
    notice->setWindowTitle(title);
    notice->setStyleSheet(QStringLiteral("QDialog#standInNotice{background:#FFFFFF;}"
                                         "QLabel#noticeTitle{color:#202020;font-size:16px;"
                                         "font-weight:bold;}"
                                         "QLabel#noticeText{color:#606060;font-size:13px;}"));
    auto *titleLabel = new QLabel(title, notice);
    titleLabel->setObjectName(QStringLiteral("noticeTitle"));
    auto *textLabel = new QLabel(text, notice);
    textLabel->setObjectName(QStringLiteral("noticeText"));
    textLabel->setWordWrap(true);
    textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *ok = new QPushButton(QDialog::tr("OK"), notice);
    ok->setObjectName(QStringLiteral("noticeOkButton"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, notice, &QDialog::accept);
    auto *layout = new QVBoxLayout(notice);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    layout->addWidget(titleLabel);
    layout->addWidget(textLabel);
    layout->addWidget(ok, 0, Qt::AlignRight);
    notice->setMinimumWidth(320);
    notice->setMaximumWidth(420);
    notice->show();
    notice->raise();
    notice->activateWindow();
    return notice;
}
