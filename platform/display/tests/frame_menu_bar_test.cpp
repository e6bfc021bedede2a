// Popup menus shown by the presenter: what the person picks comes back as the model asked for
// it, and the owner prepares each level before it opens. The menu bar worked by the keyboard:
// letters two menus share, Left and Right, the bar handed to the keyboard by its frame.
#include "platform/display/frame_menu_bar.h"

#include "display_fixture.h"
#include "platform/framework/command_manager.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/mfc_tool_bar.h"
#include "platform/framework/tool_bar_images.h"
#include "platform/windowing/menu.h"
#include "platform/windowing/menu_hidden.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

constexpr UINT kCut = 9801, kCopy = 9802, kPaste = 9803, kWeld = 9804, kTrim = 9805;

// The owner grays Paste and checks Copy whenever a level opens, as command-UI handlers do.
std::vector<HMENU> g_initialised;
LRESULT OwnerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITMENUPOPUP) {
        HMENU menu = reinterpret_cast<HMENU>(wp);
        g_initialised.push_back(menu);
        EnableMenuItem(menu, kPaste, MF_BYCOMMAND | MF_GRAYED);
        CheckMenuItem(menu, kCopy, MF_BYCOMMAND | MF_CHECKED);
        CheckMenuItem(menu, kTrim, MF_BYCOMMAND | MF_CHECKED);
    }
    if (msg == WM_COMMAND)
        DisplayTestLog().push_back(Seen{h, msg, wp, lp});
    return DefWindowProcW(h, msg, wp, lp);
}

// Acts on the open popup once Qt's loop runs inside the menu's own loop.
void WhenOpen(std::function<bool(QMenu*)> act) {
    QTimer::singleShot(10, [act] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || !act(menu))
            WhenOpen(act);
    });
}

QAction* ActionFor(QMenu* menu, UINT id) {
    for (QAction* a : menu->actions())
        if (a->data().isValid() && a->data().toUInt() == id)
            return a;
    return nullptr;
}

class PopupMenuTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        g_initialised.clear();
        static bool registered = [] {
            WNDCLASSW cls{};
            cls.lpfnWndProc = OwnerProc;
            cls.lpszClassName = L"PopupOwner";
            return RegisterClassW(&cls) != FALSE;
        }();
        ASSERT_TRUE(registered);
        owner = CreateWindowExW(0, L"PopupOwner", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                                30, 300, 200, nullptr, nullptr, nullptr, nullptr);
        m_windows.push_back(owner);
        Pump();
        menu = CreatePopupMenu();
        sub = CreatePopupMenu();
        AppendMenuW(sub, MF_STRING, kWeld, L"Weld");
        AppendMenuW(sub, MF_STRING, kTrim, L"Trim");
        AppendMenuW(menu, MF_STRING, kCut, L"Cu&t\tCtrl+X");
        AppendMenuW(menu, MF_STRING, kCopy, L"&Copy\tCtrl+C");
        AppendMenuW(menu, MF_STRING, kPaste, L"&Paste\tCtrl+V");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"&Shape");
    }
    void TearDown() override {
        DestroyMenu(menu);
        DisplayTest::TearDown();
    }
    HWND owner = nullptr;
    HMENU menu = nullptr, sub = nullptr;
};

