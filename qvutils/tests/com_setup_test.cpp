/*
 * Drives the communications set-up dialog end to end. Each test runs SetupComPort modally through
 * a dialog responder: the responder acts on the open dialog, then presses OK or Cancel, and
 * answers any nested "Configure IP" dialog. A test CUPS scheduler, started once for the suite,
 * supplies printer queues. Each test gets a sandboxed settings store, reset caches and a
 * message-box responder that records each text and answers OK. The cases cover round-tripping a
 * record, radio and list choices, port-list order, enabling of serial controls, address slots,
 * damaged settings, an absent or silent scheduler, and a screenshot.
 */
#include "qvutils/com_setup.h"

#include "platform/display/display.h"
#include "platform/tests/cups_scheduler.h"
#include "platform/tests/settings_sandbox.h"
#include "qvutils/dlg_config_ip.h"
#include "qvutils/host_services.h"
#include "qvutils/qv_utils.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// The suite uses the run's scheduler, with the queues "VanterTest", "Fax" and "Office_Fax".
class ComSetupTest : public ::testing::Test {
protected:
    // The scheduler is started once per suite. A failed start fails each test in SetUp with the
    // scheduler's reason, rather than ending the run.
    static void SetUpTestSuite() { s_started = s_scheduler.Start(); }
    static void TearDownTestSuite() { s_scheduler.Stop(); }
    void SetUp() override {
        ASSERT_TRUE(s_started) << s_scheduler.Why();
        ::setenv("CUPS_SERVER", s_scheduler.Server().c_str(), 1);
        // The scheduler is up; a loaded machine may still answer after the usual time-out.
        ComSetup::SetPrinterListTimeout(kPatientMs);
        // The sandbox is made before the caches are reset, so the next reads come from the
        // sandbox's store and not from values left by an earlier test.
        m_sandbox = std::make_unique<SettingsSandbox>();
        qvhost::ResetAppParams();
        QvResetPreferenceCache();
        // Every message box is recorded and answered OK, so no test blocks on one; tests then
        // check how many messages arrived and what they say.
        qvhost::SetMessageBoxResponder([this](const CString& text, UINT) {
            m_messages.push_back(text);
            return qvhost::kIdOk;
        });
    }
    void TearDown() override {
        // The responder captures this fixture, so it is removed before the fixture goes away.
        qvhost::SetMessageBoxResponder(nullptr);
        qvhost::ResetAppParams();
        m_sandbox.reset();
    }

