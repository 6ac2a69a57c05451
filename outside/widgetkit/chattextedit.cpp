/*
 * Recognises images by the last suffix of the file name, ignoring case: a.b.PNG passes, a name
 * without a dot doesn't.
 */
#include "widgetkit/chattextedit.h"

#include <QFileInfo>
#include <QStringList>

ChatTextEdit::ChatTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
}

bool ChatTextEdit::filterImage(const QString &fileName)
{
    static const QStringList images = { "jpg", "jpeg", "png", "bmp", "gif" };
    return images.contains(QFileInfo(fileName).suffix().toLower());
}
