/*
 * Asks the user for files, through a replaceable function if one is set, else through a
 * QFileDialog. openImage and saveFile share one chooser and tell it their Kind; openImages has its
 * own, as it returns a list. The calls block until there is an answer, and a cancel comes back
 * empty.
 */
#include "filechooser.h"

#include <QFileDialog>
#include <QPointer>

namespace {
// A static inside a function is built on first use, so a chooser can be set even during static
// initialization.
FileChooser::Chooser &chooser()
{
    static FileChooser::Chooser instance;
    return instance;
}
FileChooser::ListChooser &listChooser()
{
    static FileChooser::ListChooser instance;
    return instance;
}
} // namespace

void FileChooser::setChooser(Chooser c)
{
    chooser() = std::move(c);
}

void FileChooser::setListChooser(ListChooser c)
{
    listChooser() = std::move(c);
}

QStringList FileChooser::openImages(QWidget *parent, const QString &title, const QString &folder,
                                    const QString &filter)
{
    if (listChooser())
        return listChooser()({ Kind::OpenImages, parent, title, folder, filter });
    QPointer<QFileDialog> dialog = new QFileDialog(parent, title, folder);
    dialog->setModal(true);
    dialog->setNameFilter(filter);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setViewMode(QFileDialog::Detail);
    const int result = dialog->exec();
    // Null here means the parent was destroyed during exec() and took the dialog with it.
    if (!dialog)
        return QStringList();
    // Copied before the dialog is deleted. selectedFiles() may name files even after a cancel, so
    // the result code decides what is returned.
    const QStringList files = dialog->selectedFiles();
    delete dialog.data();
    return result == QDialog::Accepted ? files : QStringList();
}

QString FileChooser::openImage(QWidget *parent, const QString &title, const QString &folder,
                               const QString &filter)
{
    if (chooser())
        return chooser()({ Kind::OpenImage, parent, title, folder, filter });
    // On the heap under a guard: a parent destroyed while the dialog runs takes it along.
    QPointer<QFileDialog> dialog = new QFileDialog(parent, title, folder);
    dialog->setModal(true);
    dialog->setNameFilter(filter);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setViewMode(QFileDialog::Detail);
    const int result = dialog->exec();
    if (!dialog)
        return QString();
    const QStringList files = dialog->selectedFiles();
    delete dialog.data();
    // The empty check guards constFirst(), which needs at least one element.
    if (result != QDialog::Accepted || files.isEmpty())
        return QString();
    return files.constFirst();
}

QString FileChooser::saveFile(QWidget *parent, const QString &title, const QString &proposed,
                              const QString &filter)
{
    if (chooser())
        return chooser()({ Kind::SaveFile, parent, title, proposed, filter });
    return QFileDialog::getSaveFileName(parent, title, proposed, filter);
}
