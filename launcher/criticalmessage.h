#pragma once
// The launcher's error box: QMessageBox::critical without parent, titled "pelrow", with the
// one button Ok. Tests replace the box through setCriticalBox.

#include <QMessageBox>
#include <functional>

void showCriticalMessage(const QString &text);

using CriticalBox = std::function<QMessageBox::StandardButton(
    QWidget *parent, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)>;
// Replaces the box; an empty function restores QMessageBox::critical.
void setCriticalBox(CriticalBox box);
