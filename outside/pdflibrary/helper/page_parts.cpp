#include "page_parts.h"

#include "content_plan.h"
#include "eps_event_dev.h"
#include "pdf_source.h"

#include <Annot.h>
#include <Array.h>
#include <Gfx.h>
#include <GfxState.h>
#include <Page.h>
#include <Stream.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Larger decoded content is read whole: a compressed bomb is not held in memory.
constexpr size_t kMaxContentBytes = 256u << 20;
constexpr int kReadBlock = 1 << 16;

size_t MinPartBytes() {
    const char* v = std::getenv("PDFLIBRARY_PART_BYTES");
    if (!v || !*v)
        return kDefaultMinPartBytes;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(v, &end, 10);
    return end && *end == 0 && n > 0 ? size_t(n) : kDefaultMinPartBytes;
}

// Bytes compared before content is read in place, which is then known to be what the reader
// gives.
constexpr size_t kCheckBytes = 4096;

// Content stored plain is read where it lies in the mapped file: no copy of a large page.
bool MappedContent(Stream* stream, const PdfSource& source, std::string_view* content) {
    BaseStream* base = stream->getBaseStream();
    // Filtered or decrypted content is not the file's bytes.
    if (base != stream || !source.MappedData())
        return false;
    const Goffset start = base->getStart(), length = base->getLength();
    const size_t size = source.MappedSize();
    if (start < 0 || length < 0 || size_t(start) > size || size_t(length) > size - size_t(start) ||
        size_t(length) > kMaxContentBytes)
        return false;
    const std::string_view bytes(source.MappedData() + start, size_t(length));
    unsigned char head[kCheckBytes];
    stream->reset();
    const int got = stream->doGetChars(int(std::min(kCheckBytes, bytes.size())), head);
    stream->close();
    if (got < 0 || size_t(got) != std::min(kCheckBytes, bytes.size()) ||
        std::memcmp(head, bytes.data(), size_t(got)) != 0)
        return false;
    *content = bytes;
    return true;
}

// The page's one content stream, decoded, in `content` (held in `owned` unless read in place);
// false when it has none, several or too much.
bool ReadContent(Page& page, const PdfSource& source, std::string* owned,
                 std::string_view* content) {
    Object contents = page.getContents();
    if (!contents.isStream())
        return false;
    Stream* stream = contents.getStream();
    if (MappedContent(stream, source, content))
        return true;
    // One allocation for content stored plain (the usual large page); compressed grows from it.
    if (BaseStream* base = stream->getBaseStream())
        owned->reserve(size_t(std::clamp<Goffset>(base->getLength(), 0, kMaxContentBytes)));
    stream->reset();
    std::vector<unsigned char> block(kReadBlock);
    int got;
    while ((got = stream->doGetChars(kReadBlock, block.data())) > 0) {
        if (owned->size() + size_t(got) > kMaxContentBytes) {
            stream->close();
            return false;
        }
        owned->append(reinterpret_cast<const char*>(block.data()), size_t(got));
    }
    stream->close();
    *content = *owned;
    return true;
}

// Events are written as text in batches of about this many numbers: a whole part's numbers
// would be megabytes, held and copied while they grow.
constexpr size_t kBatchNumbers = 8192;
// Room for a batch's text, taken at once (its numbers rarely need more than a dozen characters).
constexpr size_t kBatchTextBytes = kBatchNumbers * 14;

// A part's text in batches, handed from its reader to the writer while the part is still being
// read: the writer keeps up with the part it is at instead of waiting for the whole of it.
class PartOutput {
public:
    void Put(EpsFormattedEvents&& batch) {
        {
            std::lock_guard lock(m_mutex);
            m_batches.push_back(std::move(batch));
        }
        m_changed.notify_one();
    }
    // The part's reading has ended; `stopped` when it ended before the part's end.
    void End(bool stopped) {
        {
            std::lock_guard lock(m_mutex);
            m_ended = true;
            m_stopped = stopped;
        }
        m_changed.notify_one();
    }
    // Waits for the next batch; false once the reading has ended and every batch was taken.
    bool Next(EpsFormattedEvents* batch) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_batches.empty() || m_ended; });
        if (m_batches.empty())
            return false;
        *batch = std::move(m_batches.front());
        m_batches.pop_front();
        return true;
    }
    bool Stopped() {
        std::lock_guard lock(m_mutex);
        return m_stopped;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<EpsFormattedEvents> m_batches;
    bool m_ended = false;
    bool m_stopped = false;
};

// What one part gathers, written as text as it goes.
class PartDev : public EpsEventDev {
public:
    explicit PartDev(PartOutput* out) : m_out(out) { m_events.numbers.reserve(kBatchNumbers + 64); }
    void Flush() {
        if (m_events.Empty())
            return;
        EpsFormattedEvents batch;
        batch.text.Reserve(kBatchTextBytes);
        FormatEvents(m_events, &batch);
        m_events.Clear();
        m_out->Put(std::move(batch));
    }

protected:
    void Hand() override {
        if (m_events.numbers.size() >= kBatchNumbers)
            Flush();
    }

private:
    PartOutput* m_out;
};

