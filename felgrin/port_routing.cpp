#include "felgrin/port_routing.h"

#include "felgrin/device_cutter_port.h"
#include "felgrin/printer_cutter_port.h"

std::unique_ptr<CCutterPort> FnMakeCutterPort(const CommsParams& comms, const CString& outFileName,
                                              const tagCUTTERINFO& type,
                                              const SPortRouting& routing) {
    const CString& name = comms.szPortName;
    if (CUsbCutterPort::Serves(name))
        return std::make_unique<CUsbCutterPort>(CUsbCutterPort::PortNumber(name), type,
                                                routing.usb);
    if (CTcpCutterPort::Serves(name))
        return std::make_unique<CTcpCutterPort>(name.ToUtf8(), routing.service, routing.tcp);
    if (CPrinterCutterPort::Serves(name))
        return std::make_unique<CPrinterCutterPort>(name);
    return std::make_unique<CDeviceCutterPort>(comms, outFileName);
}
