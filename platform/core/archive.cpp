/*
 * CArchive reads or writes a binary stream over a CFile through its own buffer, carrying numbers,
 * length-prefixed strings and tagged objects. Writing collects bytes in the buffer and flushes
 * them to the file, and the destructor swallows flush errors, so Close must come first for them to
 * be seen. Loading refills the buffer from the part of the file after the starting position, or
 * reads a memory file's bytes in place. Classes and objects share one numbering, so a later
 * occurrence is written as an index. While any loading archive exists, every deleted object is
 * noted in each one, so a back reference to a freed object is refused.
 */
#include "platform/core/archive.h"

#include "platform/core/file.h"
#include "platform/core/mem_file.h"

#include <cstring>
#include <string>

namespace platform::detail {
// Called when an object is deleted; it is set while at least one loading archive exists and
// cleared when the last one ends.
extern void (*g_objectDeleted)(CObject*);
} // namespace platform::detail

namespace {

// Class names are plain identifiers; a longer or stranger name is damage.
constexpr WORD kMaxClassNameLength = 64;

// The newest loading archive comes first, chained through m_prevLoading.
CArchive* g_loadingArchives = nullptr;

} // namespace

void CArchive::ObjectDeleted(CObject* obj) {
    // Noted with the count of entries made so far; looked at only when a reference points back.
    for (CArchive* ar = g_loadingArchives; ar; ar = ar->m_prevLoading)
        ar->m_deleted.push_back({obj, uint32_t(ar->m_loadArray.size())});
}

// New deletions are folded into m_lastDeletion once, as they come in; a later deletion of the same
// address overwrites the earlier one, so the map holds the latest entry count for each address.
bool CArchive::DeletedSince(const CObject* obj, size_t entry) {
    for (; m_deletedIndexed < m_deleted.size(); ++m_deletedIndexed) {
        const Deletion& d = m_deleted[m_deletedIndexed];
        m_lastDeletion.Set(d.obj, d.entries);
    }
    // A deletion noted once the entry existed ended it; one before freed an earlier object at
    // the same address. Entries are made in order, so the latest deletion decides.
    const uint32_t* last = m_lastDeletion.Find(obj);
    // Example: for entry index 2, a deletion noted when 3 entries existed came after the object
    // was read, so the object is dead; one noted with 2 entries freed something earlier at that
    // address.
    return last && *last > entry;
}

CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : m_file(file), m_mode(mode), m_buffer(size_t(bufferSize > 64 ? bufferSize : 64)) {
    // The buffer is at least 64 bytes, and a null file is refused at once.
    if (!m_file)
        AfxThrowInvalidArgException();
    if (IsLoading()) {
        m_prevLoading = g_loadingArchives;
        g_loadingArchives = this;
        platform::detail::g_objectDeleted = &CArchive::ObjectDeleted;
        try {
            // Only the bytes after the current position count as readable; a file that cannot
            // report its length or position is treated as empty.
            ULONGLONG length = m_file->GetLength();
            ULONGLONG position = m_file->GetPosition();
            m_fileLength = length >= position ? length - position : 0;
            m_loadStart = position;
        } catch (const CFileException&) {
            m_fileLength = 0;
        }
        m_in = m_buffer.data();
        // A file in memory is read in place, not copied piece by piece into the buffer; it is
        // taken as read to its end, so positions still count from the file's.
        if (const auto* memory = DynamicDowncast<CMemFile>(m_file)) {
            const std::vector<BYTE>& bytes = memory->Data();
            const size_t at = size_t(memory->GetPosition());
            // A memory file already at its end keeps the ordinary buffer, which then fills with
            // nothing.
            if (at < bytes.size()) {
                m_in = bytes.data() + at;
                m_bufPos = 0;
                m_bufEnd = bytes.size() - at;
                m_loadTaken = m_bufEnd;
                m_fileLength = 0;
                m_file->Seek(0, CFile::end);
            }
        }
    }
}

