// A picture written stored reads back the same, pixel for pixel, through the general reader
// (which checks every chunk's CRC and the stream's Adler sum): small and large pictures, the
// large spanning many stored blocks, with and without alpha.
#include "platform/display/stored_png.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Case {
    int width, height;
    QImage::Format format;
};

QImage Pattern(const Case& c) {
    QImage image(c.width, c.height, c.format);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            image.setPixel(x, y,
                           qRgba((x * 7 + y) & 0xFF, (x ^ y) & 0xFF, (y * 13) & 0xFF,
                                 image.hasAlphaChannel() ? (x + y * 3) & 0xFF : 0xFF));
    return image;
}

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("stored-png-") + std::to_string(::getpid()) + name))
        .string();
}

TEST(StoredPngTest, ReadsBackAsWritten) {
    const Case cases[] = {{1, 1, QImage::Format_RGB32},
                          {796, 613, QImage::Format_RGB32},
                          {300, 211, QImage::Format_ARGB32},
                          {5, 3, QImage::Format_RGB888}};
    const std::string path = TempPath(".png");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const QImage written = Pattern(c);
        ASSERT_TRUE(platform::display::SaveStoredPng(written, path));
        const QImage read(QString::fromStdString(path), "PNG");
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(read.hasAlphaChannel(), written.hasAlphaChannel());
        EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32),
                  written.convertToFormat(QImage::Format_ARGB32));
    }
    std::filesystem::remove(path);
}

TEST(StoredPngTest, FailsWithoutAPlaceOrAPicture) {
    EXPECT_FALSE(platform::display::SaveStoredPng(Pattern({4, 4, QImage::Format_RGB32}),
                                                  "/nonexistent-dir/picture.png"));
    const std::string path = TempPath("-null.png");
    EXPECT_FALSE(platform::display::SaveStoredPng(QImage(), path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(StoredPngTest, APictureThatCannotBeWrittenWholeLeavesNoFile) {
    // /dev/full takes the file's name and refuses its bytes.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const std::string dir = TempPath("-dir");
    std::filesystem::create_directory(dir);
    const std::string path = dir + "/picture.png";
    std::filesystem::create_symlink("/dev/full", path + ".part");
    EXPECT_FALSE(platform::display::SaveStoredPng(Pattern({64, 64, QImage::Format_RGB32}), path));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path + ".part")));
    std::filesystem::remove_all(dir);
}

} // namespace
