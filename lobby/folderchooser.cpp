#include "folderchooser.h"

#include <QFileDialog>

namespace FolderChooser {

namespace {
Chooser &chooser()
{
    static Chooser c;
    return c;
}
} // namespace

QString getExistingDirectory(QWidget *parent, const QString &title, const QString &startFolder)
{
    if (chooser())
        return chooser()(parent, title, startFolder);
    return QFileDialog::getExistingDirectory(parent, title, startFolder, QFileDialog::ShowDirsOnly);
}

void setChooser(Chooser c)
{
    chooser() = std::move(c);
}

} // namespace FolderChooser
