// Why the last import added nothing, as its reader knew it ("A number is out of range."): the
// import road shows it under its "Failed to Import" message. The road clears it before it
// hands a file to a reader and takes it after; a reader that knows no reason leaves it empty.
// Likewise what an import that added paths left out of the file (an image, a compressed part):
// the road tells it, so that a person does not cut half a design unawares.
#pragma once

#include "platform/core/cstring.h"

void FnSetImportFailure(const CString& reason);
// The reason set since the last take, and empties it.
CString FnTakeImportFailure();

void FnSetImportLeftOut(const CString& what);
// What was left out since the last take, and empties it.
CString FnTakeImportLeftOut();
