/*
 * Drives one cutter through a job: the document, page and output brackets, the pen state, points
 * turned from data micrometres into cutter steps, and the bytes that carry them to the port.
 * Points from PolyMoveTo and PolyLineTo pass CheckIfValidMovePoint, which transforms them by
 * origin and resolution and drops those that do not move the tool. WritePoint formats each point
 * with the dialect's separators. WriteString and WriteBuffer hand the text to m_writer, which
 * collects it during an output and sends it in blocks through DeviceWrite. The port is made from
 * the port name and the output file, and what it reports is shown to the operator after opens,
 * closes and reads. A cancel, from the dialog or from the writer's hook, ends waits and writes.
 */
#include "felgrin/base_cutter.h"

#include "felgrin/cutter_instance.h"
#include "felgrin/cutter_utils.h"
#include "felgrin/felgrin_strings.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "qvutils/host_services.h"
#include "qvutils/qv_utils.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CBaseCutter, CObject)

namespace {

LONG RoundHalfAway(double v) {
    return fnRoundLong(v);
}

// What the operator is told when a write does not get through: a connection the cutter
// refused or reset is no time-out, and the off-line question would send them the wrong way.
UINT WriteFailureMessage(const CCutterPort& port) {
    return port.ConnectionLost() ? IDS_CONNECTION_LOST : IDS_DEVICE_WRITE_TIMEOUT;
}

} // namespace

// The writer gets four hooks: a wait step that dispatches messages and stops on cancel, the retry
// question, the cancel setter, and the notice reporter.
CBaseCutter::CBaseCutter()
    : m_writer({[this] { return KeepWaiting(); }, &CBaseCutter::AskToRetryWrite,
                [this] { SetCutCancelled(1); }, [this] { TellPortNotices(); }}) {
    m_strOutFileName = qvhost::HomePath(L"output.spl");
    // This also resets the last-point state, so the first point is always written.
    ZeroExtents();
}

CBaseCutter::~CBaseCutter() {
    // Instances outlive a deleted cutter in open sheet documents: leave none pointing here.
    for (CCutterInstance* instance : m_liveInstances)
        instance->fnCutterDeleted();
    m_liveInstances.clear();
    m_pCutInst = nullptr;
    // Closing flushes what the writer still holds while the port is alive, before the log and
    // dialog go.
    DeviceClose();
    m_cutLog.Close();
    m_pCancelDlg.reset();
}

int CBaseCutter::Inquire(int what, void* data, int) {
    // The flag bit is tested first, so a flagged arc-error request also gets 0. The third argument
    // is ignored.
    if (what & CUTTER_INQUIRE_FLAG_NONE)
        return 0;
    if (what == CUTTER_INQUIRE_ARC_ERROR)
        return CUTTER_ARC_ERROR;
    if (what == CUTTER_INQUIRE_EXTENTS)
        return InquireExtents(static_cast<CWindow*>(data));
    return 0;
}

int CBaseCutter::StartDocW() {
    m_ptLastRaw = {99999999, 99999999};
    m_dFirstPoint = -1.0;
    // A failed open leaves m_bInDoc at 0.
    if (!DeviceOpen(1))
        return CUT_ERR_OPEN;
    m_bInDoc = 1;
    return 0;
}

int CBaseCutter::EndDoc() {
    DeviceClose();
    m_bInDoc = 0;
    return 0;
}

int CBaseCutter::StartPage() {
    ZeroExtents();
    return 0;
}

void CBaseCutter::ZeroExtents() {
    // Extents reset to 0 rather than to extremes, so they always include the origin: a first point
    // (500, 300) gives {0, 300, 500, 0}.
    for (LONG& v : m_nOutputExtents)
        v = 0;
    m_ptLastRaw = {99999999, 99999999};
    m_dFirstPoint = -1.0;
}

CString CBaseCutter::fnGetCutLogPath() const {
    return qvhost::HomePath(L"CutLog.txt");
}

