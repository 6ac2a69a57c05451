#pragma once
// The window audit: what a user would see broken in a shown window, found without looking.
//
// applyClientLooks() gives the test's application the client's looks exactly as the launcher
// gives them (the application style sheet from the shared resources and the application
// font); it registers the shared resources for the rest of the program. Call it once, before
// the window under test is built. The updater's windows carry their own sheets and skip it.
//
// faults(window) walks the visible widgets of the shown window (not those of other
// top-level windows, nor the inside of web views) and names each fault it finds:
// - a button that draws nothing: no text, no icon, and nothing from its own painting (its
//   rendering on a transparent ground stays transparent);
// - a button without room to draw: its contents box (after the sheet's borders and padding)
//   is empty or smaller than its icon, or than the picture its sheet gives it ("image:
//   url(...)", read from the rules of its own, its ancestors' and the application's sheets
//   that name its class, object name or properties without a pseudo-state);
// - a button, check box or radio button whose text is wider or taller than its room, a
//   one-line label whose text's ink is (a text elided on purpose fits its room and passes);
// - a visible widget of zero width or height;
// - a widget lying outside its window, or reaching past its parent, which cuts it off
//   (widgets inside a scrolling viewport excepted: they are clipped by it on purpose).
// Each fault is one line: the widget's path of object names (or class names), the fault.
//
// VUN_AUDIT_WINDOW(window) fails the running test with every fault of the window.

#include <QStringList>
#include <QtTest>

class QWidget;

namespace WindowAudit {

void applyClientLooks();

QStringList faults(QWidget *window);

} // namespace WindowAudit

#define VUN_AUDIT_WINDOW(window)                                                                   \
    do {                                                                                           \
        const QStringList vunAuditFaults_ = WindowAudit::faults(window);                           \
        QVERIFY2(vunAuditFaults_.isEmpty(), qPrintable(vunAuditFaults_.join(QLatin1Char('\n'))));  \
    } while (false)
