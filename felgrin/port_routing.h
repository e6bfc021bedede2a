// Which transport carries a cutter's port: USB through the maker's library, a network address on
// TCP, a printer queue through the spooler, anything else a device or file of that name.
#pragma once

#include "felgrin/cutter_port.h"
#include "felgrin/tcp_cutter_port.h"
#include "felgrin/usb_cutter_port.h"
#include "platform/core/cstring.h"
#include "qvutils/comms_params.h"

#include <memory>
#include <string>

// What the transports are made with besides the port's own settings (tests shorten the waits
// and move the network service to a loopback port).
struct SPortRouting {
    std::string service = "9100"; // the TCP service a network cutter listens on
    TcpWaits tcp;
    UsbWaits usb;
};

// A new, closed transport for the port the settings name; a USB port goes through the cutter
// type's library.
std::unique_ptr<CCutterPort> FnMakeCutterPort(const CommsParams& comms, const CString& outFileName,
                                              const tagCUTTERINFO& type,
                                              const SPortRouting& routing);
