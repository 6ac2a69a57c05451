#pragma once
// Opening an address with the desktop's program for it (the web browser for a page, the file
// manager for a folder). Any thread.

class QUrl;

namespace UrlOpener {

// As QDesktopServices::openUrl(url); when no program opens it, a box on the GUI thread says
// so and names the address. Returns whether a program took it.
bool open(const QUrl &url);

} // namespace UrlOpener
