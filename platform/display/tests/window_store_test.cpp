// A shown top-level window's store is sized before its first paint, and that paint fills it as
// it would have filled a store it sized itself.
#include "display_fixture.h"

#include "platform/display/window_store.h"

#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

namespace {

class Striped : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        for (int x = 0; x < width(); x += 10)
            p.fillRect(x, 0, 5, height(), QColor(x % 256, 90, 200));
        ++paints;
    }

public:
    int paints = 0;
};

using WindowStoreTest = DisplayTest;

TEST_F(WindowStoreTest, AShownWindowsStoreIsSizedBeforeItsFirstPaint) {
    Striped window;
    window.resize(333, 217);
    platform::display::ReadyWindowStore(&window); // not shown: nothing to ready
    window.show();
    ASSERT_NE(window.backingStore(), nullptr);
    platform::display::ReadyWindowStore(&window);
    EXPECT_EQ(window.backingStore()->size(), QSize(333, 217));
    const auto* store = dynamic_cast<const QImage*>(window.backingStore()->paintDevice());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->size(), QSize(333, 217));

    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.paints > 0);
    store = dynamic_cast<const QImage*>(window.backingStore()->paintDevice());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->copy(window.rect()), window.grab().toImage().convertToFormat(store->format()));
}

} // namespace
