#pragma once
// The small window a stand-in shows where the real library or program would open something
// of its own (a meeting, a chat, a file's preview): a title, a wrapped text saying what would
// open, and an OK button. It is not modal, deletes itself when closed, and lies over
// `parent`'s window when one is given (a child window of it, gone with it). A window has at
// most one: a second notice for the same window takes the place of the first.

#include <QApplication>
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
    QWidget *owner = parent ? parent->window() : nullptr;
    // Notices open at the same place over their window: a second one would hide the first
    // exactly, and its OK would seem to do nothing. The one shown says the latest thing.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *shown = qobject_cast<QDialog *>(widget);
        if (!shown || shown->objectName() != QLatin1String("standInNotice")
            || shown->parentWidget() != owner || !shown->isVisible())
            continue;
        shown->setWindowTitle(title);
        if (auto *titleLabel = shown->findChild<QLabel *>(QStringLiteral("noticeTitle")))
            titleLabel->setText(title);
        if (auto *textLabel = shown->findChild<QLabel *>(QStringLiteral("noticeText")))
            textLabel->setText(text);
        shown->adjustSize();
        shown->raise();
        shown->activateWindow();
        return shown;
    }
    auto *notice = new QDialog(owner);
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
