#pragma once
// The file dialogs of the homework views. By default each call runs the real QFileDialog;
// tests set a chooser that answers instead (an empty answer is a cancel). GUI thread.

#include "taskbookexport.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

class TASKBOOK_EXPORT FileChooser
{
public:
    enum class Kind { OpenImage, SaveFile, OpenImages };
    struct Request
    {
        Kind kind;
        QWidget *parent;
        QString title;
        QString folder; // starting folder, or the proposed file for SaveFile
        QString filter;
    };
    using Chooser = std::function<QString(const Request &request)>;
    // For the dialogs that take several files (Kind::OpenImages); an empty list is a cancel.
    using ListChooser = std::function<QStringList(const Request &request)>;

    // An empty chooser brings the real dialogs back.
    static void setChooser(Chooser chooser);
    static void setListChooser(ListChooser chooser);

    // One existing file, in a modal dialog (detail view) that is a child of `parent`.
    static QString openImage(QWidget *parent, const QString &title, const QString &folder,
                             const QString &filter);
    // Several existing files, in the same kind of dialog; empty on cancel, or when `parent`
    // went away while the dialog ran.
    static QStringList openImages(QWidget *parent, const QString &title, const QString &folder,
                                  const QString &filter);
    // The standard save dialog.
    static QString saveFile(QWidget *parent, const QString &title, const QString &proposed,
                            const QString &filter);
};
