#include "pdf_source.h"

#include <GlobalParams.h>
#include <Stream.h>
#include <goo/GooString.h>

#include <fcntl.h>
#include <set>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The reader's positions in memory are ints.
constexpr off_t kMaxMappedBytes = 0x7fffffff;

void IgnoreError(ErrorCategory, Goffset, const char*) {}

// Bounds of the walk through a page tree: deeper or larger trees are not looked through.
constexpr int kMaxPageTreeDepth = 1000;
constexpr int kMaxPageTreeNodes = 1000000;

} // namespace

void PdfSource::PrepareReader() {
    if (globalParams)
        return;
    globalParams = std::make_unique<GlobalParams>();
    setErrorCallback(IgnoreError);
}

PdfSource::PdfSource(const char* path) {
    PrepareReader();
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
            st.st_size < kMaxMappedBytes) {
            void* data = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (data != MAP_FAILED) {
                m_data = static_cast<const char*>(data);
                m_size = size_t(st.st_size);
            }
        }
        ::close(fd);
    }
    // A file that cannot be mapped is read by the reader itself.
    if (m_data)
        m_doc =
            std::make_unique<PDFDoc>(new MemStream(m_data, 0, Goffset(m_size), Object(objNull)));
    else
        m_doc = std::make_unique<PDFDoc>(std::make_unique<GooString>(path));
    if (!m_doc->isOk() || m_doc->getNumPages() < 1)
        m_doc.reset();
}

bool PdfSource::PageTreeLoops(PDFDoc& doc) {
    XRef* xref = doc.getXRef();
    const Object catalog = xref->getCatalog();
    if (!catalog.isDict() || !catalog.dictLookupNF("Pages").isRef())
        return false;
    // Depth first, the nodes of the path from the top kept: a kid among them is a loop.
    struct Step {
        Ref ref;
        Object kids;
        int next = 0;
    };
    std::vector<Step> path;
    std::set<std::pair<int, int>> onPath;
    int visits = 0;
    auto enter = [&](Ref ref) {
        ++visits;
        onPath.insert({ref.num, ref.gen});
        Object node = xref->fetch(ref);
        path.push_back({ref, node.isDict() ? node.dictLookup("Kids") : Object(objNull), 0});
    };
    enter(catalog.dictLookupNF("Pages").getRef());
    while (!path.empty() && visits < kMaxPageTreeNodes) {
        Step& top = path.back();
        if (!top.kids.isArray() || top.next >= top.kids.arrayGetLength()) {
            onPath.erase({top.ref.num, top.ref.gen});
            path.pop_back();
            continue;
        }
        const Object& kid = top.kids.arrayGetNF(top.next++);
        if (!kid.isRef())
            continue;
        const Ref ref = kid.getRef();
        if (onPath.count({ref.num, ref.gen}))
            return true;
        if (int(path.size()) < kMaxPageTreeDepth)
            enter(ref);
    }
    return false;
}

PdfSource::~PdfSource() {
    m_doc.reset();
    if (m_data)
        ::munmap(const_cast<char*>(m_data), m_size);
}
