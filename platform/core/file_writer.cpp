#include "platform/core/file_writer.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFileWriter, CFile)

namespace {
// Written bytes are handed to the disk in pieces of this size while the rest is made.
constexpr ULONGLONG kWriteBackBytes = 1 << 20;
} // namespace

CFileWriter::CFileWriter(int fd, const CString& name) : m_out(fd) {
    m_strFileName = name;
}

CFileWriter::~CFileWriter() = default;

UINT CFileWriter::Read(void*, UINT) {
    ThrowOsError(EBADF);
}

void CFileWriter::Write(const void* buffer, UINT count) {
    const char* p = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::pwrite(m_out, p + done, count - done, off_t(m_position + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ThrowOsError(n == 0 ? EIO : errno);
        done += UINT(n);
    }
    m_position += count;
    if (m_position > m_length)
        m_length = m_position;
#ifdef SYNC_FILE_RANGE_WRITE
    // Only what was written in order: a patched length behind does not restart the piece.
    if (m_length - m_writeBackFrom >= kWriteBackBytes) {
        ::sync_file_range(m_out, off_t(m_writeBackFrom), off_t(m_length - m_writeBackFrom),
                          SYNC_FILE_RANGE_WRITE);
        m_writeBackFrom = m_length;
    }
#endif
}

ULONGLONG CFileWriter::Seek(LONGLONG offset, UINT from) {
    const LONGLONG base =
        from == current ? LONGLONG(m_position) : (from == end ? LONGLONG(m_length) : 0);
    if (base + offset < 0)
        ThrowOsError(EINVAL);
    m_position = ULONGLONG(base + offset);
    return m_position;
}

void CFileWriter::SetLength(ULONGLONG length) {
    if (::ftruncate(m_out, off_t(length)) != 0)
        ThrowOsError(errno);
    m_length = length;
    if (m_writeBackFrom > length)
        m_writeBackFrom = length;
}
