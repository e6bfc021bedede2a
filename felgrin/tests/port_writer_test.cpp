#include "felgrin/port_writer.h"

#include "platform/system/clock.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// A port that answers each write with the next scripted result; a positive result takes that
// many bytes.
class ScriptedPort : public CCutterPort {
public:
    explicit ScriptedPort(std::deque<int> script, bool characterDevice = false)
        : m_script(std::move(script)), m_bCharacter(characterDevice) {}
    int DeviceType() const override { return 0; }
    int Open() override { return 1; }
    bool IsOpen() const override { return true; }
    int Close() override { return 1; }
    bool IsCharacterDevice() const override { return m_bCharacter; }
    void PurgeTransmit() override { ++m_nPurgedTransmit; }
    int Write(const BYTE*, DWORD length, DWORD) override {
        ++m_nTries;
        if (m_script.empty())
            return int(length);
        int r = m_script.front();
        m_script.pop_front();
        return r > int(length) ? int(length) : r;
    }
    int m_nTries = 0;
    int m_nPurgedTransmit = 0;

private:
    std::deque<int> m_script;
    bool m_bCharacter;
};

struct Outcome {
    DWORD written;
    int asked;
    bool cancelled;
    int told;
};

Outcome WriteTen(ScriptedPort& port, std::vector<bool> answers, DWORD length = 10,
                 bool askAtFirst = false) {
    Outcome o{0, 0, false, 0};
    CPortWriter writer({[&] { return !o.cancelled; },
                        [&](const CCutterPort&) {
                            bool retry = size_t(o.asked) < answers.size() && answers[o.asked];
                            ++o.asked;
                            return retry;
                        },
                        [&] { o.cancelled = true; }, [&] { ++o.told; }});
    writer.SetTimeout(1000);
    if (askAtFirst)
        writer.AskAtFirstFailure();
    const std::string data(length, 'x');
    o.written = writer.Write(&port, reinterpret_cast<const BYTE*>(data.data()), length, false);
    return o;
}

TEST(PortWriter, AsksTheOperatorAsThePolicySaysAndStopsOnCancel) {
    const std::deque<int> fortyNineErrors(49, PORT_WRITE_ERROR);
    std::deque<int> fiftyErrors = fortyNineErrors;
    fiftyErrors.push_back(PORT_WRITE_ERROR);
    struct Case {
        const char* what;
        std::deque<int> script;
        std::vector<bool> answers;
        bool askAtFirst;
        Outcome expected;
    } const cases[] = {
        {"taken whole in pieces", {4, 3, 3}, {}, false, {10, 0, false, 0}},
        {"errors below the limit pass unasked", fortyNineErrors, {}, false, {10, 0, false, 0}},
        {"the fiftieth error asks; Cancel stops", fiftyErrors, {false}, false, {0, 1, true, 0}},
        {"right after an output start the first error asks",
         {PORT_WRITE_ERROR},
         {false},
         true,
         {0, 1, true, 0}},
        {"a gone connection asks at once; Retry goes on",
         {PORT_WRITE_GONE},
         {true},
         false,
         {10, 1, false, 0}},
        // Four slices of 250 ms make the whole time-out.
        {"a cutter that takes nothing for the time-out is asked about",
         {PORT_WRITE_TIMEOUT, PORT_WRITE_TIMEOUT, PORT_WRITE_TIMEOUT, PORT_WRITE_TIMEOUT},
         {false},
         false,
         {0, 1, true, 0}},
        {"bytes taken start the time-out anew",
         {PORT_WRITE_TIMEOUT, PORT_WRITE_TIMEOUT, PORT_WRITE_TIMEOUT, 2, PORT_WRITE_TIMEOUT,
          PORT_WRITE_TIMEOUT, PORT_WRITE_TIMEOUT},
         {},
         false,
         {10, 0, false, 0}},
        {"a lost write is told, not asked about",
         {3, PORT_WRITE_LOST},
         {},
         false,
         {3, 0, false, 1}},
    };
    for (const Case& c : cases) {
        ScriptedPort port(c.script);
        const Outcome o = WriteTen(port, c.answers, 10, c.askAtFirst);
        EXPECT_EQ(o.written, c.expected.written) << c.what;
        EXPECT_EQ(o.asked, c.expected.asked) << c.what;
        EXPECT_EQ(o.cancelled, c.expected.cancelled) << c.what;
        EXPECT_EQ(o.told, c.expected.told) << c.what;
    }
}

TEST(PortWriter, ACancelOnACharacterDeviceDropsWhatWaitsToBeSent) {
    ScriptedPort port({PORT_WRITE_GONE}, true);
    EXPECT_EQ(WriteTen(port, {false}).written, 0u);
    EXPECT_EQ(port.m_nPurgedTransmit, 1);
}

TEST(PortWriter, NothingGoesToACancelledCut) {
    ScriptedPort port({});
    CPortWriter writer(
        {[] { return true; }, [](const CCutterPort&) { return true; }, [] {}, [] {}});
    const BYTE data[3] = {1, 2, 3};
    EXPECT_EQ(writer.Write(&port, data, 3, true), 0u);
    EXPECT_EQ(port.m_nTries, 0);
}

TEST(PortWriter, BlocksAreDueWhenFullOrOldAndTakenWhole) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    CPortWriter writer({});
    const std::string half(CUTTER_OUTPUT_BLOCK_BYTES / 2, 'a');
    const auto* bytes = reinterpret_cast<const BYTE*>(half.data());
    EXPECT_TRUE(writer.TakeBlock().empty());
    EXPECT_FALSE(writer.Collect(bytes, DWORD(half.size())));
    EXPECT_TRUE(writer.Collect(bytes, DWORD(half.size())));
    EXPECT_EQ(writer.TakeBlock(), half + half);
    EXPECT_TRUE(writer.TakeBlock().empty());
    EXPECT_FALSE(writer.Collect(bytes, 1));
    clock.Advance(CUTTER_OUTPUT_HOLD_MS);
    EXPECT_TRUE(writer.Collect(bytes, 1));
    EXPECT_EQ(writer.TakeBlock(), "aa");
}

} // namespace
