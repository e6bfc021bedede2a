// The big files a new user brings, generated the same way each run: EPS and PDF artwork of
// small closed and open curved paths (about 100 bytes a path), and a contour plot in HP-GL of
// rings of 70 points. Included by one source of each benchmark program.
#pragma once

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace bench {

// The prolog sits in the setup section, which the importer skips; it lets Ghostscript run the
// file, painting as stroking.
inline std::string EpsArtwork(int paths) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(0.0, 1900.0), d(1.0, 60.0), col(0.0, 1.0);
    std::string s = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 2000 2000\n%%EndComments\n"
                    "%%BeginSetup\n/m {moveto} bind def /l {lineto} bind def\n"
                    "/c {curveto} bind def /S {stroke} bind def\n"
                    "/f {closepath stroke} bind def /XA {setrgbcolor} bind def\n%%EndSetup\n";
    s.reserve(size_t(paths) * 100);
    char line[256];
    for (int i = 0; i < paths; ++i) {
        const double x = pos(rng), y = pos(rng), w = d(rng), h = d(rng);
        if (i % 16 == 0) {
            std::snprintf(line, sizeof line, "%.3f %.3f %.3f XA\n", col(rng), col(rng), col(rng));
            s += line;
        }
        std::snprintf(line, sizeof line,
                      "%.2f %.2f m %.2f %.2f l %.2f %.2f %.2f %.2f %.2f %.2f c %s\n", x, y, x + w,
                      y, x + w, y + h / 3, x + w / 2, y + h, x, y + h, i % 2 ? "S" : "f");
        s += line;
    }
    s += "%%EOF\n";
    return s;
}

// One page holding the same kind of paths in one content stream.
inline std::string PdfArtwork(int paths) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(0.0, 1900.0), d(1.0, 60.0), col(0.0, 1.0);
    std::string content;
    content.reserve(size_t(paths) * 90);
    char line[256];
    for (int i = 0; i < paths; ++i) {
        const double x = pos(rng), y = pos(rng), w = d(rng), h = d(rng);
        if (i % 16 == 0) {
            std::snprintf(line, sizeof line, "%.3f %.3f %.3f RG\n", col(rng), col(rng), col(rng));
            content += line;
        }
        std::snprintf(line, sizeof line,
                      "%.2f %.2f m %.2f %.2f l %.2f %.2f %.2f %.2f %.2f %.2f c %s\n", x, y, x + w,
                      y, x + w, y + h / 3, x + w / 2, y + h, x, y + h, i % 2 ? "S" : "h S");
        content += line;
    }
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 2000 2000] /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < std::size(objects); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 5\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// Closed contour rings of about 70 points each, as a plotting program writes them; 21,000
// rings make about 19 MB.
inline std::string ContourPlot(int rings, int pointsPerRing) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> jitter(-40, 40);
    std::string out = "IN;SP1;";
    out.reserve(size_t(rings) * size_t(pointsPerRing) * 13);
    char buf[48];
    for (int l = 0; l < rings; ++l) {
        const double cx = 2000 + (l % 150) * 60, cy = 2000 + (l / 150) * 60;
        const double r = 100 + (l % 7) * 30;
        for (int i = 0; i < pointsPerRing; ++i) {
            const double a = 2 * M_PI * i / (pointsPerRing - 1);
            const int x = int(cx + r * std::cos(a)) + jitter(rng) / 10;
            const int y = int(cy + r * std::sin(a)) + jitter(rng) / 10;
            if (i == 0)
                out += "PU;";
            else if (i == 1)
                out += "PD;";
            const int n = std::snprintf(buf, sizeof buf, "PA%d,%d;\n", x, y);
            out.append(buf, size_t(n));
        }
    }
    return out;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace bench
