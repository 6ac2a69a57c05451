#pragma once
// Checks for relative paths that come from an update description or a package and are joined
// to a folder of the installation or of the work folder. Such a path must name something
// inside that folder: it is refused when it is empty, absolute (also in the Windows forms
// "C:..." and "\..."), holds a ".." component (with "/" or "\" as separator), or leads
// outside through a link that exists on disk. Stateless; callable from any thread.

#include <QString>

class ContainedPath
{
public:
    // The text alone: not empty, relative, no ".." component.
    static bool isPlainRelative(const QString &relativePath);
    // `folder`/`relativePath` may be read or written: the text is plain and the deepest part
    // of the joined path that exists resolves (links followed) to `folder` or below it.
    static bool staysInside(const QString &folder, const QString &relativePath);
    // `folder`/`relativePath` may be deleted: the text is plain and its parent folder stays
    // inside; the entry itself may be a link to anywhere, since only the link goes.
    static bool mayRemove(const QString &folder, const QString &relativePath);
    // Every link below `folder` points, relative to its own place, to somewhere inside
    // `folder`: a copy of the tree elsewhere then keeps pointing into its copy.
    static bool linksStayInside(const QString &folder);
};
