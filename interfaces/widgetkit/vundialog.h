#pragma once
// The client's framed modal dialog: a frameless window with a title bar over a content
// widget it owns (the content is re-parented into the frame). The close button of the title
// bar rejects. `showMinButton` adds a minimise button; `showCloseButton` the close button.
// GUI thread.

#include <QDialog>

class VunTitleBar;

class VunDialog : public QDialog
{
    Q_OBJECT

public:
    VunDialog(QWidget *content, const QString &title, bool showMinButton, bool showCloseButton,
              QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    QString title() const;
    VunTitleBar *titleBar() const { return m_titleBar; }

    // The dark title style of classroom dialogs (true) or the light one (false).
    void setTitleStyle(bool dark);
    bool isDarkTitle() const { return m_darkTitle; }

private:
    VunTitleBar *m_titleBar;
    QWidget *m_content;
    bool m_darkTitle = false;
};
