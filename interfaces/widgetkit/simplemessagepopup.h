#pragma once
// A short-lived message shown over a widget: plain text in a small rounded box centred on
// the widget's window, gone after a moment. It takes no input and owns itself. GUI thread.

#include <QLabel>

class SimpleMessagePopup : public QLabel
{
    Q_OBJECT

public:
    // How long a message stays, in milliseconds.
    static constexpr int kShowMs = 2000;

    // Shows `text` (as plain text) over `parent`, or over the screen without one.
    static void popupSimpleMessage(const QString &text, QWidget *parent);

    // The text of the latest message popped up in this process (for tests and logs).
    static QString lastMessage();

private:
    SimpleMessagePopup(const QString &text, QWidget *parent);
};
