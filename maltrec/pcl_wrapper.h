// HP-GL/2 as printers take it: inside a PCL job, often behind a job-language (PJL) header.
// What a printer prints as PCL (text, raster data, fonts) is no drawing: only the HP-GL/2
// parts, between "ESC%#B" and "ESC%#A" or the job's end, are kept.
#pragma once

#include <string>
#include <string_view>

// Whether a file's first bytes start a PCL or PJL stream: a printer reset "ESC E" (then an
// escape or a line end), the universal exit "ESC%-12345X", or "ESC%#B"/"ESC%#A" (blanks and
// line ends may come first).
bool FnStartsPcl(std::string_view head);

// Keeps only the HP-GL/2 of a PCL job, in place, each part ended by ";"; where the job ends a
// page after drawing (a form feed, a reset, "ESC&l#H"), the next part starts with "PG;". False
// (text left as it was) when the text does not start as PCL.
bool FnStripPclWrapper(std::string& text);
