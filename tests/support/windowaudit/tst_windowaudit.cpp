// The audit itself: each kind of fault in a small window is named, and a sound window
// passes.
#include "testenv.h"
#include "windowaudit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// A 16 x 16 picture for a sheet's image, written once into the test's own temporary folder.
QString pictureFile()
{
    // Static, so the file outlives each window whose sheet names it and is removed when the
    // program ends.
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("picture.png"));
    if (!QFile::exists(path)) {
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        picture.save(path);
    }
    return path;
}

// A window of sound parts: a text button, picture buttons drawn by their sheets, an icon
// button with room for its icon, a label that fits, a scrolled list taller than the window.
QWidget *soundWindow()
{
    // The caller owns the window and gets it hidden, so that a test can still add a part before
    // showing it.
    auto *window = new QWidget;
    window->resize(300, 200);
    auto *text = new QPushButton(QStringLiteral("OK"), window);
    text->setGeometry(10, 10, 80, 28);
    // Has neither text nor icon: only the opaque background keeps it from being reported as
    // drawing nothing.
    auto *picture = new QPushButton(window);
    picture->setGeometry(100, 10, 24, 24);
    picture->setStyleSheet(QStringLiteral("QPushButton{border:none;background:#2B7CF6;}"));
    auto *image = new QPushButton(window);
    image->setObjectName(QStringLiteral("image"));
    image->setGeometry(170, 10, 24, 24);
    // The audit reads the picture's own size from this rule: 16 x 16 fits the 24 x 24 button.
    image->setStyleSheet(
        QStringLiteral("QPushButton#image{border:none;image:url(%1);}").arg(pictureFile()));
    auto *icon = new QToolButton(window);
    icon->setGeometry(130, 10, 36, 36);
    QPixmap dot(20, 20);
    dot.fill(Qt::red);
    icon->setIcon(QIcon(dot));
    icon->setIconSize(QSize(20, 20));
    auto *label = new QLabel(QStringLiteral("Fits"), window);
    label->setGeometry(10, 50, 100, 20);
    auto *area = new QScrollArea(window);
    area->setGeometry(10, 80, 280, 100);
    auto *content = new QWidget;
    content->resize(260, 400);
    // At y 360 in a list shown through 100 pixels, this label would count as outside the 200 pixel
    // high window if the audit did not exempt what lies in a scrolling viewport.
    auto *deep = new QLabel(QStringLiteral("Far below"), content);
    deep->setGeometry(0, 360, 200, 20);
    area->setWidget(content);
    return window;
}

} // namespace