    // Runs the set-up on `p`: `act` sees the open dialog, then `button` is pressed. Nested
    // "Configure IP" dialogs go to `ip`.
    int Run(CommsParams& p, std::function<void(HWND)> act, int button = IDOK,
            std::function<void(HWND)> ip = nullptr) {
        // Called for each dialog that opens. The address dialog goes to ip, or is cancelled when
        // no ip is given so that no test hangs on it, and it then returns without pressing the
        // outer button.
        platform::ScopedDialogResponder r([&](HWND h, UINT id) {
            if (id == IDD_CONFIG_IP) {
                if (ip)
                    ip(h);
                else
                    SendDlgItemMessageW(h, IDCANCEL, BM_CLICK, 0, 0);
                return;
            }
            if (act)
                act(h);
            SendDlgItemMessageW(h, button, BM_CLICK, 0, 0);
        });
        return SetupComPort(&p);
    }
    static std::vector<std::wstring> Ports(HWND h) {
        std::vector<std::wstring> out;
        HWND c = GetDlgItem(h, IDC_PORT);
        for (int i = 0; i < int(SendMessageW(c, CB_GETCOUNT, 0, 0)); ++i) {
            // The buffer is sized for the text plus its terminator, and the terminator is cut off
            // again afterwards.
            std::wstring s(size_t(SendMessageW(c, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
            SendMessageW(c, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(s.data()));
            s.resize(s.size() - 1);
            out.push_back(s);
        }
        return out;
    }
    static std::wstring Selected(HWND h) {
        wchar_t buf[64];
        GetDlgItemTextW(h, IDC_PORT, buf, 64);
        return buf;
    }
    static void Choose(HWND h, const wchar_t* entry) {
        HWND c = GetDlgItem(h, IDC_PORT);
        // A start of -1 makes CB_FINDSTRINGEXACT search the whole list from the top.
        platform::ChooseListItem(c, int(SendMessageW(c, CB_FINDSTRINGEXACT, WPARAM(-1),
                                                     reinterpret_cast<LPARAM>(entry))));
    }
    static void TypeAddress(HWND ip, std::initializer_list<int> octets) {
        int i = 0;
        for (int v : octets)
            platform::EditIPAddressField(GetDlgItem(ip, IDC_IP_ADDRESS), i++, v);
        SendDlgItemMessageW(ip, IDOK, BM_CLICK, 0, 0);
    }

    static constexpr int kPatientMs = 60000;
    static TestCupsScheduler s_scheduler;
    static bool s_started;
    std::unique_ptr<SettingsSandbox> m_sandbox;
    std::vector<CString> m_messages;
};
TestCupsScheduler ComSetupTest::s_scheduler;
bool ComSetupTest::s_started = false;

// The queue sizes 4096 and 512 differ from the defaults, so Same notices any set-up that resets
// them.
CommsParams Record(const wchar_t* port, int baud, int data, int stop, int parity, int flow) {
    CommsParams p;
    p.szPortName = port;
    p.nBaudRate = baud;
    p.nDataBits = data;
    p.nStopBits = stop;
    p.nParity = parity;
    p.nFlowControl = flow;
    p.nInQueue = 4096;
    p.nOutQueue = 512;
    return p;
}

bool Same(const CommsParams& a, const CommsParams& b) {
    return a.szPortName == b.szPortName && a.nBaudRate == b.nBaudRate &&
           a.nDataBits == b.nDataBits && a.nStopBits == b.nStopBits && a.nParity == b.nParity &&
           a.nFlowControl == b.nFlowControl && a.nInQueue == b.nInQueue &&
           a.nOutQueue == b.nOutQueue;
}

// Flow code 3, with both hardware bits set, shows the DTR/DSR radio and comes back as 1. The
// dialog keeps a single handshake, and DTR/DSR wins over RTS/CTS.
TEST_F(ComSetupTest, ARecordConfirmedUntouchedComesBackAsItWas) {
    struct Case {
        CommsParams in;
        int flowShown;
        int flowBack;
    } cases[] = {
        {Record(L"COM3", 9600, 8, 2, 0, 4), IDC_FLOW_XONXOFF, 4},
        {Record(L"COM1", 38400, 7, 0, 1, 3), IDC_FLOW_DTRDSR, 1}, // both hardware bits
        {Record(L"COM2", 115200, 8, 0, 2, 2), IDC_FLOW_RTSCTS, 2},
        {Record(L"LPT2", 300, 8, 0, 2, 0), IDC_FLOW_NONE, 0},
    };
    for (const Case& c : cases) {
        CommsParams p = c.in;
        int shown = 0;
        std::wstring port;
        EXPECT_EQ(Run(p,
                      [&](HWND h) {
                          // The id range from IDC_FLOW_XONXOFF to IDC_FLOW_NONE covers all four
                          // flow radios.
                          shown =
                              platform::GetCheckedRadioButton(h, IDC_FLOW_XONXOFF, IDC_FLOW_NONE);
                          port = Selected(h);
                      }),
                  1);
        EXPECT_EQ(shown, c.flowShown);
        EXPECT_EQ(port, std::wstring(c.in.szPortName));
        CommsParams want = c.in;
        want.nFlowControl = c.flowBack;
        EXPECT_TRUE(Same(p, want)) << c.in.szPortName.ToUtf8() << " flow " << p.nFlowControl;
    }
}

TEST_F(ComSetupTest, RadiosSetTheirCodesAndCancelChangesNothing) {
    CommsParams p = Record(L"COM1", 9600, 8, 0, 0, 0);
    EXPECT_EQ(Run(p,
                  [](HWND h) {
                      for (int id : {IDC_DATA_7, IDC_STOP_TWO, IDC_PARITY_EVEN, IDC_FLOW_RTSCTS})
                          SendDlgItemMessageW(h, id, BM_CLICK, 0, 0);
                      HWND baud = GetDlgItem(h, IDC_BAUD);
                      // Item 1 of the speed list is 57600, as the expected record below shows.
                      platform::ChooseListItem(baud, 1);
                      Choose(h, L"COM5");
                  }),
              1);
    EXPECT_TRUE(Same(p, Record(L"COM5", 57600, 7, 2, 2, 2)));

    CommsParams before = p;
    // The second run changes data bits and saves an address in the nested dialog, then cancels the
    // outer dialog.
    EXPECT_EQ(Run(
                  p,
                  [](HWND h) {
                      SendDlgItemMessageW(h, IDC_DATA_8, BM_CLICK, 0, 0);
                      SendDlgItemMessageW(h, IDC_CONFIGURE_IP, BM_CLICK, 0, 0);
                  },
                  IDCANCEL,
                  [](HWND ip) {
                      TypeAddress(ip, {10, 1, 2, 3});
                  }),
              0);
    EXPECT_TRUE(Same(p, before)); // not even the address typed under "Configure IP"
}

// Slots one and three hold addresses. The list runs: FILE, the set addresses in slot order, USB to
// USB4, LPT1 to LPT3, the printer queues, then COM1 to COM9. The queue "Fax" is left out while
// "Office_Fax" stays.
TEST_F(ComSetupTest, ThePortListInOrderWithoutTheFaxPrinter) {
    qvhost::SetAppParam(L"Comms IP Addr", CString(L"192.168.1.20"));
    qvhost::SetAppParam(L"Comms IP Addr 3", CString(L"10.0.0.7"));
    CommsParams p = Record(L"com", 9600, 8, 0, 0, 0);
    std::vector<std::wstring> ports;
    std::wstring selected;
    Run(
        p,
        [&](HWND h) {
            ports = Ports(h);
            selected = Selected(h);
        },
        IDCANCEL);
    std::vector<std::wstring> want{L"FILE", L"192.168.1.20", L"10.0.0.7", L"USB",  L"USB2",
                                   L"USB3", L"USB4",         L"LPT1",     L"LPT2", L"LPT3"};
    // The ten fixed entries ahead of the queues are FILE, two addresses, four USB and three LPT
    // entries; the last nine entries are the COM ports. The queues' order is not fixed, so they
    // are sorted before comparing.
    std::vector<std::wstring> queues(ports.begin() + 10, ports.end() - 9);
    std::sort(queues.begin(), queues.end());
    EXPECT_EQ(queues, (std::vector<std::wstring>{L"Office_Fax", L"VanterTest"}));
    ports.erase(ports.begin() + 10, ports.end() - 9);
    for (int i = 1; i <= 9; ++i)
        want.push_back(L"COM" + std::to_wstring(i));
    EXPECT_EQ(ports, want);
    EXPECT_EQ(selected, L"COM1"); // the first entry that begins with the name, any case
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ComSetupTest, SerialControlsOnlyForComPorts) {
    CommsParams p = Record(L"COM1", 9600, 8, 0, 0, 0);
    std::vector<bool> enabled;
    // Looks at the speed list and at each existing control with an id from IDC_DATA_7 to
    // IDC_PARITY_EVEN, leaving out the port list. Ids in that range with no control give null and
    // are skipped.
    auto look = [&](HWND h) {
        bool all = IsWindowEnabled(GetDlgItem(h, IDC_BAUD));
        for (int id = IDC_DATA_7; id <= IDC_PARITY_EVEN; ++id)
            if (GetDlgItem(h, id) && id != IDC_BAUD && id != IDC_PORT)
                all = all && IsWindowEnabled(GetDlgItem(h, id));
        bool none = !IsWindowEnabled(GetDlgItem(h, IDC_BAUD));
        for (int id = IDC_DATA_7; id <= IDC_PARITY_EVEN; ++id)
            if (GetDlgItem(h, id) && id != IDC_BAUD && id != IDC_PORT)
                none = none && !IsWindowEnabled(GetDlgItem(h, id));
        // Controls that are neither all enabled nor all disabled fail the test and are recorded as
        // false.
        enabled.push_back(all ? true : (none ? false : (ADD_FAILURE() << "mixed", false)));
    };
    Run(
        p,
        [&](HWND h) {
            look(h);
            Choose(h, L"USB2");
            look(h);
            Choose(h, L"COM4");
            look(h);
        },
        IDCANCEL);
    // COM1 is enabled, USB2 is greyed, and COM4 is enabled again.
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, true}));