bool CBaseCutter::OpenCutLog() {
    return m_cutLog.Open(platform::MapPath(fnGetCutLogPath()));
}

int CBaseCutter::StartOutput(int showCancel, int) {
    m_bInOutput = 1;
    m_bPointPending = 0;
    m_bPenUp = 0;
    m_ptLastRaw = {99999999, 99999999};
    // The first point of an output is always written: the cutter may have gone home since the
    // last output, so a point equal to that output's last one is still a move.
    m_dFirstPoint = -1.0;
    if (showCancel)
        ShowCancelDlg(1);
    // The log is made anew for each output, and only when it is switched on.
    if (m_cutLog.IsOn())
        OpenCutLog();
    return 0;
}

int CBaseCutter::EndOutput() {
    // The flush comes before the log closes so that its failure line can still be logged.
    // m_bTerminated set to 1 makes the next command go without m_strPrefix.
    int result = FlushOutput();
    m_cutLog.Close();
    m_bTerminated = 1;
    ShowCancelDlg(-1);
    m_bInOutput = 0;
    m_bPenUp = 0;
    return result;
}

// The targets are in cutter steps: m_ptCurrent holds the last transformed point, and WritePoint
// writes without transforming. Origins 0 and 1 first travel to x 0 keeping y, and origins 2 and 3
// to y 0 keeping x. Any other origin goes to (0, 0), and the last write always goes to (0, 0).
int CBaseCutter::ReturnToZero() {
    if (!m_bReturnToZero)
        return 0;
    POINT target;
    switch (m_nOrigin) {
    case 0:
    case 1:
        target = {0, m_ptCurrent.y};
        break;
    case 2:
    case 3:
        target = {m_ptCurrent.x, 0};
        break;
    default:
        target = {0, 0};
        break;
    }
    PenUp();
    WritePoint(&target);
    POINT zero = {0, 0};
    return WritePoint(&zero);
}

int CBaseCutter::PenUp() {
    // The base only records the pen. Clearing m_bPointPending keeps the separator off the front of
    // the next point, since a dialect's tool word comes between them.
    m_bPointPending = 0;
    m_bPenUp = 1;
    return 0;
}

int CBaseCutter::PenDown() {
    m_bPointPending = 0;
    m_bPenUp = 0;
    return 0;
}

// Writes each point that moves the tool, with the pen as the caller set it.
int CBaseCutter::WritePoints(POINT* points, int count) {
    // Messages are pumped once per call, not once per point.
    if (m_bProcessMessages)
        fnMessageLoop();
    int result = 0;
    // The loop stops at the first failed write. Only written points reach the extents.
    for (int i = 0; i < count && result == 0; ++i) {
        if (CheckIfValidMovePoint(&points[i])) {
            result = WritePoint(&m_ptCurXf);
            UpdateExtents(&m_ptCurXf);
        }
    }
    return result;
}

int CBaseCutter::PolyMoveTo(POINT* points, int count) {
    // The pen is raised only when it is down, and a failure of that step is returned before any
    // point is written.
    if (!m_bPenUp) {
        int r = PenUp();
        if (r != 0)
            return r;
    }
    return WritePoints(points, count);
}

int CBaseCutter::PolyLineTo(POINT* points, int count) {
    if (m_bPenUp) {
        int r = PenDown();
        if (r != 0)
            return r;
    }
    return WritePoints(points, count);
}

// The last point is updated only when a point is written, so small steps are measured from the
// last written point, not chained. With m_nMinStep 100, two raw steps of 60 each drop the first
// and write the second, which is 120 away.
int CBaseCutter::CheckIfValidMovePoint(POINT* point) {
    m_ptCurRaw = *point;
    m_ptCurXf = TransformPoint(point);
    if (!Moves(m_ptCurRaw, m_ptCurXf))
        return 0;
    m_dFirstPoint = 0;
    m_ptLastRaw = m_ptCurRaw;
    m_ptLastXf = m_ptCurXf;
    return 1;
}

