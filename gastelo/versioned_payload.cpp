#include "gastelo/versioned_payload.h"

#include "pivora/rec_archive.h"

#include "platform/core/archive.h"
#include "platform/core/exceptions.h"
#include "platform/core/mem_file.h"

#include <vector>

namespace {

void LoadVersions(CArchive& ar, CRecArchive& rec, WORD version, WORD oldest,
                  const std::function<void(CArchive&, WORD)>& load) {
    WORD id;
    DWORD len;
    while (rec.LoadFieldID(id, len)) {
        if (id < oldest || id > version || len == 0) {
            rec.SkipField(len);
            continue;
        }
        std::vector<BYTE> payload(len);
        ar.ReadExact(payload.data(), UINT(len));
        try {
            CMemFile file(payload.data(), UINT(len));
            CArchive in(&file, CArchive::load);
            // Bytes after the last field are a later writer's additions.
            load(in, id);
        } catch (const CArchiveException&) {
        }
    }
}

} // namespace

void SerializeVersionedPayload(CArchive& ar, WORD version, WORD oldest,
                               const std::function<void(CArchive&)>& store,
                               const std::function<void(CArchive&, WORD)>& load) {
    CRecArchive rec(ar);
    if (!ar.IsStoring()) {
        LoadVersions(ar, rec, version, oldest, load);
        return;
    }
    const DWORD pos = rec.StartStore(version);
    store(ar);
    rec.EndStore(pos);
    rec.StoreEndRec();
}
