// Why the last import added nothing, as its reader knew it ("A number is out of range."): the
// import road shows it under its "Failed to Import" message. The road clears it before it
// hands a file to a reader and takes it after; a reader that knows no reason leaves it empty.
// Likewise what an import that added paths left out of the file (an image, a compressed part):
// the road tells it, so that a person does not cut half a design unawares. And the message (a
// string id) of errors a reader read past: the road shows it first, whether or not the file
// came in.
#pragma once

#include "platform/core/cstring.h"

// The reason of a file that needs more memory than is free: said by the readers that refuse it
// and by the road when a reader ran out.
inline constexpr const wchar_t* kImportNeedsMemory =
    L"The file needs more memory than the computer has free, so nothing was imported.";

void FnSetImportFailure(const CString& reason);
// The reason set since the last take, and empties it.
CString FnTakeImportFailure();

void FnSetImportLeftOut(const CString& what);
// What was left out since the last take, and empties it.
CString FnTakeImportLeftOut();

// detail, when not empty, is said after the message (what the errors were in).
void FnSetImportErrorMessage(UINT stringId, const CString& detail = CString());
// The message set since the last take (0 for none), and clears it; detail gets what goes after
// it.
UINT FnTakeImportErrorMessage(CString* detail = nullptr);