int CBaseCutter::fnMovesTool(POINT point) {
    return Moves(point, TransformPoint(&point));
}

bool CBaseCutter::Moves(const POINT& raw, const POINT& xf) const {
    // A negative m_dFirstPoint marks the first point since a reset. After that, a point in the
    // same cutter step is rejected, and with curve optimisation so is one less than m_nMinStep
    // away in data units. Example: (0,0) to (60,80) is exactly 100, so it moves.
    if (m_dFirstPoint < 0)
        return true;
    if (xf.x == m_ptLastXf.x && xf.y == m_ptLastXf.y)
        return false;
    if (m_bOptimizeCurves) {
        const double dx = double(raw.x) - m_ptLastRaw.x, dy = double(raw.y) - m_ptLastRaw.y;
        if (std::sqrt(dx * dx + dy * dy) < m_nMinStep)
            return false;
    }
    return true;
}

// Origin 1 keeps the axes. Origin 0 takes u from y and v from the media's right edge, origin 3
// takes u from the top edge and v from x, and origin 4 centres on the media. Every other origin
// measures u from the top and v from the right. Example: origin 0, x2 10000, point (2000, 500)
// gives u 500, v 8000, which are 20 and 320 at resolution 25 before the added 0.49 and rounding.
POINT CBaseCutter::TransformPoint(POINT* p) {
    const CWindow& m = m_wMediaExtents;
    double u, v;
    switch (m_nOrigin) {
    case 1:
        u = p->x;
        v = p->y;
        break;
    case 0:
        u = p->y;
        v = double(m.x2) - p->x;
        break;
    case 3:
        u = double(m.y2) - p->y;
        v = p->x;
        break;
    case 4:
        u = p->x - double((int64_t(m.x2) + m.x1) / 2);
        v = p->y - double((int64_t(m.y2) + m.y1) / 2);
        break;
    default:
        u = double(m.y2) - p->y;
        v = double(m.x2) - p->x;
        break;
    }
    POINT r;
    r.x = RoundHalfAway(u / m_dResolution + 0.49);
    r.y = RoundHalfAway(v / m_dResolution + 0.49);
    return r;
}

double CBaseCutter::GetAngleOfVector(POINT* a, POINT* b) {
    return std::atan2(double(b->y) - a->y, double(b->x) - a->x);
}

double CBaseCutter::GetAngleOfTransformedVector(POINT* a, POINT* b) {
    // Only origins 0 and 1 have an angle here; any other gives 0.
    if (m_nOrigin == 0)
        return std::atan2(double(b->x) - a->x, double(a->y) - b->y);
    if (m_nOrigin == 1)
        return std::atan2(double(b->x) - a->x, double(b->y) - a->y);
    return 0;
}

void CBaseCutter::UpdateExtents(POINT* p) {
    // m_ptCurrent follows every written point, in cutter steps.
    m_ptCurrent = *p;
    if (p->x < m_nOutputExtents[0])
        m_nOutputExtents[0] = p->x;
    if (p->y > m_nOutputExtents[1])
        m_nOutputExtents[1] = p->y;
    if (p->x > m_nOutputExtents[2])
        m_nOutputExtents[2] = p->x;
    if (p->y < m_nOutputExtents[3])
        m_nOutputExtents[3] = p->y;
}

int CBaseCutter::fnIsCurrentPosition(POINT p) {
    // Each coordinate is snapped to a multiple of m_dResolution before the comparison.
    auto snap = [this](LONG v) {
        return LONG(fnTruncLong(v / m_dResolution + 0.5) * m_dResolution);
    };
    return snap(p.x) == m_ptCurrent.x && snap(p.y) == m_ptCurrent.y;
}

int CBaseCutter::InquireExtents(CWindow* window) {
    // A null window is left alone. The result is always CUT_ERR_STORED, because the base answers
    // from m_wInquired, not from the device.
    if (window)
        *window = m_wInquired;
    return CUT_ERR_STORED;
}

