/*
 * Document template that yields only CJoxPage documents and CJoxChildWnd frames, and stores a
 * context value. Anything else the base template makes is thrown away, and the caller gets null.
 * Page updates are locked while the frame is being built.
 */
#include "pivora/jox_doc_template.h"

#include "pivora/jox_child_wnd.h"
#include "pivora/jox_page.h"

IMPLEMENT_DYNAMIC(CJoxDocTemplate, CMultiDocTemplate)

CJoxDocTemplate::CJoxDocTemplate(UINT resourceId, CRuntimeClass* docClass,
                                 CRuntimeClass* frameClass, CRuntimeClass* viewClass, int context)
    : CMultiDocTemplate(resourceId, docClass, frameClass, viewClass), m_nContext(context) {}

CJoxPage* CJoxDocTemplate::CreateNewDocument() {
    CDocument* doc = CMultiDocTemplate::CreateNewDocument();
    auto* page = dynamic_cast<CJoxPage*>(doc);
    // A document of another type is taken off the template's list before it is deleted, so the
    // list never points at freed memory.
    if (doc && !page) {
        RemoveDocument(doc);
        delete doc;
    }
    return page;
}

CJoxChildWnd* CJoxDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other) {
    auto* page = dynamic_cast<CJoxPage*>(doc);
    // The lock and unlock are paired around frame creation; they do not depend on whether the
    // frame was created.
    if (page)
        page->LockUpdates();
    CFrameWnd* frame = CMultiDocTemplate::CreateNewFrame(doc, other);
    if (page)
        page->UnlockUpdates();
    auto* child = dynamic_cast<CJoxChildWnd*>(frame);
    // A frame of another kind goes with its window.
    if (frame && !child && ::IsWindow(frame->m_hWnd))
        frame->DestroyWindow();
    return child;
}
