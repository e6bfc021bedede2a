// What one read of a file gave, handed by the reader back to the import road, which alone tells
// it: what the reader had to say as it read (a file that cannot be read), whether paths came
// in, why none did ("A number is out of range."), what an import that added paths left out of
// the file (an image, a compressed part), so that a person does not cut half a design unawares,
// and the message (a string id) of errors the reader read past. The road says the reader's
// messages first, in order, then the errors, whether or not the file came in.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"

#include <vector>

// The reason of a file that needs more memory than is free: said by the readers that refuse it
// and by the road when a reader ran out.
inline constexpr const wchar_t* kImportNeedsMemory =
    L"The file needs more memory than the computer has free, so nothing was imported.";

struct SImportMessage {
    CString text;
    UINT type; // message box buttons and icon
};

struct SImportResult {
    std::vector<SImportMessage> messages;
    // The reader's answer: non-zero when the file came in.
    int added = 0;
    // Said under "Failed to Import" when nothing came in; empty when the reader knows no reason.
    CString reason;
    // Said when paths came in but part of the file did not.
    CString leftOut;
    // The string id of errors read past (0 for none), and what they were in, said after it.
    UINT errorMessage = 0;
    CString errorDetail;

    void Errors(UINT stringId, const CString& detail = CString()) {
        errorMessage = stringId;
        errorDetail = detail;
    }
};

// A reader's message: kept in the result for the road, or shown at once to a caller that asked
// for no result.
void FnTellImport(SImportResult* result, const CString& text, UINT type);

// Where a reader writes when its caller asked for no result.
inline SImportResult& FnResultOr(SImportResult* result, SImportResult& unused) {
    return result ? *result : unused;
}
