#include "felgrin/usb_port.h"

#include "cutter_fixture.h"
#include "felgrin/dmpl_cutter.h"
#include "felgrin/vanter_qx3_cutter.h"
#include "platform/system/clock.h"
#include "platform/system/port_devices.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class UsbPort : public CutterTest {
protected:
    void SetUp() override {
        CutterTest::SetUp();
        m_usb = m_home + "/usb";
        ::mkdir(m_usb.c_str(), 0700);
        ::setenv("VANTERUSB_DIR", m_usb.c_str(), 1);
        ::setenv("VANTERQX3_DIR", m_usb.c_str(), 1);
        for (int i = 0; i < 2; ++i)
            Touch(m_usb + "/lp" + std::to_string(i));
    }
    void TearDown() override {
        ::unsetenv("VANTERUSB_DIR");
        ::unsetenv("VANTERQX3_DIR");
        CutterTest::TearDown();
    }
    static void Touch(const std::string& path) {
        int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
        ::close(fd);
    }
    // A status pipe the test feeds; kept open for writing so the driver's reads never end.
    int MakeStatusFifo(int index) {
        std::string path = m_usb + "/status" + std::to_string(index);
        ::mkfifo(path.c_str(), 0600);
        return ::open(path.c_str(), O_RDWR | O_NONBLOCK);
    }
    std::string m_usb;
};

TEST_F(UsbPort, PortNamesChooseTheEntryPoint) {
    struct Case {
        const wchar_t* port;
        const char* device;
    } cases[] = {{L"USB", "lp0"}, {L"USB2", "lp1"}, {L"USB12", "lp0"}, {L"usb1", "lp0"}};
    for (const Case& k : cases) {
        Touch(m_usb + "/lp0");
        Touch(m_usb + "/lp1");
        CDMPLCutter c;
        c.SetPortName(k.port);
        ASSERT_EQ(c.StartDocW(), 0);
        ASSERT_EQ(c.StartOutput(0, 1), 0);
        c.EndOutput();
        c.EndDoc();
        EXPECT_EQ(ReadWholeFile(m_usb + "/" + k.device), ";:HOA,ECN,U,") << k.device;
    }
}

TEST_F(UsbPort, QX3CuttersUseTheirOwnLibrary) {
    ::setenv("VANTERUSB_DIR", (m_home + "/nowhere").c_str(), 1);
    CVanterQX3Cutter c;
    c.SetPortName(L"USB");
    ASSERT_EQ(c.StartDocW(), 0);
    ASSERT_EQ(c.StartOutput(0, 1), 0);
    c.EndOutput();
    c.EndDoc();
    EXPECT_EQ(ReadWholeFile(m_usb + "/lp0"), ";:HOA,ECN,U,");
}

TEST_F(UsbPort, MissingDeviceIsReported) {
    ::setenv("VANTERUSB_DIR", (m_home + "/nowhere").c_str(), 1);
    CDMPLCutter c;
    EXPECT_EQ(c.StartDocW(), CUT_ERR_OPEN);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].rfind("No USB device detected", 0), 0u);
}

TEST_F(UsbPort, AQuietOpenLeavesAMissingCutterUntoldButAPlainDeviceAlwaysTells) {
    ::setenv("VANTERUSB_DIR", (m_home + "/nowhere").c_str(), 1);
    platform::SetPortDevicePath(L"COM7", m_home + "/no-such-tty");
    struct Case {
        const wchar_t* port;
        int showErrors;
        const char* told; // the start of the one message, or none
    } const cases[] = {
        {L"USB", 0, nullptr},
        {L"USB", 1, "No USB device detected"},
        {L"COM7", 0, "Failed to Open Device"},
        {L"COM7", 1, "Failed to Open Device"},
    };
    for (const Case& k : cases) {
        m_messages.clear();
        CDMPLCutter c;
        c.SetPortName(k.port);
        EXPECT_EQ(c.DeviceOpen(k.showErrors), 0);
        if (!k.told) {
            EXPECT_TRUE(m_messages.empty()) << k.showErrors;
            continue;
        }
        ASSERT_EQ(m_messages.size(), 1u) << k.showErrors;
        EXPECT_EQ(m_messages[0].rfind(k.told, 0), 0u) << m_messages[0];
    }
}

