#pragma once
// peoplepanel: the contact search. A search field; while it holds text, the contacts of the
// offline store (peopleengine) whose name or number contain it are listed in a pop-up
// ("popupWidget", with the result tree "searchTree") that lies over the refer widget and
// follows its size. GUI thread.
//
// The pop-up is a sibling of the refer widget (a child of its parent at the time it is
// given, so that the page holding both styles it) and is deleted with this widget or with
// that parent, whichever goes first.

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QTreeWidget;

class SearchWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SearchWidget(QWidget *parent = nullptr);
    ~SearchWidget() override;

    void setReferWidget(QWidget *widget);
    // Empties the field and hides the results.
    void clear();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void search(const QString &text);
    void placePopup();

    QLineEdit *m_edit;
    QPointer<QWidget> m_refer;
    QPointer<QWidget> m_popup;
    QTreeWidget *m_tree;
    QWidget *m_blank;
};
