#pragma once
// The picture the offline engine shows as a user's avatar: a disc in a colour of the name.

#include <QImage>
#include <QString>

QImage demoAvatar(const QString &name);
