/*
 * Device context over a window's client area. It is taken with GetDC, throwing a resource
 * exception when none is given, and released in the destructor. For a CJoxView, the view excludes
 * parts of the clip area for the requested region.
 */
#include "pivora/jox_client_dc.h"

#include "pivora/jox_view.h"
#include "platform/core/exceptions.h"
#include "platform/framework/wnd.h"

IMPLEMENT_DYNAMIC(CJoxClientDC, CJoxDC)

CJoxClientDC::CJoxClientDC(const CWnd* wnd, ClientRegion region)
    : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    HDC hdc = ::GetDC(m_hWnd);
    if (!hdc)
        AfxThrowResourceException();
    Attach(hdc);
    if (auto* view = dynamic_cast<const CJoxView*>(wnd))
        view->ExcludeClipClient(this, region);
}

CJoxClientDC::~CJoxClientDC() {
    ::ReleaseDC(m_hWnd, Detach());
}
