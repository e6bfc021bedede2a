// The PDF work of the PDF library stand-in, run as a process of its own so that a damaged or
// hostile file can crash or hang only this helper:
//   pdflibrary-helper info <pdf>               prints "pages <n>"
//   pdflibrary-helper load <pdf> <out>         prints "pages <n>", then writes page 1 as EPS
//   pdflibrary-helper eps <pdf> <page> <out>   the page's paths as EPS
// Each run is one command and ends with it: no helper is started ahead or left waiting.
// With PDFLIBRARY_REPORT_PEAK naming a file it writes "peak_kb <n>", its peak resident memory,
// there at the end (for measurements: a child's own figure, which the parent's rusage cannot
// give; kept off the output the library reads).
// Pages as pictures are drawn by pdflibrary-raster, which alone loads the imaging libraries:
// they would double this helper's start. Exit code 0 on success; the output file appears
// whole or not at all.
#include "eps_output_dev.h"
#include "helper_answers.h"
#include "page_parts.h"
#include "pdf_source.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

int WriteEps(const char* path, const PdfSource& source, int page, const std::string& out) {
    std::string part = out + ".part";
    FILE* f = std::fopen(part.c_str(), "wb");
    if (!f)
        return kWriteFailed;
    bool ok;
    {
        // A large page is read in parts side by side where it can be; else whole, the text
        // written by a second thread meanwhile.
        EpsWriter writer(f);
        if (DrawPageInParts(path, source, page, writer)) {
            ok = writer.Finish();
        } else {
            EpsOutputDev dev(f);
            source.Document()->displayPage(&dev, page, 72, 72, 0, true, false, false);
            ok = dev.Finish();
        }
    }
    // No fsync: the file is a temporary, read at once and removed; the rename keeps it whole.
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(part.c_str(), out.c_str()) != 0) {
        std::remove(part.c_str());
        return kWriteFailed;
    }
    return kOk;
}

// The peak resident memory of this process, from the kernel's own count (its rusage also
// holds the memory of the program that started it).
long PeakKb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    long kb = -1;
    char line[256];
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld", &kb) == 1)
            break;
    std::fclose(f);
    return kb;
}

int Run(int argc, char** argv) {
    if (argc < 3)
        return kUsage;
    const PdfSource source(argv[2]);
    PDFDoc* doc = source.Document();
    if (!doc)
        return kUnreadable;
    const std::string command = argv[1];
    if ((command == "info" && argc == 3) || (command == "load" && argc == 4)) {
        // A page tree that points back to itself counts pages it cannot give: the file is
        // refused with its reason.
        if (!doc->getPage(1) && PdfSource::PageTreeLoops(*doc)) {
            std::fprintf(stdout, "%s\n", kPageTreeLoopAnswer);
            std::fflush(stdout);
            return kNoPage;
        }
        // The answer to the library, out before the page is drawn: the count stands even when
        // drawing fails.
        std::fprintf(stdout, "pages %d\n", doc->getNumPages());
        if (std::fflush(stdout) != 0)
            return kWriteFailed;
        return command == "load" ? WriteEps(argv[2], source, 1, argv[3]) : kOk;
    }
    const int page = argc > 3 ? std::atoi(argv[3]) : 0;
    if (page < 1 || page > doc->getNumPages())
        return kNoPage;
    if (command == "eps" && argc == 5)
        return WriteEps(argv[2], source, page, argv[4]);
    return kUsage;
}

} // namespace

int main(int argc, char** argv) {
    const int code = Run(argc, argv);
    if (const char* report = std::getenv("PDFLIBRARY_REPORT_PEAK"); report && *report) {
        if (FILE* f = std::fopen(report, "w")) {
            std::fprintf(f, "peak_kb %ld\n", PeakKb());
            std::fclose(f);
        }
    }
    // Everything is written and closed: ending here spares the reader's and its libraries'
    // tear-down (about a millisecond), which the program would wait for.
    std::fflush(stdout);
    std::_Exit(code);
}
