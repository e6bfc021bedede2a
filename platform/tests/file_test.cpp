/*
 * Checks file classes against the disk and against memory. CFile reads, writes and seeks, and
 * reports failures as CFileException causes, while CMemFile grows as it is written. A CArchive
 * over a CFileWriter or a disk file must produce or read the same bytes and positions as one over
 * a CMemFile. Each test works in its own temporary folder, which is removed when its TempFolder
 * goes out of scope.
 */
#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "platform/core/file_writer.h"
#include "platform/core/mem_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct TempFolder {
    std::string path;
    TempFolder() {
        // mkdtemp replaces the six X characters with a unique name and creates the folder.
        char pattern[] = "/tmp/kelvane-file-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
};

} // namespace

TEST(FileIo, WriteSeekReadAndWindowsStylePaths) {
    TempFolder dir;
    // The backslash becomes a path separator on disk, as the access check on /Design.KDX shows.
    CString name = CString(dir.path) + L"\\Design.KDX";
    {
        CFile f(name, CFile::modeCreate | CFile::modeWrite);
        f.Write("abcdef", 6);
        f.Seek(2, CFile::begin);
        // Overwriting inside the file leaves its length at 6, and the read later gives abXYef.
        f.Write("XY", 2);
        EXPECT_EQ(f.GetLength(), 6u);
        f.Close();
    }
    EXPECT_EQ(access((dir.path + "/Design.KDX").c_str(), F_OK), 0);
    CFile f;
    ASSERT_TRUE(f.Open(name, CFile::modeRead));
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, sizeof buf), 6u);
    EXPECT_STREQ(buf, "abXYef");
    EXPECT_EQ(f.GetFileName(), L"Design.KDX");
}

TEST(FileIo, FailuresCarryTheirCause) {
    TempFolder dir;
    CFile f;
    CFileException error;
    EXPECT_FALSE(f.Open(CString(dir.path) + L"/missing", CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    // Opening a folder as a file is reported as accessDenied.
    EXPECT_FALSE(f.Open(CString(dir.path), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    EXPECT_THROW(CFile::Remove(CString(dir.path) + L"/missing"), CFileException);
}

TEST(MemFileIo, GrowsOnWriteAndPatchesInPlace) {
    CMemFile m;
    m.Write("hello", 5);
    m.Seek(1, CFile::begin);
    m.Write("E", 1);
    // Seeking past the end and writing grows the file: one byte written at offset 8 makes the
    // length 9.
    m.Seek(8, CFile::begin);
    m.Write("!", 1);
    EXPECT_EQ(m.GetLength(), 9u);
    EXPECT_EQ(std::string(m.Data().begin(), m.Data().begin() + 5), "hEllo");
    EXPECT_THROW(m.Seek(-1, CFile::begin), CFileException);
    m.SeekToBegin();
    char buf[16];
    EXPECT_EQ(m.Read(buf, sizeof buf), 9u);
    EXPECT_EQ(m.Read(buf, sizeof buf), 0u);
}

// A length patched behind the archive's buffer, as a long stored record has it, lands where a
// file in memory would have it, and the writing goes on at the end.
TEST(FileWriterIo, PatchesBehindTheBufferAndGoesOnAtTheEnd) {
    TempFolder dir;
    const std::string path = dir.path + "/out";
    auto store = [](CFile& file) {
        // The archive buffers 64 bytes. The WORD puts the length field at offset 2, and a hundred
        // 4-byte values end at 2 + 4 + 400 = 406, so 400 is patched in.
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, 64);
        ar << WORD(7);
        const ULONGLONG lengthAt = ar.GetPosition();
        ar << DWORD(0);
        for (int i = 0; i < 100; ++i)
            ar << int32_t(i * 1000003);
        const ULONGLONG end = ar.GetPosition();
        // Flushing first puts the buffered bytes into the file before it is written directly; the
        // seek back to 406 then lets the tail follow them.
        ar.Flush();
        const DWORD length = DWORD(end - lengthAt - 4);
        file.Seek(LONGLONG(lengthAt), CFile::begin);
        file.Write(&length, sizeof length);
        file.Seek(LONGLONG(end), CFile::begin);
        ar << CString(L"tail");
        ar.Close();
    };
    CMemFile memory;
    store(memory);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    CFileWriter writer(fd, CString::FromUtf8(path));
    store(writer);
    EXPECT_EQ(writer.GetLength(), memory.GetLength());
    EXPECT_EQ(writer.GetPosition(), writer.GetLength());
    ::close(fd);
    // One byte more than expected is asked for, so a longer file would show up as a mismatch.
    std::string onDisk(memory.Data().size() + 1, '\0');
    const int in = ::open(path.c_str(), O_RDONLY);
    onDisk.resize(size_t(::read(in, onDisk.data(), onDisk.size())));
    ::close(in);
    EXPECT_EQ(onDisk, std::string(memory.Data().begin(), memory.Data().end()));

    const int readOnly = ::open(path.c_str(), O_RDONLY);
    // Writing through a read-only descriptor must raise CFileException.
    CFileWriter failing(readOnly, CString::FromUtf8(path));
    EXPECT_THROW(failing.Write("x", 1), CFileException);
    ::close(readOnly);
}

// An archive reading a file on disk counts the position itself: it must agree, across its
// buffer's refills and from a file not read from its start, with the same bytes in memory.
TEST(FileIo, AnArchiveOnDiskKnowsItsPositionAsOneInMemory) {
    TempFolder dir;
    const CString name = CString(dir.path) + L"/values.bin";
    std::vector<BYTE> bytes;
    for (int i = 0; i < 1000; ++i)
        bytes.push_back(BYTE(i * 7));
    {
        CFile f(name, CFile::modeCreate | CFile::modeWrite);
        f.Write(bytes.data(), UINT(bytes.size()));
    }
    CFile disk;
    ASSERT_TRUE(disk.Open(name, CFile::modeRead));
    // Both sources start at offset 3, so each archive must count its position from there rather
    // than from 0.
    disk.Seek(3, CFile::begin);
    CMemFile memory(bytes.data(), UINT(bytes.size()));
    memory.Seek(3, CFile::begin);
    CArchive fromDisk(&disk, CArchive::load, 64), fromMemory(&memory, CArchive::load, 64);
    EXPECT_EQ(fromDisk.GetPosition(), 3u);
    // Reads of 60, 61 and 200 bytes cross refills of the 64-byte buffer; all the reads total 333,
    // and the skip of 300 brings the position to 636.
    for (const UINT take : {1u, 2u, 60u, 61u, 5u, 200u, 4u}) {
        BYTE a[256], b[256];
        ASSERT_EQ(fromDisk.Read(a, take), take);
        ASSERT_EQ(fromMemory.Read(b, take), take);
        EXPECT_EQ(std::vector<BYTE>(a, a + take), std::vector<BYTE>(b, b + take));
        EXPECT_EQ(fromDisk.GetPosition(), fromMemory.GetPosition()) << "after " << take;
    }
    fromDisk.Skip(300);
    fromMemory.Skip(300);
    EXPECT_EQ(fromDisk.GetPosition(), fromMemory.GetPosition());
    EXPECT_EQ(fromDisk.GetPosition(), 3u + 333u + 300u);
}