TEST_F(UsbPort, LongBuffersGoInPiecesOf256) {
    struct Case {
        int length;
        const char* pieces;
    } cases[] = {{100, "100"}, {600, "256,256,88"}, {512, "256,256,0"}};
    for (const Case& k : cases) {
        Touch(m_usb + "/lp0");
        CUsbPort port(1, 0);
        ASSERT_EQ(port.Open(), 1);
        std::string data(size_t(k.length), 'q');
        EXPECT_EQ(port.Write(data.data(), k.length), k.length);
        EXPECT_EQ(port.m_strPieces, k.pieces);
        port.Close();
        EXPECT_EQ(ReadWholeFile(m_usb + "/lp0"), data);
    }
}

// The device takes this many bytes and no more while it lives, so a piece goes short.
class DeviceFull {
public:
    explicit DeviceFull(rlim_t bytes) {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &m_oldAction);
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = {bytes, m_saved.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~DeviceFull() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        ::sigaction(SIGXFSZ, &m_oldAction, nullptr);
    }

private:
    struct sigaction m_oldAction = {};
    rlimit m_saved = {};
};

TEST_F(UsbPort, WriteThatLosesAPieceFailsAndKeepsWhyForTheDriver) {
    CUsbPort port(1, 0);
    ASSERT_EQ(port.Open(), 1);
    std::string data(600, 'q');
    int written;
    {
        DeviceFull full(300);
        written = port.Write(data.data(), 600);
    }
    EXPECT_EQ(written, 0);
    EXPECT_TRUE(m_messages.empty()); // the port tells nobody
    const auto notices = port.m_notices.Take();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, CString(L"Error Writing to USB"));
}

TEST_F(UsbPort, TheDriverTellsOfALostPieceOnceAndStops) {
    CDMPLCutter c;
    c.SetPortName(L"USB");
    ASSERT_EQ(c.StartDocW(), 0);
    ASSERT_EQ(c.StartOutput(0, 1), 0);
    std::string data(600, 'q');
    int result;
    {
        DeviceFull full(300);
        c.SendString(data);
        result = c.EndOutput();
    }
    c.EndDoc();
    EXPECT_EQ(result, CUT_ERR_WRITE);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "Error Writing to USB");
}

TEST_F(UsbPort, CutterWithoutRoomFailsTheWriteInsteadOfWaitingForEver) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    int status = MakeStatusFifo(0);
    ASSERT_GE(status, 0);
    std::string zeros(16 * 40, '0');
    ASSERT_EQ(::write(status, zeros.data(), zeros.size()), ssize_t(zeros.size()));
    CUsbPort port(1, 0);
    port.m_nCreditWaitMs = 50;
    ASSERT_EQ(port.Open(), 1);
    EXPECT_EQ(port.Write("abc", 3), 0);
    EXPECT_EQ(ReadWholeFile(m_usb + "/lp0"), "");
    ::close(status);
}

TEST_F(UsbPort, CreditFromTheStatusPipeLetsTheWriteGo) {
    int status = MakeStatusFifo(0);
    ASSERT_GE(status, 0);
    ASSERT_EQ(::write(status, "4096", 4), 4);
    CUsbPort port(1, 0);
    port.m_nCreditWaitMs = 50;
    ASSERT_EQ(port.Open(), 1);
    EXPECT_EQ(port.Write("abc", 3), 3);
    EXPECT_EQ(port.m_nCredit, 4096);
    ::close(status);
    EXPECT_EQ(ReadWholeFile(m_usb + "/lp0"), "abc");
}

} // namespace