CArchive::~CArchive() {
    if (IsLoading()) {
        // Archives end in the reverse order of their making.
        for (CArchive** link = &g_loadingArchives; *link; link = &(*link)->m_prevLoading) {
            if (*link == this) {
                *link = m_prevLoading;
                break;
            }
        }
        // The hook goes only with the last loading archive, since the others still need deletions
        // noted.
        if (!g_loadingArchives)
            platform::detail::g_objectDeleted = nullptr;
    }
    // bNoFlushOnDelete drops the buffered bytes; otherwise any flush error here is swallowed.
    if (IsStoring() && m_file && !(m_mode & bNoFlushOnDelete)) {
        try {
            Flush();
        } catch (...) {
            // A destructor must not raise; callers that care call Close() first.
        }
    }
}

// The file's path goes into the exception; after Close or Abort the path is empty.
void CArchive::Fail(int cause) const {
    throw CArchiveException(cause, m_file ? m_file->GetFilePath() : CString());
}

void CArchive::Flush() {
    if (IsStoring() && m_bufPos > 0) {
        m_file->Write(m_buffer.data(), UINT(m_bufPos));
        m_bufPos = 0;
    }
}

// After Close or Abort, any Read or Write fails with genericException; Abort discards unflushed
// bytes instead of writing them.
void CArchive::Close() {
    Flush();
    m_file = nullptr;
}

void CArchive::Abort() {
    m_bufPos = m_bufEnd = 0;
    m_file = nullptr;
}

void CArchive::Write(const void* buffer, UINT count) {
    if (IsLoading())
        Fail(CArchiveException::readOnly);
    if (!m_file)
        Fail(CArchiveException::genericException);
    const BYTE* p = static_cast<const BYTE*>(buffer);
    // A block at least as large as the buffer is written straight through, after what is buffered
    // is flushed so the bytes keep their order; with a 64-byte buffer, a 64-byte write goes
    // direct.
    if (count >= m_buffer.size()) {
        Flush();
        m_file->Write(p, count);
        return;
    }
    if (m_bufPos + count > m_buffer.size())
        Flush();
    std::memcpy(m_buffer.data() + m_bufPos, p, count);
    m_bufPos += count;
}

void CArchive::FillBuffer() {
    // Each refill takes what the file still holds, up to the buffer's size.
    UINT want = UINT(std::min<ULONGLONG>(m_buffer.size(), m_fileLength));
    m_in = m_buffer.data();
    UINT got = want ? m_file->Read(m_buffer.data(), want) : 0;
    // m_fileLength counts what is left after the load start, so once it reaches 0 m_bufEnd becomes
    // 0, which Read takes as the end of the stream.
    m_fileLength -= got;
    m_loadTaken += got;
    m_bufPos = 0;
    m_bufEnd = got;
}

// A short count is the only sign of the end here; ReadExact turns it into endOfFile.
UINT CArchive::Read(void* buffer, UINT count) {
    if (IsStoring())
        Fail(CArchiveException::writeOnly);
    if (!m_file)
        Fail(CArchiveException::genericException);
    BYTE* p = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_bufPos == m_bufEnd) {
            FillBuffer();
            if (m_bufEnd == 0)
                break;
        }
        size_t n = std::min<size_t>(count - done, m_bufEnd - m_bufPos);
        std::memcpy(p + done, m_in + m_bufPos, n);
        m_bufPos += n;
        done += UINT(n);
    }
    return done;
}

void CArchive::ReadExact(void* buffer, UINT count) {
    if (Read(buffer, count) != count)
        Fail(CArchiveException::endOfFile);
}

void CArchive::Skip(ULONGLONG count) {
    // The remaining size is checked first, so a damaged count fails at once instead of after
    // reading what there is.
    RequireRemaining(count);
    BYTE scratch[512];
    while (count > 0) {
        UINT n = UINT(std::min<ULONGLONG>(count, sizeof scratch));
        ReadExact(scratch, n);
        count -= n;
    }
}

