#pragma once
// The pop-up of the image editor from which one of six marking symbols is pasted into a
// homework image. A child of the editor's window, hidden at start; it reports the chosen
// symbol by its resource path and hides itself on a pick or when the mouse leaves it.

#include <QWidget>

class QTableWidget;
class QTableWidgetItem;

class EmoticonMenu : public QWidget
{
    Q_OBJECT

public:
    explicit EmoticonMenu(QWidget *parent);

    QTableWidget *table() const { return tableWidget; }

signals:
    void selected(const QString &path);

protected slots:
    void onItemClicked(QTableWidgetItem *item);

protected:
    void paintEvent(QPaintEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QTableWidget *tableWidget;
};
