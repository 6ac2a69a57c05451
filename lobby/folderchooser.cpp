#include "folderchooser.h"

#include <QFileDialog>
#include <QPointer>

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
    // The dialog lives on the heap under a guard: a window closed while it runs (kick-out)
    // deletes it with its parent, which a dialog on the stack (as getExistingDirectory keeps
    // it) would then free a second time.
    QPointer<QFileDialog> dialog = new QFileDialog(parent, title, startFolder);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    const int result = dialog->exec();
    if (!dialog)
        return QString();
    const QStringList folders = dialog->selectedFiles();
    delete dialog.data();
    return result == QDialog::Accepted && !folders.isEmpty() ? folders.first() : QString();
}

void setChooser(Chooser c)
{
    chooser() = std::move(c);
}

} // namespace FolderChooser
