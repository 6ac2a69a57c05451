#pragma once
// The chats' message editor. Only its file-name test is used outside the chat panels.

#include <QTextEdit>

class ChatTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit ChatTextEdit(QWidget *parent = nullptr);

    // Whether a file of this name is sent as a picture: the suffixes jpg, jpeg, png, bmp and
    // gif, in any case.
    static bool filterImage(const QString &fileName);
};
