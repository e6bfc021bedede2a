// The tools' and guides' cursors as the display shows them: each its own picture with its hot
// spot, never the cross hair that stands in for a cursor without one. The pictures are left in
// the build tree (cursor_pictures.png) for a person to look at.
#include "design/pan_sub_tool.h"
#include "design/rotate_tool.h"
#include "design/select_tool.h"
#include "design/zoom_sub_tool.h"
#include "pivora/jox_view.h"
#include "platform/display/cursor_shape.h"
#include "platform/display/display.h"
#include "platform/windowing/cursor.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

TEST(CursorPictures, EachResourceCursorShowsItsOwnPicture) {
    static int argc = 1;
    static char name[] = "kelvane";
    static char* argv[] = {name, nullptr};
    ASSERT_TRUE(platform::display::Start(argc, argv));
    const UINT ids[] = {CJoxView::IDC_GUIDE_VERTICAL,        CJoxView::IDC_GUIDE_OTHER,
                        CSelectTool::IDC_SELECT_SELF,        CSelectTool::IDC_SELECT_BAND,
                        CSelectTool::IDC_SELECT_COLOUR,      CSelectTool::IDC_SELECT_GROUP,
                        CRotateTool::IDC_ROTATE_BOTTOM_LEFT, CRotateTool::IDC_ROTATE_BOTTOM_RIGHT,
                        CRotateTool::IDC_ROTATE_TOP_LEFT,    CRotateTool::IDC_SHEAR_VERTICAL,
                        CRotateTool::IDC_ROTATE_TOP_RIGHT,   CRotateTool::IDC_ROTATE_CENTRE,
                        CRotateTool::IDC_SHEAR_HORIZONTAL,   CZoomSubTool::IDC_ZOOM_IN,
                        CZoomSubTool::IDC_ZOOM_OUT,          CPanSubTool::IDC_PAN};
    constexpr int kCell = 40;
    QImage sheet(kCell * int(std::size(ids)), kCell * 2, QImage::Format_RGB32);
    sheet.fill(QColor(0xD4, 0xD0, 0xC8));
    QPainter painter(&sheet);
    painter.fillRect(0, kCell, sheet.width(), kCell, QColor(0x20, 0x20, 0x40));
    for (size_t i = 0; i < std::size(ids); ++i) {
        HCURSOR cursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(ids[i]));
        platform::CursorImage model;
        ASSERT_TRUE(platform::GetCursorImage(cursor, &model)) << ids[i];
        ASSERT_NE(model.pixels, nullptr) << ids[i];
        const QCursor shown = platform::display::CursorFor(cursor);
        EXPECT_EQ(shown.shape(), Qt::BitmapCursor) << ids[i];
        EXPECT_EQ(shown.hotSpot(), QPoint(model.hotSpot.x, model.hotSpot.y)) << ids[i];
        const QImage picture = shown.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(picture.size(), QSize(model.width, model.height)) << ids[i];
        int differ = 0;
        for (int y = 0; y < model.height; ++y)
            for (int x = 0; x < model.width; ++x) {
                const uint32_t p = model.pixels[size_t(y) * size_t(model.width) + size_t(x)];
                const bool ink = (p >> 24) >= 128;
                const QRgb q = picture.pixel(x, y);
                if (ink != (qAlpha(q) >= 128) || (ink && (q & 0xFFFFFFu) != (p & 0xFFFFFFu)))
                    ++differ;
            }
        EXPECT_EQ(differ, 0) << ids[i];
        for (int row = 0; row < 2; ++row)
            painter.drawPixmap(int(i) * kCell + 4, row * kCell + 4, shown.pixmap());
    }
    painter.end();
    sheet.save(QString::fromUtf8(TEST_BINARY_DIR) + QStringLiteral("/cursor_pictures.png"));
    platform::display::Stop();
}

} // namespace