TEST_F(PopupMenuTest, APickIsReturnedOrPostedAsTheCallerAsks) {
    struct Case {
        const char* name;
        UINT flags;
        UINT pick; // 0: the person presses Escape
        BOOL returned;
        std::vector<UINT> posted;
    } cases[] = {
        {"returned", TPM_RETURNCMD, kCut, BOOL(kCut), {}},
        {"posted", 0, kCut, TRUE, {kCut}},
        {"not told", TPM_NONOTIFY, kCut, TRUE, {}},
        {"escape, returned", TPM_RETURNCMD, 0, 0, {}},
        {"escape, posted", 0, 0, TRUE, {}},
        {"grayed item", TPM_RETURNCMD, kPaste, 0, {}},
    };
    for (const Case& c : cases) {
        Log().clear();
        WhenOpen([&](QMenu* shown) {
            if (!c.pick) {
                QTest::keyClick(shown, Qt::Key_Escape);
                return true;
            }
            QAction* a = ActionFor(shown, c.pick);
            if (!a)
                return false;
            if (a->isEnabled()) {
                shown->setActiveAction(a);
                QTest::keyClick(shown, Qt::Key_Return);
            } else {
                QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(a).center());
                QTest::keyClick(shown, Qt::Key_Escape);
            }
            return true;
        });
        EXPECT_EQ(TrackPopupMenu(menu, c.flags, 100, 80, 0, owner, nullptr), c.returned) << c.name;
        Pump();
        std::vector<UINT> posted;
        for (const Seen& s : Received({WM_COMMAND}))
            posted.push_back(LOWORD(DWORD(s.wp)));
        EXPECT_EQ(posted, c.posted) << c.name;
    }
}

TEST_F(PopupMenuTest, EachLevelIsPreparedByTheOwnerBeforeItOpens) {
    bool copyChecked = false, pasteEnabled = true, trimChecked = false;
    QImage shot;
    WhenOpen([&](QMenu* shown) {
        QAction* shape = nullptr;
        for (QAction* a : shown->actions())
            if (a->menu())
                shape = a;
        if (!shape || !ActionFor(shown, kCopy))
            return false;
        copyChecked = ActionFor(shown, kCopy)->isChecked();
        pasteEnabled = ActionFor(shown, kPaste)->isEnabled();
        shown->setActiveAction(shape);
        QTest::keyClick(shown, Qt::Key_Right);
        WhenOpen([&, shown](QMenu* inner) {
            if (inner == shown || !ActionFor(inner, kTrim))
                return false;
            trimChecked = ActionFor(inner, kTrim)->isChecked();
            QPixmap picture(shown->width() + inner->width(),
                            std::max(shown->height(), inner->height()));
            picture.fill(Qt::white);
            shown->render(&picture);
            inner->render(&picture, QPoint(shown->width(), 0));
            shot = picture.toImage();
            inner->setActiveAction(ActionFor(inner, kTrim));
            QTest::keyClick(inner, Qt::Key_Return);
            return true;
        });
        return true;
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 100, 80, 0, owner, nullptr), BOOL(kTrim));
    EXPECT_TRUE(copyChecked);
    EXPECT_FALSE(pasteEnabled);
    EXPECT_TRUE(trimChecked);
    EXPECT_EQ(g_initialised, (std::vector<HMENU>{menu, sub}));
    ASSERT_FALSE(shot.isNull());
    shot.save(QString::fromUtf8(TEST_BINARY_DIR) + QStringLiteral("/popup_menu.png"));
}

TEST_F(PopupMenuTest, AHiddenItemIsLeftOutOfThePopup) {
    ASSERT_TRUE(SetMenuItemHidden(menu, kPaste, MF_BYCOMMAND, TRUE));
    ASSERT_TRUE(SetMenuItemHidden(menu, 3, MF_BYPOSITION, TRUE)); // the separator
    bool pasteVisible = true, cutVisible = false, separatorVisible = true;
    QImage shot;
    WhenOpen([&](QMenu* shown) {
        if (!ActionFor(shown, kPaste) || shown->actions().size() < 4)
            return false;
        pasteVisible = ActionFor(shown, kPaste)->isVisible();
        cutVisible = ActionFor(shown, kCut)->isVisible();
        separatorVisible = shown->actions()[3]->isVisible();
        shot = shown->grab().toImage();
        QTest::keyClick(shown, Qt::Key_Escape);
        return true;
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 100, 80, 0, owner, nullptr), 0);
    EXPECT_FALSE(pasteVisible);
    EXPECT_FALSE(separatorVisible);
    EXPECT_TRUE(cutVisible);
    ASSERT_FALSE(shot.isNull());
    shot.save(QString::fromUtf8(TEST_BINARY_DIR) + QStringLiteral("/popup_menu_hidden.png"));
}