int CBaseCutter::SetExtents(CWindow* window) {
    // A null window changes nothing.
    if (window)
        m_wMediaExtents = *window;
    return 0;
}

int CBaseCutter::SetDesignExtents(CWindow* window) {
    if (window)
        m_wDesignExtents = *window;
    return 0;
}

int CBaseCutter::ReadString(std::string& text) {
    // One byte more than is asked for, for the terminating zero.
    BYTE buffer[1024 + 1] = {};
    int n = DeviceRead(buffer, 1024, "");
    if (n <= 0) {
        text.clear();
        // No bytes at all counts as no reply, and a negative count as a read error.
        return n < 0 ? CUT_ERR_READ : CUT_ERR_CANCELLED;
    }
    text.assign(reinterpret_cast<const char*>(buffer), size_t(n));
    return 0;
}

// Write path -----------------------------------------------------------------------------------

int CBaseCutter::WriteBuffer(const BYTE* data, DWORD length) {
    // Every offered byte is counted, including those whose write then fails.
    m_nBytesSent += int(length);
    // Outside an output, and once the cut is cancelled or nothing is open, a write goes (or
    // fails) at once.
    if (!m_bInOutput || CutCancelled() || !IsDeviceOpen()) {
        // Whatever was collected goes first so that the order holds. A failed flush returns 0,
        // which the caller sees as a short write.
        if (FlushOutput(false) != 0)
            return 0;
        return int(DeviceWrite(data, length));
    }
    // When Collect returns true the collected block is written at once. Otherwise the bytes wait,
    // and the full length is reported as taken.
    if (m_writer.Collect(data, length) && FlushOutput(false) != 0)
        return 0;
    return int(length);
}

int CBaseCutter::FlushOutput(bool logFailure) {
    const std::string block = m_writer.TakeBlock();
    // Nothing collected means nothing to write, and success.
    if (block.empty())
        return 0;
    DWORD n = DeviceWrite(reinterpret_cast<const BYTE*>(block.data()), DWORD(block.size()));
    if (n >= block.size())
        return 0;
    if (logFailure)
        WriteLogFile("\nFailed to Write to Cutter - \n");
    return CUT_ERR_WRITE;
}

int CBaseCutter::WriteString(const std::string& text) {
    int written = WriteBuffer(reinterpret_cast<const BYTE*>(text.data()), DWORD(text.size()));
    int result = 0;
    // The cancel note and the text itself are logged whether or not the write succeeded.
    if (written < int(text.size())) {
        result = CUT_ERR_WRITE;
        WriteLogFile("\nFailed to Write to Cutter - \n");
    }
    if (CutCancelled())
        WriteLogFile("\nCut Cancelled - \n");
    WriteLogFile(text);
    return result;
}

int CBaseCutter::WriteCommand(const std::string& command) {
    std::string text;
    // The prefix goes in only after a command or point that left m_bTerminated at 0.
    if (!m_bTerminated)
        text = m_strPrefix;
    text += command;
    text += m_strTerminator;
    int r = WriteString(text);
    m_bTerminated = 0;
    return r;
}

int CBaseCutter::WritePoint(POINT* p) {
    std::string text;
    // With separator "," the points (10,20) and (30,40) go out as "10,20" then ",30,40".
    if (m_bPointPending)
        text = m_strSeparator;
    text += std::to_string(p->x);
    text += m_strSeparator;
    text += std::to_string(p->y);
    int r = WriteString(text);
    m_bPointPending = 1;
    m_bTerminated = 0;
    return r;
}

void CBaseCutter::WriteLogFile(const std::string& text) {
    m_cutLog.Write(text);
}

// Cancel and status ----------------------------------------------------------------------------

int CBaseCutter::CutCancelled() {
    return m_bCutCancelled;
}

void CBaseCutter::SetCutCancelled(int v) {
    m_bCutCancelled = v;
}

