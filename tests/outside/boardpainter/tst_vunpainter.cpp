#include "boardpainter/vunpainter.h"
#include "testenv.h"

#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace {
const QSize kBoard(200, 150);

void send(QWidget *surface, QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, surface->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(surface, &event);
}

QGraphicsPathItem *onlyStroke(VunPainter &painter)
{
    const QList<QGraphicsItem *> items = painter.scene()->items();
    return items.size() == 1 ? qgraphicsitem_cast<QGraphicsPathItem *>(items.first()) : nullptr;
}
} // namespace

// A stroke drawn with the chalk begins where the button went down, whatever the shape and
// however the board is scaled over its picture.
class TestVunPainter : public QObject
{
    Q_OBJECT

private slots:
    void strokeStartsAtPress_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("release");
        // clang-format off
        QTest::newRow("freehand")        << int(VunPainter::Freehand)  << 1.0 << QPoint(60, 40) << QPoint(120, 90);
        QTest::newRow("freehand scaled") << int(VunPainter::Freehand)  << 0.5 << QPoint(30, 20) << QPoint(80, 60);
        QTest::newRow("line")            << int(VunPainter::Line)      << 1.0 << QPoint(150, 30) << QPoint(40, 120);
        QTest::newRow("rectangle")       << int(VunPainter::Rectangle) << 1.0 << QPoint(50, 50) << QPoint(110, 100);
        QTest::newRow("ellipse")         << int(VunPainter::Ellipse)   << 1.0 << QPoint(50, 50) << QPoint(110, 100);
        // clang-format on
    }
    void strokeStartsAtPress()
    {
        QFETCH(int, shape);
        QFETCH(qreal, scale);
        QFETCH(QPoint, press);
        QFETCH(QPoint, release);

        VunPainter painter;
        painter.setBoardSize(kBoard);
        painter.setTransform(QTransform::fromScale(scale, scale));
        painter.resize(kBoard * scale);
        painter.setChalkParam(3, Qt::red);
        painter.chalkDrawRequested(VunPainter::ShapeType(shape));
        painter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&painter));

        QWidget *surface = painter.viewport();
        const QPoint middle = (press + release) / 2;
        send(surface, QEvent::MouseButtonPress, press, Qt::LeftButton);
        send(surface, QEvent::MouseMove, middle, Qt::LeftButton);
        send(surface, QEvent::MouseMove, release, Qt::LeftButton);
        send(surface, QEvent::MouseButtonRelease, release, Qt::NoButton);

        QGraphicsPathItem *stroke = onlyStroke(painter);
        QVERIFY(stroke);
        const QPainterPath path = stroke->mapToScene(stroke->path());
        const QRectF drawn = path.boundingRect();
        const QRectF expected
            = QRectF(painter.mapToScene(press), painter.mapToScene(release)).normalized();
        // The stroke covers exactly the span between press and release: nothing reaches the
        // board's corner unless the user drew there.
        QCOMPARE(drawn.topLeft().toPoint(), expected.topLeft().toPoint());
        QCOMPARE(drawn.bottomRight().toPoint(), expected.bottomRight().toPoint());
        if (shape == VunPainter::Freehand || shape == VunPainter::Line)
            QCOMPARE(path.elementAt(0).operator QPointF().toPoint(),
                     painter.mapToScene(press).toPoint());

        // And on screen: the board's top-left corner stays clear, the press point is inked.
        QImage picture(kBoard, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        painter.scene()->render(&p, QRectF(picture.rect()), QRectF(picture.rect()));
        p.end();
        QCOMPARE(qAlpha(picture.pixel(1, 1)), 0);
        if (shape != VunPainter::Ellipse)
            QVERIFY(qAlpha(picture.pixel(painter.mapToScene(press).toPoint())) > 0);
    }
};

VUN_TEST_MAIN(TestVunPainter)
#include "tst_vunpainter.moc"