// Loading example: start 0, 100 bytes taken from the file, buffer end 100 and position 40 give 40,
// because 60 of the taken bytes are still unread.
ULONGLONG CArchive::GetPosition() const {
    if (IsStoring())
        return m_file->GetPosition() + m_bufPos;
    return m_loadStart + m_loadTaken - (m_bufEnd - m_bufPos);
}

// Only bytes still in the buffer can be changed: with 1000 bytes flushed and 20 buffered, pos 1012
// can take up to 8 bytes, while 9 would pass 1020 and return false.
bool CArchive::PatchBuffered(ULONGLONG pos, const void* bytes, UINT count) {
    if (IsLoading() || !m_file)
        return false;
    const ULONGLONG flushed = m_file->GetPosition();
    if (pos < flushed || pos + count > flushed + m_bufPos)
        return false;
    std::memcpy(m_buffer.data() + (pos - flushed), bytes, count);
    return true;
}

CArchive& CArchive::operator>>(bool& v) {
    BYTE b;
    ReadExact(&b, 1);
    v = b != 0;
    return *this;
}

CArchive& CArchive::operator<<(const CString& s) {
    WriteString(s);
    return *this;
}

CArchive& CArchive::operator>>(CString& s) {
    s = ReadString();
    return *this;
}

// Counts below 0xFFFF take one WORD; larger ones write 0xFFFF as a marker and then the count as a
// DWORD, so 70000 takes six bytes. ReadCount reverses this.
void CArchive::WriteCount(DWORD_PTR count) {
    if (count < 0xFFFF) {
        *this << WORD(count);
    } else {
        *this << WORD(0xFFFF) << DWORD(count);
    }
}

DWORD_PTR CArchive::ReadCount() {
    WORD w;
    *this >> w;
    if (w != 0xFFFF)
        return w;
    DWORD d;
    *this >> d;
    return d;
}

// A count whose elements could not fit in what the stream still holds is rejected before the
// caller allocates for them.
DWORD_PTR CArchive::ReadCount(UINT minBytesPerElement) {
    DWORD_PTR count = ReadCount();
    RequireRemaining(ULONGLONG(count) * minBytesPerElement);
    return count;
}

void CArchive::WriteString(const CString& s) {
    const wchar_t* text = s.GetString();
    const int length = s.GetLength();
    // Characters past the basic plane take two UTF-16 units, those past Unicode one (U+FFFD).
    ULONGLONG n = ULONGLONG(length);
    bool basic = true;
    for (int i = 0; i < length; ++i) {
        const char32_t c = char32_t(text[i]);
        if (c >= 0x10000) {
            basic = false;
            if (c <= 0x10FFFF)
                ++n;
        }
    }
    *this << BYTE(0xFF) << WORD(0xFFFE);
    // After the 0xFF byte and the 0xFFFE word that mark UTF-16, the unit count takes a byte below
    // 0xFF, or a 0xFF marker and a wider field each time the narrower one is full: 300 units give
    // 0xFF and then WORD 300.
    if (n < 0xFF) {
        *this << BYTE(n);
    } else if (n < 0xFFFE) {
        *this << BYTE(0xFF) << WORD(n);
    } else if (n < 0xFFFFFFFF) {
        *this << BYTE(0xFF) << WORD(0xFFFF) << DWORD(n);
    } else {
        *this << BYTE(0xFF) << WORD(0xFFFF) << DWORD(0xFFFFFFFF) << uint64_t(n);
    }
    // Text of the basic plane (nearly all) goes unit by unit straight into the buffer.
    if (basic && m_file) {
        int i = 0;
        while (i < length) {
            // Fewer than two free bytes would split a unit, so the buffer is flushed first; each
            // pass then copies as many whole units as fit.
            if (m_buffer.size() - m_bufPos < 2)
                Flush();
            const int room =
                int(std::min<size_t>((m_buffer.size() - m_bufPos) / 2, size_t(length - i)));
            BYTE* out = m_buffer.data() + m_bufPos;
            for (int k = 0; k < room; ++k) {
                const char32_t c = char32_t(text[i + k]);
                out[2 * k] = BYTE(c & 0xFF);
                out[2 * k + 1] = BYTE((c >> 8) & 0xFF);
            }
            m_bufPos += size_t(room) * 2;
            i += room;
        }
        return;
    }
    // The units little-endian, written in pieces.
    BYTE piece[512];
    size_t used = 0;
    auto put = [&](char16_t u) {
        if (used + 2 > sizeof piece) {
            Write(piece, UINT(used));
            used = 0;
        }
        piece[used++] = BYTE(u & 0xFF);
        piece[used++] = BYTE(u >> 8);
    };
    for (int i = 0; i < length; ++i) {
        char32_t c = char32_t(text[i]);
        if (c > 0x10FFFF)
            c = 0xFFFD;
        // Example: U+1F600 minus 0x10000 is 0xF600, giving the high unit 0xD83D and the low unit
        // 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            put(char16_t(0xD800 + (c >> 10)));
            put(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            put(char16_t(c));
        }
    }
    if (used)
        Write(piece, UINT(used));
}