    CommsParams usb = Record(L"USB", 9600, 8, 0, 0, 0);
    Run(usb, look, IDCANCEL);
    EXPECT_FALSE(enabled.back()); // greyed from the start
}

// When the selected port is not an address, Configure IP edits the first empty slot, or the fourth
// slot when all four are set. On OK the slot, the record and the list take the new address, and
// the list places it after FILE.
TEST_F(ComSetupTest, ConfigureIPEditsTheRightSlot) {
    // "USB" selected, no address yet: the first slot, shown blank.
    CommsParams p = Record(L"USB", 9600, 8, 0, 0, 0);
    CString shown = L"?";
    std::vector<std::wstring> ports;
    EXPECT_EQ(Run(
                  p,
                  [&](HWND h) {
                      SendDlgItemMessageW(h, IDC_CONFIGURE_IP, BM_CLICK, 0, 0);
                      ports = Ports(h);
                  },
                  IDOK,
                  [&](HWND ip) {
                      CWnd::FromHandle(ip)->GetDlgItemText(IDC_IP_ADDRESS, shown);
                      TypeAddress(ip, {192, 168, 0, 5});
                  }),
              1);
    // An empty address control reads as its three dots.
    EXPECT_EQ(shown, L"...");
    CString slot;
    EXPECT_TRUE(qvhost::GetAppParam(L"Comms IP Addr", slot));
    EXPECT_EQ(slot, L"192.168.0.5");
    EXPECT_EQ(p.szPortName, L"192.168.0.5");
    EXPECT_EQ(ports[1], L"192.168.0.5");
    EXPECT_EQ(ports[2], L"USB");

    // All four set, "USB" selected: the fourth slot, shown with its address.
    const wchar_t* all[] = {L"1.1.1.1", L"2.2.2.2", L"3.3.3.3", L"4.4.4.4"};
    // Fills all four slots, so the next edit goes to the fourth slot and shows its current
    // address.
    for (int i = 0; i < 4; ++i)
        qvhost::SetAppParam(kCommsIPAddrParams[i], CString(all[i]));
    p = Record(L"USB", 9600, 8, 0, 0, 0);
    Run(
        p, [&](HWND h) { SendDlgItemMessageW(h, IDC_CONFIGURE_IP, BM_CLICK, 0, 0); }, IDCANCEL,
        [&](HWND ip) {
            CWnd::FromHandle(ip)->GetDlgItemText(IDC_IP_ADDRESS, shown);
            SendDlgItemMessageW(ip, IDCANCEL, BM_CLICK, 0, 0);
        });
    EXPECT_EQ(shown, L"4.4.4.4");

    // Slot 3's entry selected and edited: slot 3's old entry goes, not the entry at 1.
    p = Record(L"3.3.3.3", 9600, 8, 0, 0, 0);
    // When an address entry is selected, that address's own slot is edited. The edited address
    // moves to the head of the addresses, the others follow in slot order, and slot 1 keeps its
    // value.
    ASSERT_EQ(Run(
                  p,
                  [&](HWND h) {
                      SendDlgItemMessageW(h, IDC_CONFIGURE_IP, BM_CLICK, 0, 0);
                      ports = Ports(h);
                  },
                  IDOK,
                  [](HWND ip) {
                      TypeAddress(ip, {3, 3, 3, 30});
                  }),
              1);
    std::vector<std::wstring> head(ports.begin(), ports.begin() + 6);
    EXPECT_EQ(head, (std::vector<std::wstring>{L"FILE", L"3.3.3.30", L"1.1.1.1", L"2.2.2.2",
                                               L"4.4.4.4", L"USB"}));
    qvhost::GetAppParam(L"Comms IP Addr 3", slot);
    EXPECT_EQ(slot, L"3.3.3.30");
    qvhost::GetAppParam(L"Comms IP Addr", slot);
    EXPECT_EQ(slot, L"1.1.1.1");
    EXPECT_EQ(p.szPortName, L"3.3.3.30");
}

