// The application's style: the menu bar's overflow chevron and the tabs' close buttons show the
// desktop style's own pictures, and painting them loads none of Qt's image-format plugins; long
// scroll bars and progress bars look as the desktop style paints them, painted without Qt's
// thread pool.
#include "display_fixture.h"

#include <QApplication>
#include <QBackingStore>
#include <QMenuBar>
#include <QProgressBar>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

bool ImagePluginLoaded() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("/imageformats/") != std::string::npos)
            return true;
    return false;
}

// Threads of Qt's pool this process runs, by the name Qt gives them.
int PoolThreads() {
    int n = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        n += name == "Thread (pooled)" ? 1 : 0;
    }
    return n;
}

using DisplayStyleTest = DisplayTest;

// First in the program: the check needs a process in which nothing read an image file before.
// (Not checked before: the style reads the close buttons' pictures on a thread of its own, and Qt
// maps each plugin's file for a moment as it lists them.)
TEST_F(DisplayStyleTest, AnOverflowingMenuBarAndClosableTabsPaintWithoutImagePlugins) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new QMenuBar;
    bar->setNativeMenuBar(false);
    for (const char* name : {"&Design", "&Output", "&Edit", "&View", "&Tools", "&Window"})
        bar->addMenu(QString::fromLatin1(name));
    auto* tabs = new QTabBar;
    tabs->setTabsClosable(true);
    tabs->addTab(QStringLiteral("art.KDX"));
    tabs->addTab(QStringLiteral("sign.KDX"));
    layout->addWidget(bar);
    layout->addWidget(tabs);
    window.setFixedSize(120, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shown = window.grab().toImage();
    ASSERT_FALSE(shown.isNull());

    const auto* overflow = bar->findChild<QToolButton*>();
    ASSERT_NE(overflow, nullptr);
    EXPECT_TRUE(overflow->isVisible());
    EXPECT_FALSE(overflow->icon().isNull());
    EXPECT_FALSE(ImagePluginLoaded());
}

TEST_F(DisplayStyleTest, LongBarsLookAsTheDesktopStylePaintsThemWithoutItsThreadPool) {
    ASSERT_EQ(PoolThreads(), 0);
    QWidget window;
    window.setFixedSize(480, 420);
    auto* down = new QScrollBar(Qt::Vertical, &window);
    down->setGeometry(13, 7, 16, 400);
    auto* across = new QScrollBar(Qt::Horizontal, &window);
    across->setGeometry(41, 389, 430, 16);
    for (QScrollBar* bar : {down, across}) {
        bar->setRange(0, 1000);
        bar->setPageStep(250);
        bar->setValue(415);
    }
    // As the progress dialog shows it, part done.
    auto* progress = new QProgressBar(&window);
    progress->setGeometry(41, 40, 300, 22);
    progress->setRange(0, 100);
    progress->setValue(37);
    const QList<QWidget*> bars{down, across, progress};
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.repaint();
    EXPECT_EQ(PoolThreads(), 0);

    // What the window's store holds as painted, not a picture painted afresh.
    auto shown = [&](QWidget* bar) {
        window.repaint();
        const auto* store = dynamic_cast<const QImage*>(window.backingStore()->paintDevice());
        return store ? store->copy(bar->geometry()) : QImage();
    };
    QList<QImage> ours;
    for (QWidget* bar : bars)
        ours << shown(bar);
    const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(style->baseStyle()->name()));
    ASSERT_TRUE(plain);
    for (qsizetype i = 0; i < bars.size(); ++i) {
        ASSERT_FALSE(ours[i].isNull());
        bars[i]->setStyle(plain.get());
        EXPECT_EQ(ours[i], shown(bars[i])) << bars[i]->metaObject()->className() << " " << i;
        bars[i]->setStyle(nullptr);
    }
}

TEST_F(DisplayStyleTest, ThePicturesAreTheDesktopStylesOwn) {
    const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(style->baseStyle()->name()));
    ASSERT_TRUE(plain);
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_TabCloseButton}) {
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QStyleOption option;
            option.direction = direction;
            const QIcon mine = style->standardIcon(which, &option);
            const QIcon theirs = plain->standardIcon(which, &option);
            ASSERT_FALSE(mine.isNull());
            EXPECT_EQ(mine.availableSizes(), theirs.availableSizes());
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Disabled})
                for (const QIcon::State state : {QIcon::Off, QIcon::On})
                    for (const int size : {8, 12, 16, 32})
                        EXPECT_EQ(mine.pixmap(size, mode, state).toImage(),
                                  theirs.pixmap(size, mode, state).toImage())
                            << "picture " << which << " direction " << direction << " mode " << mode
                            << " state " << state << " size " << size;
        }
    }
}

} // namespace
