// The stored form of the design file's own parameter blocks (7 and 8): after the base block's
// group, one field whose id is the version of its payload (the stored members one after
// another), then the end field.
#pragma once

#include "platform/core/types.h"

#include <functional>

class CArchive;

// Stores the payload through store under version, or loads every field from oldest to version
// through load, each over an archive of its own payload. A newer version and an empty payload
// are skipped whole; a payload shorter than its version's fields ends load with the archive's
// exception, which is taken here: load commits what it read only at its end, so the block keeps
// what it had.
void SerializeVersionedPayload(CArchive& ar, WORD version, WORD oldest,
                               const std::function<void(CArchive&)>& store,
                               const std::function<void(CArchive&, WORD)>& load);
