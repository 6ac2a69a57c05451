#pragma once
// A label that always shows its text as plain text, wrapped at its width. GUI thread; owned
// by its parent.

#include <QLabel>

class VunPlainTextLabel : public QLabel
{
    Q_OBJECT

public:
    explicit VunPlainTextLabel(const QString &text = QString(), QWidget *parent = nullptr);
};
