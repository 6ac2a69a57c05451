#pragma once
// The frame that the about and check-update windows share: frameless, 560 x 400 inside a
// 4-pixel shadow, the application title and a close button (which hides the window), a
// style sheet read from the service's resources, and an upper and a lower part that the
// window fills. The window owns everything made here.

#include <QString>

class QPainter;
class QWidget;

namespace SoftwareWindowFrame {

struct Parts
{
    QWidget *up = nullptr;
    QWidget *down = nullptr;
};

constexpr int kShadow = 4;

// Sets up `window` and returns its two parts; `sheet` is a resource path.
Parts build(QWidget *window, const QString &sheet);
// Draws the shadowed background over the whole window.
void paint(QWidget *window);

} // namespace SoftwareWindowFrame
