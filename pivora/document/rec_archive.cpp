/*
 * Writes and reads the fields of a record stream over an archive. Each field goes out as a WORD
 * id, a four-byte length and its bytes, and StoreEndRec closes the record with kEndRecordId and a
 * zero length. Strings and objects have no length known in advance, so StartStore writes a zero
 * placeholder and EndStore patches it once the data is written: in the archive's buffer when it
 * still holds that spot, otherwise in the file. Loads read the same layouts back; an object field
 * is read by its own Serialize between EnterObject and LeaveObject.
 */
#include "pivora/rec_archive.h"
#include "pivora/scope_guard.h"

#include "platform/core/file.h"
#include "platform/core/time.h"

void CRecArchive::StoreRecord(WORD id, const BYTE* data, DWORD len) {
    *m_pArchive << id << len;
    if (data && len)
        m_pArchive->Write(data, len);
}

void CRecArchive::StoreField(WORD id, WORD value) {
    StoreValue(id, value);
}
void CRecArchive::StoreField(WORD id, int16_t value) {
    StoreValue(id, value);
}
void CRecArchive::StoreField(WORD id, int32_t value) {
    StoreValue(id, value);
}
void CRecArchive::StoreField(WORD id, uint32_t value) {
    StoreValue(id, value);
}
void CRecArchive::StoreField(WORD id, float value) {
    StoreValue(id, value);
}
void CRecArchive::StoreField(WORD id, double value) {
    StoreValue(id, value);
}

// The length is a fixed 16 because the four sides always go out as 32-bit values, in the order
// left, top, right, bottom that operator>>(CRect&) reads back.
void CRecArchive::StoreField(WORD id, const CRect& value) {
    *m_pArchive << id << DWORD(16) << int32_t(value.left) << int32_t(value.top)
                << int32_t(value.right) << int32_t(value.bottom);
}

void CRecArchive::StoreField(WORD id, const CPoint& value) {
    *m_pArchive << id << DWORD(8) << int32_t(value.x) << int32_t(value.y);
}

// Only the low 32 bits of the seconds are kept; operator>>(CTime&) reads them back as unsigned.
void CRecArchive::StoreField(WORD id, const CTime& value) {
    StoreValue(id, uint32_t(value.GetTime()));
}

void CRecArchive::StoreField(WORD id, const CString& value) {
    DWORD pos = StartStore(id);
    *m_pArchive << value;
    EndStore(pos);
}

void CRecArchive::StoreField(WORD id, CObject& value) {
    DWORD pos = StartStore(id);
    {
        m_pArchive->EnterObject();
        // The guard calls LeaveObject even if Serialize throws, so every EnterObject stays paired
        // with a LeaveObject.
        CScopeGuard leave([&] { m_pArchive->LeaveObject(); });
        value.Serialize(*m_pArchive);
    }
    EndStore(pos);
}

void CRecArchive::StoreField(WORD id, const CObject* value) {
    DWORD pos = StartStore(id);
    m_pArchive->WriteObject(value);
    EndStore(pos);
}

void CRecArchive::StoreEndRec() {
    *m_pArchive << kEndRecordId << DWORD(0);
}

// Returns the position of the length placeholder, just after the id; EndStore patches exactly
// those four bytes.
DWORD CRecArchive::StartStore(WORD id) {
    *m_pArchive << id;
    DWORD pos = DWORD(m_pArchive->GetPosition());
    *m_pArchive << DWORD(0);
    return pos;
}

void CRecArchive::EndStore(DWORD pos) {
    const ULONGLONG end = m_pArchive->GetPosition();
    // The 4 leaves out the placeholder itself: with the placeholder at 10 and the end at 30, the
    // stored length is 16.
    DWORD length = DWORD(end - pos - 4);
    const BYTE stored[4] = {BYTE(length), BYTE(length >> 8), BYTE(length >> 16),
                            BYTE(length >> 24)}; // little-endian, as every stored value
    // A short field is patched in the archive's buffer; a longer one in the file.
    if (m_pArchive->PatchBuffered(pos, stored, sizeof stored))
        return;
    // Flushing first puts every byte up to `end` in the file, so the seek and write land on data
    // already there; the last seek puts the file back at `end` so later fields follow this one.
    m_pArchive->Flush();
    CFile* file = m_pArchive->GetFile();
    file->Seek(pos, CFile::begin);
    file->Write(stored, sizeof stored);
    file->Seek(LONGLONG(end), CFile::begin);
}

// Skips by reading in small pieces after checking the stream holds the bytes, so a damaged
// length never turns into a huge allocation.
void CRecArchive::SkipField(DWORD len) {
    m_pArchive->Skip(len);
}

int CRecArchive::LoadField(BYTE* data, DWORD len) {
    // A short read gives 0, so a caller can tell a truncated field from a whole one.
    return m_pArchive->Read(data, len) == len ? 1 : 0;
}

int CRecArchive::LoadField(CObject& obj) {
    m_pArchive->EnterObject();
    CScopeGuard leave([&] { m_pArchive->LeaveObject(); });
    obj.Serialize(*m_pArchive);
    return 1;
}

int CRecArchive::LoadField(CObject*) {
    // The object is read only to move past it and is freed at once; the pointer passed in is not
    // used.
    CObject* obj = m_pArchive->ReadObject(nullptr);
    delete obj;
    return 1;
}

CRecArchive& CRecArchive::operator>>(CRect& v) {
    int32_t r[4];
    *m_pArchive >> r[0] >> r[1] >> r[2] >> r[3];
    v.SetRect(r[0], r[1], r[2], r[3]);
    return *this;
}

CRecArchive& CRecArchive::operator>>(CPoint& v) {
    int32_t p[2];
    *m_pArchive >> p[0] >> p[1];
    v.SetPoint(p[0], p[1]);
    return *this;
}

CRecArchive& CRecArchive::operator>>(CTime& v) {
    uint32_t seconds;
    *m_pArchive >> seconds;
    v = CTime(int64_t(seconds));
    return *this;
}