int CBaseCutter::ShowCancelDlg(int mode) {
    // -1 destroys the dialog. Any other mode goes to ShowWindow, and the dialog is made on first
    // use with the cutter's name and the port's display name.
    if (mode == -1) {
        m_pCancelDlg.reset();
        return 0;
    }
    if (!m_pCancelDlg) {
        m_pCancelDlg = std::make_unique<CDlgCancelCut>(this, nullptr);
        m_pCancelDlg->m_strCutter = m_strName;
        m_pCancelDlg->m_strPort = Port()->DisplayName(m_CommsParams);
        m_pCancelDlg->Create();
    }
    m_pCancelDlg->ShowWindow(mode);
    fnMessageLoop();
    return 0;
}

void CBaseCutter::fnSetStatus(const wchar_t* text) {
    // With no dialog the status is dropped.
    if (!m_pCancelDlg)
        return;
    m_pCancelDlg->SetStatus(text);
    fnMessageLoop();
}

void CBaseCutter::fnMessageLoop() {
    qvhost::PumpMessages();
}

int CBaseCutter::fnAttachCutInst(CCutterInstance* instance) {
    // Only one instance may attach. The attached one may attach again, and any other gets 0.
    if (m_pCutInst && m_pCutInst != instance)
        return 0;
    m_pCutInst = instance;
    return 1;
}

void CBaseCutter::fnAddLiveInstance(CCutterInstance* instance) {
    // Null and duplicate entries are ignored. Removal erases every copy.
    if (instance && std::find(m_liveInstances.begin(), m_liveInstances.end(), instance) ==
                        m_liveInstances.end())
        m_liveInstances.push_back(instance);
}

void CBaseCutter::fnRemoveLiveInstance(CCutterInstance* instance) {
    std::erase(m_liveInstances, instance);
}

int CBaseCutter::fnDetachCutInst(CCutterInstance* instance) {
    // Only the attached instance can detach, and detaching also closes the cancel dialog.
    if (m_pCutInst != instance)
        return 0;
    m_pCutInst = nullptr;
    ShowCancelDlg(-1);
    return 1;
}

// Device layer ---------------------------------------------------------------------------------

int CBaseCutter::GetDeviceType(const CString& port) {
    // Exact names are matched first, then an IPv4 address, then the first three letters, all
    // without regard to case. For example "usb001" is USB, and a name that matches nothing is a
    // printer queue.
    if (port.CompareNoCase(L"FILE") == 0)
        return DEVICE_FILE;
    if (port.CompareNoCase(L"NETWORK") == 0)
        return DEVICE_NETWORK_FILE;
    if (port.CompareNoCase(L"DIRECT") == 0)
        return DEVICE_DIRECT;
    if (QvIsIPv4Address(port))
        return DEVICE_TCP;
    CString head = port.Left(3);
    if (head.CompareNoCase(L"COM") == 0)
        return DEVICE_SERIAL;
    if (head.CompareNoCase(L"LPT") == 0)
        return DEVICE_PARALLEL;
    if (head.CompareNoCase(L"USB") == 0)
        return DEVICE_USB;
    return DEVICE_PRINTER;
}

int CBaseCutter::GetDeviceType() const {
    return GetDeviceType(m_CommsParams.szPortName);
}

CCutterPort* CBaseCutter::Port() {
    // A port that is open stays the one chosen at its open; a closed one follows the name.
    if (!m_pPort || (!m_pPort->IsOpen() && m_strPortMadeFor != PortIdentity()))
        MakeNewPort();
    return m_pPort.get();
}

CString CBaseCutter::PortIdentity() const {
    // The name and the output file are joined, so a change to either makes a closed port be
    // rebuilt.
    return m_CommsParams.szPortName + L"|" + m_strOutFileName;
}

void CBaseCutter::MakeNewPort() {
    // The old port, if any, is destroyed. m_routing carries the service and TCP timeouts into the
    // new one.
    m_pPort = FnMakeCutterPort(m_CommsParams, m_strOutFileName, CCutterUtils::CutterInfoOf(*this),
                               m_routing);
    m_strPortMadeFor = PortIdentity();
    // While the port waits for the cutter the windows stay live, and a Cancel ends the wait.
    m_pPort->SetWaitHook([this] { return KeepWaiting(); });
}

