#pragma once
// The first push button below `parent` whose text is `text`, or null: how tests reach the
// buttons that carry no object name.

#include <QPushButton>
#include <QString>
#include <QWidget>

inline QPushButton *buttonNamed(QWidget *parent, const QString &text)
{
    for (QPushButton *button : parent->findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}
