// The kinds of cutter the driver can make: one row each in CCutterUtils::m_aCutterInfo. A row
// names the class that speaks the cutter's dialect and the USB library that carries its jobs,
// so a new dialect is its own class and one row.
#pragma once

#include "platform/core/object.h"
#include "platform/core/types.h"

constexpr int CUTTER_MODEL_DMPL = 2;
constexpr int CUTTER_MODEL_QX3 = 3;

constexpr int CUTTER_TYPE_DMPL = 0;
constexpr int CUTTER_TYPE_QX3 = 1;
constexpr int CUTTER_TYPE_COUNT = 2;

// A USB library of the maker: the shared object loaded by name, the pipe a job is written to,
// and the message (a string id) when the library cannot be loaded.
struct SUsbLibrary {
    const char* file;
    const char* writePipe;
    UINT loadFailedMessage;
};

// One row of the cutter-type table.
struct tagCUTTERINFO {
    wchar_t szName[64];
    int nType;
    wchar_t szDescription[64];
    CRuntimeClass* pClass;
    SUsbLibrary usb;
};
typedef tagCUTTERINFO CUTTERINFO;
