#include "maltrec/import_result.h"

#include "platform/framework/wnd.h"
#include "platform/windowing/message_box.h"

void FnTellImport(SImportResult* result, const CString& text, UINT type) {
    if (result)
        result->messages.push_back({text, type});
    else
        AfxMessageBox(text, type);
}