// The fourth slot holds "10.x.0.300". Its fields read 10, blank (-1) for the non-number, 0, and
// blank for 300. Pressing OK on blank fields brings up a message and leaves the dialog open.
// Nothing listens on port 1, so the printer listing fails within 300 ms. The unknown port name
// selects FILE, and a speed that is not in the list is kept.
TEST_F(ComSetupTest, DamagedSettingsAndAMissingSchedulerGiveSoundDefaults) {
    // A stored octet that is no number shows blank; the dialog will not take a blank field.
    for (int i = 0; i < 3; ++i)
        qvhost::SetAppParam(kCommsIPAddrParams[i], CString(L"1.2.3.4"));
    qvhost::SetAppParam(L"Comms IP Addr 4", CString(L"10.x.0.300"));
    ::setenv("CUPS_SERVER", "127.0.0.1:1", 1); // no scheduler runs there
    ComSetup::SetPrinterListTimeout(300);
    CommsParams p = Record(L"NOSUCH", 12345, 8, 0, 0, 0);
    std::vector<int> fields;
    bool stayedOpen = false;
    std::wstring selected;
    std::vector<std::wstring> ports;
    Run(
        p,
        [&](HWND h) {
            selected = Selected(h);
            ports = Ports(h);
            SendDlgItemMessageW(h, IDC_CONFIGURE_IP, BM_CLICK, 0, 0);
        },
        IDOK,
        [&](HWND ip) {
            for (int i = 0; i < 4; ++i)
                fields.push_back(platform::GetIPAddressField(GetDlgItem(ip, IDC_IP_ADDRESS), i));
            SendDlgItemMessageW(ip, IDOK, BM_CLICK, 0, 0);
            stayedOpen = !platform::IsDialogEnded(ip);
            SendDlgItemMessageW(ip, IDCANCEL, BM_CLICK, 0, 0);
        });
    ComSetup::SetPrinterListTimeout(kPatientMs);
    EXPECT_EQ(selected, L"FILE"); // an unknown port name selects the first entry
    EXPECT_EQ(fields, (std::vector<int>{10, -1, 0, -1}));
    EXPECT_TRUE(stayedOpen);
    // Without a scheduler there are no printer queues, and nothing to report: the one message is
    // the address dialog's.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].Find(L"printers"), -1);
    EXPECT_EQ(ports.size(), size_t(1 + 4 + 4 + 3 + 9)); // file, addresses, USB, LPT, COM
    EXPECT_EQ(p.szPortName, L"FILE");
    EXPECT_EQ(p.nBaudRate, 12345); // no entry of the list: kept rather than made up
}

