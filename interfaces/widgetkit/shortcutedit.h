#pragma once
// A line edit that records one key sequence: a key press with its modifiers replaces the
// recorded sequence, Backspace or Delete alone clears it. The text shows the sequence in the
// portable form ("Ctrl+Alt+Z"); textChanged follows every change, from the keyboard or from
// setKeySequence. GUI thread; owned by its parent.

#include <QKeySequence>
#include <QLineEdit>

class ShortcutEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit ShortcutEdit(QWidget *parent = nullptr);

    QKeySequence keySequence() const { return m_sequence; }
    void setKeySequence(const QKeySequence &sequence);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QKeySequence m_sequence;
};
