// A long control painted band by band on copies of what lies beneath comes out as painted at
// once: see-through strokes and fills across the bands' edges, over a background of single
// pixels apart, on a widget placed inside its window.
#include "display_fixture.h"

#include "platform/display/band_paint.h"

#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <QWidget>

namespace {

// Translucent lines, a curve and fills that cross any band's edge, in both directions.
void Strokes(QPainter& p, const QRect& r) {
    p.setPen(QPen(QColor(200, 30, 30, 140), 0));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawRect(r.adjusted(2, 2, -3, -3));
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath curve(r.topRight());
    curve.cubicTo(r.center() + QPoint(-40, 10), r.center() + QPoint(40, -10), r.bottomLeft());
    p.setPen(QPen(QColor(20, 160, 40, 170), 1.5));
    p.drawPath(curve);
    p.fillRect(r.adjusted(5, 4, -9, -6), QColor(30, 60, 220, 90));
    p.setRenderHint(QPainter::Antialiasing, false);
}

class Bar : public QWidget {
public:
    Bar(QWidget* parent, bool inBands) : QWidget(parent), m_inBands(inBands) {}
    bool banded = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = rect();
        banded = m_inBands &&
                 platform::display::PaintInBands(p, r, [&](QPainter& on) { Strokes(on, r); });
        if (!banded)
            Strokes(p, r);
    }

private:
    bool m_inBands;
};

using BandPaintTest = DisplayTest;

TEST_F(BandPaintTest, BandsPaintAsOnePaintOverWhatLiesBeneath) {
    QWidget window;
    window.setFixedSize(420, 300);
    QImage checks(2, 2, QImage::Format_RGB32);
    checks.fill(Qt::white);
    checks.setPixel(0, 0, 0xFF000000u);
    checks.setPixel(1, 1, 0xFF000000u);
    QPalette background = window.palette();
    background.setBrush(QPalette::Window, QBrush(checks));
    window.setPalette(background);
    window.setAutoFillBackground(true);
    // Each pair: banded at one place, painted at once at another on the same background.
    const QRect places[][2] = {{{11, 7, 17, 260}, {51, 9, 17, 260}},
                               {{91, 13, 300, 19}, {90, 56, 300, 19}},
                               {{95, 100, 30, 30}, {150, 101, 30, 30}}};
    std::vector<std::pair<Bar*, Bar*>> bars;
    for (const auto& pair : places) {
        auto* banded = new Bar(&window, true);
        banded->setGeometry(pair[0]);
        auto* whole = new Bar(&window, false);
        whole->setGeometry(pair[1]);
        bars.emplace_back(banded, whole);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.repaint();
    const auto* store = dynamic_cast<const QImage*>(window.backingStore()->paintDevice());
    ASSERT_NE(store, nullptr);
    for (size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(i);
        // Both places an even number of pixels apart: the checks beneath line up.
        const QPoint a = bars[i].first->pos(), b = bars[i].second->pos();
        ASSERT_EQ(((a.x() + a.y()) - (b.x() + b.y())) % 2, 0);
        EXPECT_EQ(bars[i].first->banded, i < 2); // the square is too short for bands
        EXPECT_EQ(store->copy(bars[i].first->geometry()), store->copy(bars[i].second->geometry()));
    }
}

} // namespace
