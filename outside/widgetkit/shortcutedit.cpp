/*
 * Records a key combination instead of typed text: each key press replaces the whole sequence, and
 * setKeySequence stores it and shows it.
 */
#include "widgetkit/shortcutedit.h"

#include "journal.h"

#include <QKeyEvent>

ShortcutEdit::ShortcutEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // The text is the recorded sequence, never typed characters.
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void ShortcutEdit::setKeySequence(const QKeySequence &sequence)
{
    Journal::record("ShortcutEdit.setKeySequence", { sequence.toString() });
    m_sequence = sequence;
    // PortableText reads the same in every interface language, for example "Ctrl+S".
    setText(sequence.toString(QKeySequence::PortableText));
}

void ShortcutEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // A modifier pressed alone is the start of a sequence, not one.
    if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_unknown || key == 0) {
        event->accept();
        return;
    }
    // Other flags, such as the keypad one, are masked out so that they don't become part of the
    // sequence.
    const Qt::KeyboardModifiers modifiers = event->modifiers()
        & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    // Backspace or Delete alone clears the field; with a modifier, as in Ctrl+Delete, they are
    // recorded like other keys.
    if (modifiers == Qt::NoModifier && (key == Qt::Key_Backspace || key == Qt::Key_Delete))
        setKeySequence(QKeySequence());
    else
        setKeySequence(QKeySequence(int(modifiers) | key));
    // Accepted, so the key doesn't travel on to the parent widget.
    event->accept();
}