TEST_F(PopupMenuTest, ItemsShowTheImagesOfTheCollection) {
    // Cut and Copy have pictures; only Cut's resource joined the collection, Copy's did not.
    constexpr UINT kImages = 9811, kOther = 9812;
    platform::RegisterToolBarTemplate({kImages, 16, 15, {kCut}});
    platform::RegisterToolBarTemplate({kOther, 16, 15, {kCopy}});
    std::vector<uint32_t> red(16 * 15, 0xFFC02020u), blue(16 * 15, 0xFF2040C0u);
    ASSERT_TRUE(platform::RegisterToolBarImages(kImages, 16, 15, red));
    ASSERT_TRUE(platform::RegisterToolBarImages(kOther, 16, 15, blue));
    GetCmdMgr()->ClearAllCmdImages();
    ASSERT_TRUE(CMFCToolBar::AddToolBarForImageCollection(kImages));
    EXPECT_FALSE(CMFCToolBar::AddToolBarForImageCollection(kImages + 100));
    QImage cut;
    bool copyPictured = true, pastePictured = true;
    QImage shot;
    WhenOpen([&](QMenu* shown) {
        if (!ActionFor(shown, kCut))
            return false;
        cut = ActionFor(shown, kCut)->icon().pixmap(16, 15).toImage();
        copyPictured = !ActionFor(shown, kCopy)->icon().isNull();
        pastePictured = !ActionFor(shown, kPaste)->icon().isNull();
        shot = shown->grab().toImage();
        QTest::keyClick(shown, Qt::Key_Escape);
        return true;
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 100, 80, 0, owner, nullptr), 0);
    ASSERT_FALSE(cut.isNull());
    EXPECT_EQ(cut.pixel(8, 7), 0xFFC02020u);
    EXPECT_FALSE(copyPictured);
    EXPECT_FALSE(pastePictured);
    ASSERT_FALSE(shot.isNull());
    shot.save(QString::fromUtf8(TEST_BINARY_DIR) + QStringLiteral("/popup_menu_images.png"));
    GetCmdMgr()->ClearAllCmdImages();
}

// A window with a menu bar whose "Output" and "Options" share their letter; the owner changes
// item states whenever a menu opens.
class MenuBarKeysTest : public PopupMenuTest {
protected:
    void SetUp() override {
        PopupMenuTest::SetUp();
        bar = CreateMenu();
        for (const wchar_t* title : {L"&Design", L"&Output", L"&Edit", L"&Options"}) {
            HMENU popup = CreatePopupMenu();
            AppendMenuW(popup, MF_STRING, kCopy, L"Copy");
            AppendMenuW(popup, MF_STRING, kPaste, L"Paste");
            AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), title);
        }
        SetMenu(owner, bar);
        Pump();
        menuBar = Widget(owner)->findChild<platform::display::FrameMenuBar*>();
        ASSERT_NE(menuBar, nullptr);
        Widget(owner)->activateWindow();
        Widget(owner)->setFocus();
        Pump();
    }
    void TearDown() override {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        SetMenu(owner, nullptr);
        Pump();
        DestroyMenu(bar);
        PopupMenuTest::TearDown();
    }
    // The title of the bar's menu open now, or "" when none is.
    QString Open() {
        QApplication::processEvents();
        Pump();
        QAction* a = menuBar->activeAction();
        return a && a->menu() && a->menu()->isVisible() ? a->text() : QString();
    }
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* to = QApplication::activePopupWidget();
        if (!to)
            to = QApplication::focusWidget() ? QApplication::focusWidget() : Widget(owner);
        QTest::keyClick(to, Qt::Key(key), modifiers);
    }
    HMENU bar = nullptr;
    platform::display::FrameMenuBar* menuBar = nullptr;
};

