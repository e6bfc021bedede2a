#include "maltrec/import_failure.h"

#include <utility>

namespace {

CString& Reason() {
    static CString reason;
    return reason;
}

CString& LeftOut() {
    static CString leftOut;
    return leftOut;
}

UINT& ErrorMessage() {
    static UINT id = 0;
    return id;
}

CString& ErrorDetail() {
    static CString detail;
    return detail;
}

CString Take(CString& text) {
    CString taken = text;
    text.Empty();
    return taken;
}

} // namespace

void FnSetImportFailure(const CString& reason) {
    Reason() = reason;
}

CString FnTakeImportFailure() {
    return Take(Reason());
}

void FnSetImportLeftOut(const CString& what) {
    LeftOut() = what;
}

CString FnTakeImportLeftOut() {
    return Take(LeftOut());
}

void FnSetImportErrorMessage(UINT stringId, const CString& detail) {
    ErrorMessage() = stringId;
    ErrorDetail() = detail;
}

UINT FnTakeImportErrorMessage(CString* detail) {
    const CString taken = Take(ErrorDetail());
    if (detail)
        *detail = taken;
    return std::exchange(ErrorMessage(), 0u);
}
