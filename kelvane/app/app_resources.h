// The program's resource numbers and the registration of its strings, menus and toolbars.
#pragma once

#include "platform/core/types.h"
#include "platform/framework/frame_messages.h"
#include "platform/framework/status_bar.h"
#include "varnholm/design_commands.h"
#include "varnholm/design_resources.h"

namespace kelvane {

// The main frame: title, menu (the one without a design), icon and the "Files" toolbar.
constexpr UINT IDR_MAINFRAME = IDR_NO_DESIGN;
// The design documents' strings.
constexpr UINT IDR_DESIGN = IDR_DESIGN_WINDOW;
// The tile documents' strings.
constexpr UINT IDR_TILE = 13000;
// Toolbars of the slot table.
constexpr UINT IDR_LAYOUT_TOOLBAR = 28228;
constexpr UINT IDR_VIEW_TOOLBAR = IDR_CUTTING_TOOLBAR;
constexpr UINT IDR_COLOUR_TOOLBAR = 1034;
// The pictures the menus show beside commands that no toolbar shows.
constexpr UINT IDR_MENU_IMAGES = 2113;
// The toolbar toggle menu (message 40013).
constexpr UINT IDR_TOOLBAR_TOGGLE = 1005;
// The design tabs' right-click menu.
constexpr UINT IDR_MDI_TABS = 138;

// Status bar indicators after the message pane.
constexpr UINT ID_PANE_1 = 17655;
constexpr UINT ID_PANE_2 = 17656;
constexpr UINT ID_PANE_3 = 17657;
constexpr UINT ID_INDICATOR_CAP = ID_INDICATOR_CAPS;
constexpr UINT ID_INDICATOR_NUM_LOCK = ID_INDICATOR_NUM;
constexpr UINT ID_INDICATOR_INS = ID_INDICATOR_OVR;
constexpr UINT ID_STATUS_BAR = AFX_IDW_STATUS_BAR;
constexpr UINT ID_MENU_BAR = 59398;

// Commands: the platform's standard ones under the names the program gives them, the design
// window's (design_commands.h) and the program's own.
constexpr UINT ID_NEW_DESIGN = ID_FILE_NEW;
constexpr UINT ID_OPEN_DESIGN = ID_FILE_OPEN;
constexpr UINT ID_SAVE_DESIGN = ID_FILE_SAVE;
constexpr UINT ID_SAVE_DESIGN_AS = ID_FILE_SAVE_AS;
constexpr UINT ID_EXIT = ID_APP_EXIT;
using ::ID_ABOUT;
using ::ID_CLOSE_ALL;
using ::ID_CLOSE_DESIGN;
using ::ID_DELETE_CUTTER;
using ::ID_DISPLAY_INCHES;
using ::ID_HELP_INDEX;
using ::ID_INSTALL_CUTTER;
using ::ID_NEW_WINDOW;
using ::ID_OUTPUT_SETTINGS;
using ::ID_SETUP_CUTTER;
using ::ID_SILENT_MODE;
constexpr UINT ID_HELP_FINDER = 57670;
constexpr UINT ID_TOGGLE_MENU_BAR = 49506;
constexpr UINT ID_HIDDEN_ITEM = 17658;
constexpr UINT ID_MAIN_TOOLBAR = 40014;

// Messages.
constexpr UINT WM_TOOLBAR_MENU = 40013;

// Strings.
// The toolbars' names in the slot table.
constexpr UINT IDS_FILES_TOOLBAR = 61545;
constexpr UINT IDS_LAYOUT_TOOLBAR = 61555;
constexpr UINT IDS_SELECT_ZOOM_TOOLBAR = 61580;
constexpr UINT IDS_COLOUR_LIST_TOOLBAR = 61591;
constexpr UINT IDS_SCREEN_COLOURS = 61448;
constexpr UINT IDS_SCREEN_SIZE = 61449;
constexpr UINT IDS_EXIT_LAUNCH_FAILED = 61455;
constexpr UINT IDS_RESTORE_AUTOSAVE = 50039;
constexpr UINT IDS_ILLEGAL_AUTOSAVE_METHOD = 32801;
constexpr UINT IDS_TEMPLATE_FAILED = 61700;
// The About item's text, "%1" the application name.
constexpr UINT IDS_ABOUT_APP = 50003;

// Registers every string, menu and toolbar the program's windows load; once is enough, more
// is harmless.
void RegisterAppResources();
// The button pictures of the main, layout and colour list toolbars, width x height each.
void RegisterAppToolBarPictures(int width, int height);
// The menu images' toolbar resource and its pictures.
void RegisterMenuImages(int width, int height);
// The program's icon (the main frame's and every dialog's).
void RegisterAppIcon();

} // namespace kelvane
