#include "platform/display/stored_png.h"

#include <QImage>

#include <algorithm>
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
// A stored deflate block holds at most this many bytes, after a header of its own.
constexpr size_t kMaxStoredBlock = 65535;
constexpr size_t kStoredBlockHeader = 5;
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

// Writes the file in turn, chunk by chunk, summing each chunk's CRC as its bytes pass.
class Writer {
public:
    explicit Writer(FILE* file) : m_file(file) { m_buffer.reserve(kBuffer); }

    void Raw(const uint8_t* p, size_t n) {
        while (n) {
            const size_t take = std::min(n, kBuffer - m_buffer.size());
            m_buffer.insert(m_buffer.end(), p, p + take);
            if (m_inChunk)
                m_crc = Crc(m_crc, p, take);
            p += take;
            n -= take;
            if (m_buffer.size() == kBuffer)
                Drain();
        }
    }
    void Big(uint32_t v) {
        const uint8_t b[] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
        Raw(b, sizeof b);
    }
    void BeginChunk(const char* type, uint32_t length) {
        Big(length);
        m_inChunk = true;
        m_crc = 0;
        Raw(reinterpret_cast<const uint8_t*>(type), 4);
    }
    void EndChunk() {
        m_inChunk = false;
        Big(m_crc);
    }
    // False when any write failed.
    bool Finish() {
        Drain();
        return m_ok;
    }

private:
    static constexpr size_t kBuffer = size_t(1) << 16;

    void Drain() {
        if (!m_buffer.empty() &&
            std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size())
            m_ok = false;
        m_buffer.clear();
    }

    FILE* m_file;
    std::vector<uint8_t> m_buffer;
    uint32_t m_crc = 0;
    bool m_inChunk = false;
    bool m_ok = true;
};

} // namespace

bool SaveStoredPng(const QImage& image, const std::string& path) {
    if (image.isNull())
        return false;
    const bool alpha = image.hasAlphaChannel();
    // Read as 0xAARRGGBB words; a picture of the screen mostly is already.
    const QImage::Format words = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage source = image.format() == words ? image : image.convertToFormat(words);
    if (source.isNull())
        return false;
    const uint32_t width = uint32_t(source.width()), height = uint32_t(source.height());
    const size_t channels = alpha ? 4 : 3;
    const size_t rowBytes = 1 + size_t(width) * channels; // led by its filter
    const size_t raw = rowBytes * height;
    const size_t blocks = (raw + kMaxStoredBlock - 1) / kMaxStoredBlock;
    const size_t dataLength = sizeof kZlibHeader + raw + blocks * kStoredBlockHeader + 4;
    // The image data go in one chunk, whose length must fit in 31 bits.
    if (dataLength > kMaxChunk)
        return false;

    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file)
        return false;
    Writer out(file.get());
    out.Raw(kSignature, sizeof kSignature);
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
    out.BeginChunk("IHDR", sizeof header);
    out.Raw(header, sizeof header);
    out.EndChunk();

    // The image data: a zlib stream of stored blocks over the rows.
    out.BeginChunk("IDAT", uint32_t(dataLength));
    out.Raw(kZlibHeader, sizeof kZlibHeader);
    Adler adler;
    size_t left = raw, inBlock = 0;
    std::vector<uint8_t> row(rowBytes);
    row[0] = kFilterNone;
    for (uint32_t y = 0; y < height; ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(int(y)));
        uint8_t* to = row.data() + 1;
        for (uint32_t x = 0; x < width; ++x, to += channels) {
            const QRgb c = pixels[x];
            to[0] = uint8_t(qRed(c));
            to[1] = uint8_t(qGreen(c));
            to[2] = uint8_t(qBlue(c));
            if (alpha)
                to[3] = uint8_t(qAlpha(c));
        }
        adler.Add(row.data(), rowBytes);
        for (size_t at = 0; at < rowBytes;) {
            if (inBlock == 0) {
                const size_t size = std::min(left, kMaxStoredBlock);
                const uint16_t len = uint16_t(size), nlen = uint16_t(~len);
                const uint8_t head[kStoredBlockHeader] = {uint8_t(size == left ? 1 : 0),
                                                          uint8_t(len), uint8_t(len >> 8),
                                                          uint8_t(nlen), uint8_t(nlen >> 8)};
                out.Raw(head, sizeof head);
                inBlock = size;
            }
            const size_t take = std::min(rowBytes - at, inBlock);
            out.Raw(row.data() + at, take);
            at += take;
            inBlock -= take;
            left -= take;
        }
    }
    out.Big(adler.Value());
    out.EndChunk();
    out.BeginChunk("IEND", 0);
    out.EndChunk();
    const bool written = out.Finish();
    return std::fclose(file.release()) == 0 && written;
}

} // namespace platform::display