// Reads one part with a document of its own, as Page::displaySlice reads a whole page: the page's
// drawing state saved around the content, the replayed state first with its drawing ignored.
void DrawPart(const char* path, int pageNum, std::string_view content, const ContentPart& part,
              bool first, PartOutput* out) {
    PartDev dev(out);
    const PdfSource source(path);
    PDFDoc* doc = source.Document();
    Page* page = doc && pageNum <= doc->getNumPages() ? doc->getPage(pageNum) : nullptr;
    if (!page) {
        // The file changed under the helper: the page would come out without this part.
        EpsFormattedEvents damaged;
        damaged.damaged = true;
        out->Put(std::move(damaged));
        out->End(false);
        return;
    }
    dev.SetPageEvents(first, false);
    std::unique_ptr<Gfx> gfx(page->createGfx(&dev, 72, 72, 0, true, false, -1, -1, -1, -1, false,
                                             nullptr, nullptr, nullptr));
    gfx->saveState();
    // One reading: the replayed state (its saved states must stay open for the part's Q, which
    // the reader allows only within one reading) and the marked content open at the part's
    // start, their drawing ignored up to the mark point that ends the replay, then the part.
    // The part itself is read in place, as one stream of the three the reader reads in turn.
    const std::string head = part.preamble + part.marks + "/" + EpsEventDev::kEndOfReplay + " MP\n";
    const std::string tail = std::string("\n/") + EpsEventDev::kEndOfPart + " MP\n";
    auto* pieces = new Array(doc->getXRef());
    for (const std::string_view piece :
         {std::string_view(head), content.substr(part.begin, part.end - part.begin),
          std::string_view(tail)})
        pieces->add(Object(static_cast<Stream*>(
            new MemStream(piece.data(), 0, Goffset(piece.size()), Object(objNull)))));
    dev.SetMuted(true);
    Object body(pieces);
    gfx->display(&body);
    gfx->restoreState();
    gfx.reset();
    // The numbers are written here too, beside the other parts.
    dev.Flush();
    out->End(!dev.ReachedEnd());
}

} // namespace

bool DrawPageInParts(const char* path, const PdfSource& source, int pageNum, EpsWriter& writer) {
    Page* page = source.Document()->getPage(pageNum);
    if (!page)
        return false;
    Annots* annots = page->getAnnots();
    if (annots && !annots->getAnnots().empty())
        return false;
    std::string owned;
    std::string_view content;
    const size_t minPart = MinPartBytes();
    if (!ReadContent(*page, source, &owned, &content) || content.size() < 2 * minPart)
        return false;
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const int parts =
        int(std::min<size_t>({size_t(kMaxParts), size_t(cores), content.size() / minPart}));

    // The first drawing state of the process makes the reader's shared colour profiles: made
    // here, before the parts' threads, two of them never make (and free) them at once.
    { const GfxState first(72, 72, page->getCropBox(), 0, true); }

    // Each part is read in a thread of its own as soon as the scan has passed it; this thread
    // then writes the parts' text in order as it comes.
    struct Job {
        ContentPart part;
        PartOutput output;
        std::thread thread;
    };
    std::vector<std::unique_ptr<Job>> jobs;
    auto start = [&](ContentPart&& part) {
        auto job = std::make_unique<Job>();
        job->part = std::move(part);
        const bool first = jobs.empty();
        try {
            job->thread = std::thread(DrawPart, path, pageNum, content, std::cref(job->part), first,
                                      &job->output);
        } catch (const std::system_error&) {
            // Without a thread, the part is read here in its turn.
        }
        jobs.push_back(std::move(job));
    };
    if (!PlanContentParts(content, parts, start)) {
        // No safe cut after all: the content already read is read whole, here.
        for (auto& job : jobs)
            if (job->thread.joinable())
                job->thread.join();
        jobs.clear();
        auto whole = std::make_unique<Job>();
        whole->part = ContentPart{0, content.size(), {}, {}};
        jobs.push_back(std::move(whole));
    }
    for (size_t i = 0; i < jobs.size(); ++i) {
        Job& job = *jobs[i];
        if (!job.thread.joinable())
            DrawPart(path, pageNum, content, job.part, i == 0, &job.output);
        EpsFormattedEvents batch;
        while (job.output.Next(&batch))
            writer.Take(batch);
        if (job.thread.joinable())
            job.thread.join();
        // The whole reading would have stopped there too: the later parts are not the page's.
        if (job.output.Stopped()) {
            for (size_t later = i + 1; later < jobs.size(); ++later)
                if (jobs[later]->thread.joinable())
                    jobs[later]->thread.join();
            break;
        }
    }
    EpsEvents end;
    end.codes.push_back(EpsEvents::kEndPage);
    writer.Take(end);
    return true;
}