// A first byte below 0xFF is the length of single-byte text. Otherwise a WORD follows: 0xFFFE
// marks UTF-16, and the length is read again starting from a byte; any other value is a WORD
// length, with 0xFFFF leading on to a DWORD and 0xFFFFFFFF to a 64-bit length.
CString CArchive::ReadString() {
    bool unicode = false;
    ULONGLONG length;
    BYTE b;
    *this >> b;
    if (b < 0xFF) {
        length = b;
    } else {
        WORD w;
        *this >> w;
        if (w == 0xFFFE) {
            unicode = true;
            *this >> b;
            if (b < 0xFF) {
                length = b;
                goto haveLength;
            }
            *this >> w;
        }
        if (w < 0xFFFF) {
            length = w;
        } else {
            DWORD d;
            *this >> d;
            if (d < 0xFFFFFFFF) {
                length = d;
            } else {
                uint64_t q;
                *this >> q;
                length = q;
            }
        }
    }
haveLength:
    // Lengths past 2^40 are refused so the byte count cannot overflow, and RequireRemaining
    // refuses more bytes than the stream holds before the string is allocated.
    if (length > (ULONGLONG(1) << 40))
        Fail(CArchiveException::endOfFile);
    RequireRemaining(length * (unicode ? 2 : 1));
    // At most one character a unit; written in place, the string cut to what came at the end.
    std::wstring out(size_t(length), L'\0');
    size_t made = 0;
    // The stream holds every byte (checked above): read them in pieces, not one by one.
    BYTE piece[512];
    if (!unicode) {
        // Single-byte text: each byte is one character.
        for (ULONGLONG done = 0; done < length;) {
            const UINT n = UINT(std::min<ULONGLONG>(length - done, sizeof piece));
            ReadExact(piece, n);
            for (UINT k = 0; k < n; ++k)
                out[made++] = wchar_t(piece[k]);
            done += n;
        }
        return CString(std::move(out));
    }
    // Text whose units are all in the buffer and none a surrogate (nearly all) is converted
    // from there; anything else takes the general road below.
    if ((m_mode & load) && m_file && m_bufEnd - m_bufPos >= length * 2) {
        const BYTE* in = m_in + m_bufPos;
        size_t i = 0;
        for (; i < length; ++i) {
            const WORD u = WORD(in[2 * i] | (in[2 * i + 1] << 8));
            if (u >= 0xD800 && u <= 0xDFFF)
                break;
            out[i] = wchar_t(u);
        }
        // m_bufPos moves only when every unit converted; on a surrogate, the general road reads
        // the same units again and overwrites out from its start.
        if (i == length) {
            m_bufPos += size_t(length) * 2;
            return CString(std::move(out));
        }
    }
    // pending holds a high surrogate waiting for its low half: D83D then DE00 give 0x10000 + (0x3D
    // << 10) + 0x200 = U+1F600. A high half not followed by a low one, a lone low half, and a high
    // half at the end each become U+FFFD.
    WORD pending = 0;
    UINT have = 0, next = 0;
    for (ULONGLONG i = 0; i < length; ++i) {
        if (next == have) {
            // Each refill reads up to 256 units and never goes past the string's end.
            have = UINT(std::min<ULONGLONG>(length - i, sizeof piece / 2));
            ReadExact(piece, have * 2);
            next = 0;
        }
        const WORD u = WORD(piece[2 * next] | (piece[2 * next + 1] << 8));
        ++next;
        if (pending) {
            if (u >= 0xDC00 && u <= 0xDFFF) {
                out[made++] =
                    wchar_t(0x10000 + ((char32_t(pending) - 0xD800) << 10) + (u - 0xDC00));
                pending = 0;
                continue;
            }
            out[made++] = wchar_t(0xFFFD);
            pending = 0;
        }
        if (u >= 0xD800 && u <= 0xDBFF)
            pending = u;
        else if (u >= 0xDC00 && u <= 0xDFFF)
            out[made++] = wchar_t(0xFFFD);
        else
            out[made++] = wchar_t(u);
    }
    if (pending)
        out[made++] = wchar_t(0xFFFD);
    // A pair yields one character for two units, so fewer characters than units may have been
    // made.
    out.resize(made);
    return CString(std::move(out));
}