// Checks the audit from both sides: the sound window must give no fault, and the same window with
// one bad part added must give exactly that part's fault. Qt Test runs faultsAreNamed once for
// each row of faultsAreNamed_data, so a new kind of fault needs a row, a branch that makes the
// part and, if 24 x 24 does not suit it, a geometry.
class TestWindowAudit : public QObject
{
    Q_OBJECT

private slots:
    void soundWindowPasses()
    {
        // The scoped pointer deletes the window also when a failed check returns early.
        QScopedPointer<QWidget> window(soundWindow());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.data()));
        VUN_AUDIT_WINDOW(window.data());
    }

    void faultsAreNamed_data()
    {
        // `expected` is only the start of the fault line after "QWidget/". The measured sizes that
        // follow depend on the font and are left out.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("draws nothing")     << "empty"     << "broken: draws nothing";
        QTest::newRow("crushed by sheet")  << "crushed"   << "broken: no room to draw in";
        QTest::newRow("icon too large")    << "icon"      << "broken: smaller than its icon";
        QTest::newRow("picture sliver")    << "sliver"    << "broken: smaller than its picture";
        QTest::newRow("button text cut")   << "text"      << "broken: text \"Remove\" needs";
        QTest::newRow("label text cut")    << "label"     << "broken: text \"A much longer text";
        QTest::newRow("zero size")         << "zero"      << "broken: visible with zero size";
        QTest::newRow("outside")           << "outside"   << "broken: lies outside its window";
        QTest::newRow("button text low")   << "textLow"   << "broken: text \"OK\" needs";
        QTest::newRow("label text low")    << "labelLow"  << "broken: text \"Low\" needs";
        QTest::newRow("cut off by parent") << "clipped"   << "holder/broken: cut off by its parent";
        // clang-format on
    }
    void faultsAreNamed()
    {
        QFETCH(QString, fault);
        QFETCH(QString, expected);
        QScopedPointer<QWidget> window(soundWindow());
        QWidget *broken = nullptr;
        if (fault == "empty") {
            auto *button = new QPushButton(window.data());
            // Without the sheet the style would paint a button frame, and the part would no longer
            // be empty.
            button->setStyleSheet(
                QStringLiteral("QPushButton{border:none;background:transparent;}"));
            broken = button;
        } else if (fault == "crushed") {
            auto *button = new QPushButton(window.data());
            // The side padding takes 28 of the 24 pixels of width, so no room is left; the
            // background keeps the "draws nothing" check, which comes first, from answering.
            button->setStyleSheet(
                QStringLiteral("QPushButton{padding:0 14px;border:none;background:#2B7CF6;}"));
            broken = button;
        } else if (fault == "icon") {
            auto *button = new QToolButton(window.data());
            // A 36 pixel icon against a 24 pixel button.
            QPixmap dot(36, 36);
            dot.fill(Qt::red);
            button->setIcon(QIcon(dot));
            button->setIconSize(QSize(36, 36));
            broken = button;
        } else if (fault == "sliver") {
            // Squeezed to a sliver, the sheet still draws a speck of its picture.
            auto *button = new QPushButton(window.data());
            button->setObjectName(QStringLiteral("broken"));
            // The sheet sits on the window, so the audit has to find the picture through the
            // button's ancestors; the object name in the selector keeps the rule off the sound
            // buttons. At 4 x 24 the room is narrower than the 16 pixel picture.
            window->setStyleSheet(
                QStringLiteral("QPushButton#broken{border:none;background:transparent;"
                               "image:url(%1);}")
                    .arg(pictureFile()));
            broken = button;
        } else if (fault == "text") {
            broken = new QPushButton(QStringLiteral("Remove"), window.data());
        } else if (fault == "label") {
            broken = new QLabel(QStringLiteral("A much longer text than its room"), window.data());
        } else if (fault == "textLow") {
            auto *button = new QPushButton(QStringLiteral("OK"), window.data());
            // With no border the whole 60 x 6 is room: wide enough for "OK" but too low for its
            // ink, so only the height is reported.
            button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:#2B7CF6;}"));
            broken = button;
        } else if (fault == "labelLow") {
            broken = new QLabel(QStringLiteral("Low"), window.data());
        } else if (fault == "clipped") {
            // Inside the window, but its parent ends before it does.
            auto *holder = new QWidget(window.data());
            holder->setObjectName(QStringLiteral("holder"));
            // The button gets x 20 and width 30 in here, so it ends at 50 in a holder 40 wide. In
            // the window that is x 200 to 230 of 300, so only the parent cuts it off.
            holder->setGeometry(180, 60, 40, 30);
            auto *button = new QPushButton(QStringLiteral("X"), holder);
            button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:#2B7CF6;}"));
            broken = button;
        } else if (fault == "zero") {
            // A plain widget will do, since the audit goes on to the next widget after reporting a
            // zero size.
            broken = new QWidget(window.data());
        } else {
            // The row "outside": from x 280 with a width of 40 it ends at 320, past the window's
            // 300, while 40 x 20 is enough for its text.
            broken = new QLabel(QStringLiteral("x"), window.data());
        }
        // Set for every kind of part, because the fault line names a widget by its object name and
        // falls back to the class name.
        broken->setObjectName(QStringLiteral("broken"));
        if (fault == "zero")
            broken->setGeometry(200, 60, 0, 10);
        else if (fault == "outside")
            broken->setGeometry(280, 60, 40, 20);
        else if (fault == "textLow" || fault == "labelLow")
            broken->setGeometry(200, 60, 60, 6);
        else if (fault == "sliver")
            broken->setGeometry(200, 60, 4, 24);
        else if (fault == "clipped")
            broken->setGeometry(20, 0, 30, 30);
        else
            broken->setGeometry(200, 60, 24, 24);
        // Shown only now: a child added to a window already visible stays hidden, and the audit
        // passes over hidden widgets.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.data()));
        const QStringList faults = WindowAudit::faults(window.data());
        // Exactly one: the sound parts stay silent and the bad part is not reported by a second
        // check as well.
        QCOMPARE(faults.size(), 1);
        // The window has no object name, so each path starts with its class, "QWidget".
        QVERIFY2(faults.first().startsWith(QStringLiteral("QWidget/") + expected),
                 qPrintable(faults.first()));
    }
};

VUN_TEST_MAIN(TestWindowAudit)
#include "tst_windowaudit.moc"