TEST_F(MenuBarKeysTest, TheSharedLetterMovesOnRoundTheMenusThatHaveIt) {
    Press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(Open(), QStringLiteral("&Output"));
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* open;
    } steps[] = {
        {Qt::Key_O, Qt::NoModifier, "&Options"},  {Qt::Key_O, Qt::AltModifier, "&Output"},
        {Qt::Key_Right, Qt::NoModifier, "&Edit"}, {Qt::Key_Right, Qt::NoModifier, "&Options"},
        {Qt::Key_Left, Qt::NoModifier, "&Edit"},  {Qt::Key_E, Qt::NoModifier, "&Edit"},
        {Qt::Key_Escape, Qt::NoModifier, ""},
    };
    for (const auto& step : steps) {
        Press(step.key, step.modifiers);
        EXPECT_EQ(Open(), QString::fromUtf8(step.open)) << step.key;
    }
}

// The frame hands its bar to the keyboard (as Alt or F10 alone make it do): the first menu is
// highlighted and none opens, the arrows walk the titles, Escape gives the keyboard back; a
// letter given with it opens that menu at once.
TEST_F(MenuBarKeysTest, TheFrameHandsTheBarToTheKeyboard) {
    SendMessageW(owner, WM_SYSCOMMAND, SC_KEYMENU, 0);
    Pump();
    ASSERT_TRUE(menuBar->hasFocus());
    ASSERT_NE(menuBar->activeAction(), nullptr);
    EXPECT_EQ(menuBar->activeAction()->text(), QStringLiteral("&Design"));
    EXPECT_EQ(Open(), QString());
    // The window keeps its own keyboard focus meanwhile.
    EXPECT_EQ(GetFocus(), owner);
    Press(Qt::Key_Right);
    ASSERT_NE(menuBar->activeAction(), nullptr);
    EXPECT_EQ(menuBar->activeAction()->text(), QStringLiteral("&Output"));
    EXPECT_EQ(Open(), QString());
    Press(Qt::Key_Left);
    EXPECT_EQ(menuBar->activeAction()->text(), QStringLiteral("&Design"));
    Press(Qt::Key_Escape);
    Pump();
    EXPECT_FALSE(menuBar->hasFocus());
    EXPECT_EQ(menuBar->activeAction(), nullptr);

    // Again, then letters: O, O reach "Options".
    SendMessageW(owner, WM_SYSCOMMAND, SC_KEYMENU, 0);
    Pump();
    Press(Qt::Key_O);
    EXPECT_EQ(Open(), QStringLiteral("&Output"));
    Press(Qt::Key_O);
    EXPECT_EQ(Open(), QStringLiteral("&Options"));
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    EXPECT_EQ(Open(), QString());

    SendMessageW(owner, WM_SYSCOMMAND, SC_KEYMENU, 'e');
    EXPECT_EQ(Open(), QStringLiteral("&Edit"));
}

// Item states changed while a menu opens leave the bar as it is: the open menu stays open.
TEST_F(MenuBarKeysTest, ItemStatesChangedLeaveTheOpenMenuOpen) {
    Press(Qt::Key_D, Qt::AltModifier);
    ASSERT_EQ(Open(), QStringLiteral("&Design"));
    const QList<QAction*> before = menuBar->actions();
    EnableMenuItem(GetSubMenu(bar, 0), kCopy, MF_BYCOMMAND | MF_GRAYED);
    EXPECT_EQ(Open(), QStringLiteral("&Design"));
    EXPECT_EQ(menuBar->actions(), before);
    // A menu of the bar renamed is a new bar.
    Press(Qt::Key_Escape);
    ModifyMenuW(bar, 2, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(GetSubMenu(bar, 2)),
                L"&Tools");
    Pump();
    ASSERT_EQ(menuBar->actions().size(), 4);
    EXPECT_EQ(menuBar->actions()[2]->text(), QStringLiteral("&Tools"));
}

} // namespace