void CArchive::EnterObject() {
    // The counter is restored before failing, so the caller does not call LeaveObject after a
    // failed entry.
    if (++m_depth > kMaxObjectDepth) {
        --m_depth;
        Fail(CArchiveException::badIndex);
    }
}

void CArchive::WriteClass(const CRuntimeClass* cls) {
    // A class already written goes out as its number with wClassTag; a number too large for the
    // short form follows wBigObjectTag as a DWORD with dwBigClassTag.
    if (const uint32_t* number = m_storeMap.Find(cls)) {
        DWORD index = *number;
        if (index < wBigObjectTag) {
            *this << WORD(wClassTag | index);
        } else {
            *this << wBigObjectTag << DWORD(dwBigClassTag | index);
        }
        return;
    }
    // A new class goes out as its schema, the name length and the name without a terminator, and
    // then it is numbered; classes and objects draw their numbers from the same m_mapCount.
    size_t nameLength = std::strlen(cls->m_lpszClassName);
    *this << wNewClassTag << WORD(cls->m_wSchema) << WORD(nameLength);
    Write(cls->m_lpszClassName, UINT(nameLength));
    m_storeMap.Set(cls, m_mapCount++);
}

bool CArchive::WriteObjectHeader(const CObject* obj) {
    if (IsLoading())
        Fail(CArchiveException::readOnly);
    if (!obj) {
        *this << wNullTag;
        return false;
    }
    // An object already written goes out as its number only, and false is returned, so its body is
    // never written twice.
    if (const uint32_t* number = m_storeMap.Find(obj)) {
        DWORD index = *number;
        if (index < wBigObjectTag) {
            *this << WORD(index);
        } else {
            *this << wBigObjectTag << DWORD(index);
        }
        return false;
    }
    const CRuntimeClass* cls = obj->GetRuntimeClass();
    if (!cls->IsSerializable())
        Fail(CArchiveException::badClass);
    WriteClass(cls);
    m_storeMap.Set(obj, m_mapCount++);
    return true;
}

void CArchive::WriteObject(const CObject* obj) {
    if (!WriteObjectHeader(obj))
        return;
    EnterObject();
    try {
        const_cast<CObject*>(obj)->Serialize(*this);
    } catch (...) {
        LeaveObject();
        throw;
    }
    LeaveObject();
}

