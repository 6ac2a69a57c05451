#pragma once
// portraitkit: the avatar editor. MakeAvatarWidget lets the user pick and frame a new profile
// photo; the offline build offers a few demo pictures. clickBtnOk and clickBtnCancel say the
// user is done; getPixmap gives the chosen picture (null when none was chosen). GUI thread.

#include <QPixmap>
#include <QWidget>

class QButtonGroup;

class MakeAvatarWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MakeAvatarWidget(QWidget *parent = nullptr);

    QPixmap getPixmap() const;

    // The demo pictures on offer; choose() selects one as a click on it would (-1: none).
    int demoCount() const;
    void choose(int index);

signals:
    void clickBtnOk();
    void clickBtnCancel();

private:
    QButtonGroup *m_pictures;
    int m_chosen = -1;
};
