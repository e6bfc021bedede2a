#include "spline/sb_array_archive.h"

#include "platform/core/exceptions.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace {

// On a little-endian host a point's memory is its stored form: arrays go as blocks.
constexpr bool kBlockCopy = std::endian::native == std::endian::little &&
                            sizeof(CSb) == kStoredSbSize && offsetof(CSb, pt) == 4 &&
                            sizeof(CLpoint) == 8;
// Points a block holds: a design of many points is read and written a piece at a time.
constexpr INT_PTR kBlockPoints = 4096;

// Reads an array into fresh, which is empty.
void ReadSbArray(CArchive& ar, CSbArray& fresh) {
    const DWORD_PTR count = ar.ReadCount(kStoredSbSize);
    fresh.SetSize(INT_PTR(count));
    if constexpr (kBlockCopy) {
        for (INT_PTR i = 0; i < INT_PTR(count); i += kBlockPoints) {
            const INT_PTR n = std::min<INT_PTR>(kBlockPoints, INT_PTR(count) - i);
            ar.ReadExact(fresh.GetData() + i, UINT(n) * kStoredSbSize);
        }
        return;
    }
    for (DWORD_PTR i = 0; i < count; ++i) {
        uint32_t flags;
        int32_t x, y;
        ar >> flags >> x >> y;
        fresh.GetData()[i] = CSb(flags, CLpoint(x, y));
    }
}

} // namespace

void StoreSbArray(CArchive& ar, const CSbArray& points) {
    const INT_PTR count = points.GetSize();
    ar.WriteCount(DWORD_PTR(count));
    if constexpr (kBlockCopy) {
        for (INT_PTR i = 0; i < count; i += kBlockPoints) {
            const INT_PTR n = std::min<INT_PTR>(kBlockPoints, count - i);
            ar.Write(points.GetData() + i, UINT(n) * kStoredSbSize);
        }
        return;
    }
    for (INT_PTR i = 0; i < count; ++i) {
        const CSb& p = points.GetAt(i);
        ar << uint32_t(p.flags) << int32_t(p.pt.x) << int32_t(p.pt.y);
    }
}

void LoadSbArray(CArchive& ar, CSbArray& points) {
    CSbArray read;
    ReadSbArray(ar, read);
    points.Copy(read);
}

void StoreSbField(CRecArchive& rec, WORD id, const CSbArray& points) {
    const DWORD pos = rec.StartStore(id);
    StoreSbArray(rec.Archive(), points);
    rec.EndStore(pos);
}

void LoadSbField(CRecArchive& rec, DWORD len, CSbArray& points) {
    CArchive& ar = rec.Archive();
    const ULONGLONG start = ar.GetPosition();
    // An item being loaded has no points yet: they are read in place, and emptied again when
    // the read fails.
    const bool inPlace = points.IsEmpty();
    CSbArray read;
    CSbArray& into = inPlace ? points : read;
    try {
        ReadSbArray(ar, into);
        const ULONGLONG used = ar.GetPosition() - start;
        if (used > len)
            throw CArchiveException(CArchiveException::badIndex);
        ar.Skip(len - used);
    } catch (...) {
        if (inPlace)
            points.RemoveAll();
        throw;
    }
    if (!inPlace)
        points.Copy(read);
}