// A scheduler that takes the connection and never answers is a failure the person is told of;
// the other ports are listed all the same.
TEST_F(ComSetupTest, ASchedulerThatDoesNotAnswerIsReported) {
    // The socket is bound to port 0 so the kernel picks a free port, which getsockname reads back.
    // The kernel completes the connection from the listen backlog, but nothing ever answers, so
    // the 300 ms time-out is what ends the listing.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::setenv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(ntohs(a.sin_port))).c_str(), 1);
    ComSetup::SetPrinterListTimeout(300);
    CommsParams p = Record(L"COM2", 9600, 8, 0, 0, 0);
    std::vector<std::wstring> ports;
    Run(
        p, [&](HWND h) { ports = Ports(h); }, IDCANCEL);
    ComSetup::SetPrinterListTimeout(kPatientMs);
    ::close(fd);
    ASSERT_EQ(m_messages.size(), 1u);
    // The message is the 46-character prefix followed by a reason, so it must be longer than the
    // prefix.
    EXPECT_EQ(m_messages[0].Left(46), L"Error attempting to enumerate local printers: ");
    EXPECT_GT(m_messages[0].GetLength(), 46);
    // That is 17 entries: no address slot is set in this test, and there are no queues.
    EXPECT_EQ(ports.size(), size_t(1 + 4 + 3 + 9)); // file, USB, LPT, COM
}

// For a person to look at: the dialog as the display shows it, on a serial port.
TEST_F(ComSetupTest, ScreenshotOfTheDialog) {
    int argc = 1;
    char name[] = "com_setup_test";
    char* argv[] = {name, nullptr};
    // The test is skipped when no display can be started. Each Flush lets the drawing finish
    // before SaveScreenshot writes its file into TEST_BINARY_DIR.
    if (!platform::display::Start(argc, argv))
        GTEST_SKIP() << "no display";
    qvhost::SetAppParam(L"Comms IP Addr", CString(L"192.168.1.20"));
    CommsParams p = Record(L"COM2", 19200, 8, 0, 0, COMMS_FLOW_XONXOFF);
    bool saved = false, savedIp = false;
    Run(
        p,
        [&](HWND h) {
            platform::display::Flush();
            saved = platform::display::SaveScreenshot(h, std::string(TEST_BINARY_DIR) +
                                                             "/com_setup.png");
            // Selects an address entry before opening Configure IP, so the second screenshot shows
            // that address.
            Choose(h, L"192.168.1.20");
            SendDlgItemMessageW(h, IDC_CONFIGURE_IP, BM_CLICK, 0, 0);
        },
        IDCANCEL,
        [&](HWND ip) {
            platform::display::Flush();
            savedIp = platform::display::SaveScreenshot(ip, std::string(TEST_BINARY_DIR) +
                                                                "/config_ip.png");
            SendDlgItemMessageW(ip, IDCANCEL, BM_CLICK, 0, 0);
        });
    platform::display::Stop();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(savedIp);
}

} // namespace
