#pragma once
// The page a stand-in module shows in place of its content: a white page with a centred
// title and a wrapped caption under it, at the top.

#include <QLabel>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

// Names `page` `objectName` (its style sheet is keyed on it) and gives it the title and the
// caption. The labels are named "pageTitle" and "pageText".
inline void layOutStandInPage(QWidget *page, const QString &objectName, const QString &title,
                              const QString &caption)
{
    page->setObjectName(objectName);
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("QWidget#%1{background:#FFFFFF;}"
                                       "QLabel#pageTitle{color:#202020;font-size:20px;"
                                       "font-weight:bold;}"
                                       "QLabel#pageText{color:#808080;font-size:13px;}")
                            .arg(objectName));
    auto *titleLabel = new QLabel(title, page);
    titleLabel->setObjectName(QStringLiteral("pageTitle"));
    auto *captionLabel = new QLabel(caption, page);
    captionLabel->setObjectName(QStringLiteral("pageText"));
    captionLabel->setWordWrap(true);
    captionLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(40, 80, 40, 40);
    layout->setSpacing(12);
    layout->addWidget(titleLabel, 0, Qt::AlignHCenter);
    // The whole width, centred by the label itself: a wrapped label given an alignment in
    // the layout is sized by its one-line hint and cut after the first line.
    layout->addWidget(captionLabel);
    layout->addStretch(1);
}
