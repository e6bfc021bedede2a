#include "maltrec/pcl_wrapper.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PclWrapper, KeepsOnlyTheHpglOfAJob) {
    struct Case {
        const char* what;
        std::string job;
        bool pcl;
        std::string hpgl;
    };
    const Case cases[] = {
        {"reset, orientation, HP-GL/2 and back",
         "\x1b"
         "E\x1b&l1O\x1b%0BIN;PD;\x1b%0A\x1b"
         "E",
         true, "IN;PD;;"},
        {"a job-language header and trailer",
         "\x1b%-12345X@PJL JOB\r\n@PJL ENTER LANGUAGE = PCL\r\n\x1b"
         "E\x1b%1BIN;\x1b%0A"
         "\x1b%-12345X@PJL EOJ\r\n",
         true, "IN;;"},
        {"HP-GL/2 named by the job language", "\x1b%-12345X@PJL ENTER LANGUAGE=HPGL2\r\nIN;PD;",
         true, "IN;PD;"},
        // Raster data may hold anything, escapes too.
        {"data of a raster row skipped",
         "\x1b"
         "E\x1b*b6W\x1b%0BPU\x1b%0BPD;",
         true, "PD;"},
        {"text printed as PCL is no drawing",
         "\x1b"
         "E\x1b&l1OHello\r\n\x1b%0BIN;",
         true, "IN;"},
        {"a cutter's own command is no job",
         "\x1b"
         "ET;U0,0",
         false,
         "\x1b"
         "ET;U0,0"},
        {"two escapes in a row", "\x1b%0B\x1b%0BINSP1;", true, "INSP1;"},
        {"a job cut short",
         "\x1b"
         "E\x1b*b999W12",
         true, ""},
        {"an escape cut short",
         "\x1b"
         "E\x1b&l",
         true, ""},
        {"plain HP-GL is no job", "IN;\x1b%0BPD;", false, "IN;\x1b%0BPD;"},
        {"a plotter's device control is no job", "\x1b.Y\x1b.I81;;17:IN;", false,
         "\x1b.Y\x1b.I81;;17:IN;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = c.job;
        EXPECT_EQ(FnStripPclWrapper(text), c.pcl);
        EXPECT_EQ(text, c.hpgl);
    }
}

} // namespace
