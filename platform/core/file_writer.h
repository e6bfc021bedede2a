// CFileWriter: a file being written whole, on a descriptor its caller owns. It keeps its own
// position (an archive asks it for every record, which would otherwise be a system call each
// time), writes at that position, and starts the disk writes of what it has written as it goes,
// so that the flush at the end waits for little.
#pragma once

#include "platform/core/file.h"

class CFileWriter : public CFile {
    DECLARE_DYNAMIC(CFileWriter)
public:
    // fd stays open and owned by the caller; name is what errors report.
    CFileWriter(int fd, const CString& name);
    ~CFileWriter() override;

    BOOL Open(const wchar_t*, UINT, CFileException* = nullptr) override { return FALSE; }
    void Close() override {}
    void Abort() override {}
    UINT Read(void*, UINT) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_position; }
    ULONGLONG GetLength() const override { return m_length; }
    void SetLength(ULONGLONG length) override;
    void Flush() override {}

private:
    int m_out;
    ULONGLONG m_position = 0;
    ULONGLONG m_length = 0;
    ULONGLONG m_writeBackFrom = 0; // bytes before this have had their disk write started
};
