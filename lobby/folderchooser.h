#pragma once
// The folder dialog of the shell, behind one replaceable function so that tests can answer
// it. GUI thread.

#include <QString>
#include <functional>

class QWidget;

namespace FolderChooser {

using Chooser
    = std::function<QString(QWidget *parent, const QString &title, const QString &startFolder)>;

// A folder dialog as QFileDialog::getExistingDirectory(parent, title, startFolder,
// ShowDirsOnly) shows it, unless a chooser is set; empty when nothing was chosen, and when
// the parent was destroyed while the dialog ran (the dialog goes with it).
QString getExistingDirectory(QWidget *parent, const QString &title, const QString &startFolder);
// An empty chooser returns to the dialog.
void setChooser(Chooser chooser);

} // namespace FolderChooser