CObject* CArchive::ReadObjectHeader(const CRuntimeClass* requested, bool* backReference) {
    if (backReference)
        *backReference = false;
    if (IsStoring())
        Fail(CArchiveException::writeOnly);
    WORD tag;
    *this >> tag;
    DWORD obTag;
    if (tag == wBigObjectTag) {
        *this >> obTag;
    } else {
        // The short form's class bit is moved up 16 bits, so the same masks test short and big
        // tags below.
        obTag = (DWORD(tag & wClassTag) << 16) | (tag & ~wClassTag);
    }

    CRuntimeClass* cls = nullptr;
    if (tag == wNewClassTag) {
        WORD schema, nameLength;
        *this >> schema >> nameLength;
        // The length is checked before the name is read into the 65-byte buffer.
        if (nameLength == 0 || nameLength > kMaxClassNameLength)
            Fail(CArchiveException::badClass);
        char name[kMaxClassNameLength + 1];
        ReadExact(name, nameLength);
        name[nameLength] = 0;
        cls = CRuntimeClass::FromName(name);
        if (!cls || !cls->IsSerializable() || !cls->m_pfnCreateObject)
            Fail(CArchiveException::badClass);
        if (schema != cls->m_wSchema)
            Fail(CArchiveException::badSchema);
        // A new class takes a load entry without an object, which keeps the entry numbers in step
        // with the writer's shared numbering.
        m_loadArray.push_back({cls, nullptr, false});
    } else if (obTag & dwBigClassTag) {
        DWORD index = obTag & ~dwBigClassTag;
        // Class indices count from 1 and must name a class entry, not an object.
        if (index == 0 || index > m_loadArray.size() || m_loadArray[index - 1].isObject)
            Fail(CArchiveException::badIndex);
        cls = m_loadArray[index - 1].cls;
    } else if (obTag == 0) {
        return nullptr;
    } else {
        // A reference to an object read before: only where the reader does not take ownership,
        // and only to an object that is still alive.
        if (!backReference || obTag > m_loadArray.size())
            Fail(CArchiveException::badIndex);
        const LoadEntry& entry = m_loadArray[obTag - 1];
        if (!entry.isObject || DeletedSince(entry.obj, obTag - 1))
            Fail(CArchiveException::badIndex);
        if (requested && !entry.cls->IsDerivedFrom(requested))
            Fail(CArchiveException::badClass);
        *backReference = true;
        return entry.obj;
    }

    if (requested && !cls->IsDerivedFrom(requested))
        Fail(CArchiveException::badClass);
    CObject* obj = cls->CreateObject();
    if (!obj)
        Fail(CArchiveException::badClass);
    m_loadArray.push_back({cls, obj, true});
    // The class schema is visible to the new object's Serialize; ReadObjectBody sets it back to
    // 0xFFFFFFFF after a successful load.
    m_schema = cls->m_wSchema;
    return obj;
}

// No backReference is passed, so any back reference read here fails with badIndex.
CObject* CArchive::ReadObject(const CRuntimeClass* requested) {
    return ReadObjectBody(ReadObjectHeader(requested, nullptr));
}

CObject* CArchive::ReadObjectReference(const CRuntimeClass* requested, bool* created) {
    bool backReference;
    CObject* obj = ReadObjectHeader(requested, &backReference);
    // created is false both for null and for back references, so the caller knows whether it
    // received a new object.
    if (created)
        *created = obj && !backReference;
    return backReference ? obj : ReadObjectBody(obj);
}

CObject* CArchive::ReadObjectBody(CObject* obj) {
    if (!obj)
        return nullptr;
    // The header already created the object, so it is deleted through DeleteAfterFailedLoad
    // whether the depth check or Serialize fails.
    try {
        EnterObject();
    } catch (...) {
        obj->DeleteAfterFailedLoad();
        throw;
    }
    try {
        obj->Serialize(*this);
    } catch (...) {
        LeaveObject();
        obj->DeleteAfterFailedLoad();
        throw;
    }
    LeaveObject();
    m_schema = 0xFFFFFFFF;
    return obj;
}
