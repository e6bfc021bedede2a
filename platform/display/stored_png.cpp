#include "platform/display/stored_png.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace platform::display {

namespace {

constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kColourRgb = 2, kColourRgba = 6;
constexpr uint8_t kFilterNone = 0;
// A stored deflate block holds at most this many bytes.
constexpr size_t kMaxStoredBlock = 65535;
// The zlib header of a stream with a 32 KB window and no compression.
constexpr uint8_t kZlibHeader[] = {0x78, 0x01};
constexpr size_t kMaxChunk = 0x7FFFFFFF;
constexpr uint32_t kAdlerBase = 65521;
// Bytes summed before the Adler sums must be reduced to stay within 32 bits.
constexpr size_t kAdlerRun = 5552;

// CRC-32 tables for eight bytes a step.
const std::array<std::array<uint32_t, 256>, 8>& CrcTables() {
    static const auto tables = [] {
        std::array<std::array<uint32_t, 256>, 8> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }
        for (uint32_t n = 0; n < 256; ++n)
            for (size_t k = 1; k < 8; ++k)
                t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
        return t;
    }();
    return tables;
}

uint32_t Crc(uint32_t crc, const uint8_t* p, size_t n) {
    const auto& t = CrcTables();
    crc = ~crc;
    for (; n >= 8; n -= 8, p += 8) {
        const uint32_t lo =
            (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24) ^
            crc;
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
              t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    for (; n; --n, ++p)
        crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

struct Adler {
    uint32_t a = 1, b = 0;
    void Add(const uint8_t* p, size_t n) {
        while (n) {
            const size_t run = n < kAdlerRun ? n : kAdlerRun;
            for (size_t i = 0; i < run; ++i) {
                a += p[i];
                b += a;
            }
            a %= kAdlerBase;
            b %= kAdlerBase;
            p += run;
            n -= run;
        }
    }
    uint32_t Value() const { return b << 16 | a; }
};

void PutBig(std::vector<uint8_t>& out, uint32_t v) {
    out.insert(out.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

// Appends a chunk of `type` whose data are out[from, end), made room for beforehand.
void Chunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t n) {
    PutBig(out, uint32_t(n));
    const size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + n);
    PutBig(out, Crc(0, out.data() + at, n + 4));
}

} // namespace

bool SaveStoredPng(const QImage& image, const std::string& path) {
    if (image.isNull())
        return false;
    const bool alpha = image.hasAlphaChannel();
    const QImage rows =
        image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (rows.isNull())
        return false;
    const uint32_t width = uint32_t(rows.width()), height = uint32_t(rows.height());
    const size_t rowBytes = size_t(width) * (alpha ? 4 : 3);
    const size_t raw = (rowBytes + 1) * height;
    const size_t blocks = raw / kMaxStoredBlock + 1;
    // The image data go in one chunk, whose length must fit in 31 bits.
    if (raw + blocks * 5 + 16 > kMaxChunk)
        return false;

    std::vector<uint8_t> out;
    out.reserve(raw + blocks * 5 + 128);
    out.insert(out.end(), std::begin(kSignature), std::end(kSignature));
    const uint8_t header[] = {uint8_t(width >> 24),
                              uint8_t(width >> 16),
                              uint8_t(width >> 8),
                              uint8_t(width),
                              uint8_t(height >> 24),
                              uint8_t(height >> 16),
                              uint8_t(height >> 8),
                              uint8_t(height),
                              8,
                              alpha ? kColourRgba : kColourRgb,
                              0,
                              0,
                              0};
    Chunk(out, "IHDR", header, sizeof header);

    // The image data: a zlib stream of stored blocks over the rows, each led by its filter.
    PutBig(out, 0); // length, set below
    const size_t dataAt = out.size();
    out.insert(out.end(), {'I', 'D', 'A', 'T'});
    out.insert(out.end(), std::begin(kZlibHeader), std::end(kZlibHeader));
    Adler adler;
    size_t left = raw, inBlock = 0;
    auto put = [&](const uint8_t* p, size_t n) {
        while (n) {
            if (inBlock == 0) {
                const size_t size = left < kMaxStoredBlock ? left : kMaxStoredBlock;
                const uint16_t len = uint16_t(size), nlen = uint16_t(~len);
                out.insert(out.end(), {uint8_t(size == left ? 1 : 0), uint8_t(len),
                                       uint8_t(len >> 8), uint8_t(nlen), uint8_t(nlen >> 8)});
                inBlock = size;
            }
            const size_t take = n < inBlock ? n : inBlock;
            out.insert(out.end(), p, p + take);
            p += take;
            n -= take;
            inBlock -= take;
            left -= take;
        }
    };
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* line = rows.constScanLine(int(y));
        put(&kFilterNone, 1);
        put(line, rowBytes);
        adler.Add(&kFilterNone, 1);
        adler.Add(line, rowBytes);
    }
    PutBig(out, adler.Value());
    const size_t dataLength = out.size() - dataAt - 4;
    for (int k = 0; k < 4; ++k)
        out[dataAt - 4 + size_t(k)] = uint8_t(dataLength >> (24 - 8 * k));
    PutBig(out, Crc(0, out.data() + dataAt, dataLength + 4));
    Chunk(out, "IEND", nullptr, 0);

    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file)
        return false;
    if (std::fwrite(out.data(), 1, out.size(), file.get()) != out.size())
        return false;
    return std::fclose(file.release()) == 0;
}

} // namespace platform::display