void CBaseCutter::TellPortNotices(bool quiet) {
    // Notices are taken from the port, so each is shown once. A quiet call skips those marked
    // onlyWhenAsked.
    if (!m_pPort)
        return;
    for (const SPortNotice& n : m_pPort->TakeNotices())
        if (!quiet || !n.onlyWhenAsked)
            qvhost::MessageBox(n.text, n.type);
}

bool CBaseCutter::KeepWaiting() {
    fnMessageLoop();
    return !CutCancelled();
}

bool CBaseCutter::WaitUnlessCancelled(DWORD ms) {
    return PortWait([this] { return KeepWaiting(); }, ms);
}

void CBaseCutter::fnSetTcpTimeouts(DWORD echoMs, DWORD readMs, DWORD lingerMs) {
    // These reach only ports made afterwards.
    m_routing.tcp.echoMs = echoMs;
    m_routing.tcp.readMs = readMs;
    m_routing.tcp.lingerMs = lingerMs;
}

int CBaseCutter::IsDeviceOpen() {
    return m_pPort && m_pPort->IsOpen();
}

int CBaseCutter::DeviceOpen(int showErrors) {
    // The port is always closed and rebuilt, so new comms settings and names take effect. The
    // setup error is kept for the operator.
    DeviceClose();
    MakeNewPort();
    int r = m_pPort->Open();
    m_strSetupError = m_pPort->SetupError();
    TellPortNotices(!showErrors);
    return r;
}

void CBaseCutter::CutterPurgeComm(int what) {
    if (!m_pPort)
        return;
    // Any value other than PURGE_TXCLEAR purges the receive side.
    if (what == PURGE_TXCLEAR)
        m_pPort->PurgeTransmit();
    else
        m_pPort->PurgeReceive();
}

int CBaseCutter::DeviceClose() {
    // With no port the result is 1. Collected output is flushed only into a port that is open.
    if (!m_pPort)
        return 1;
    if (m_pPort->IsOpen())
        FlushOutput();
    int r = m_pPort->Close();
    TellPortNotices();
    return r;
}

DWORD CBaseCutter::DeviceWrite(const BYTE* data, DWORD length) {
    // The writer is told whether the cut is cancelled.
    return m_writer.Write(m_pPort.get(), data, length, CutCancelled() != 0);
}

bool CBaseCutter::AskToRetryWrite(const CCutterPort& port) {
    return qvhost::MessageBox(FelgrinLoadString(WriteFailureMessage(port)),
                              qvhost::kMbRetryCancel | qvhost::kMbIconExclamation) ==
           qvhost::kIdRetry;
}

int CBaseCutter::DeliverOutput() {
    int flushed = FlushOutput();
    if (flushed != 0)
        return flushed;
    CCutterPort* port = m_pPort.get();
    if (!port || !port->IsOpen() || CutCancelled())
        return 0;
    // Each failed delivery is logged and the operator asked. Retry waits again, and Cancel gives
    // CUT_ERR_WRITE.
    while (!port->Deliver(m_writer.Timeout())) {
        // A cancelled cut has nothing more to deliver.
        if (CutCancelled())
            return 0;
        // The bytes were taken by the system but never reached the cutter.
        WriteLogFile("\nFailed to Write to Cutter - \n");
        if (!AskToRetryWrite(*port))
            return CUT_ERR_WRITE;
    }
    return 0;
}

int CBaseCutter::DeviceRead(BYTE* buffer, DWORD length, const char* terminators) {
    // The cutter answers what it has been sent.
    FlushOutput();
    // The wait is bounded by m_nReadTimeoutMs, and Port() may make the port anew when a closed
    // one's name has changed.
    int n = Port()->Read(buffer, length, terminators, m_nReadTimeoutMs);
    TellPortNotices();
    return n;
}
