#include "platform/display/stored_png.h"

#include "platform/system/helper_threads.h"

#include <QImage>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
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
constexpr size_t kIhdrLength = 13;
// A chunk's length and type before its data, its CRC after.
constexpr size_t kChunkHead = 8, kChunkTail = 4;
// Threads making the stored blocks: the sums and the copy are bound by memory beyond this.
constexpr int kMaxThreads = 4;

uint8_t* PutBig(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
    return p + 4;
}

uint32_t Crc(uint32_t crc, const uint8_t* p, size_t n) {
    return uint32_t(crc32_z(crc, p, n));
}

// A chunk at `at`: its length, type and data already there; its CRC is written after them.
uint8_t* EndChunk(uint8_t* at, size_t length) {
    return PutBig(at + kChunkHead + length, Crc(0, at + 4, 4 + length));
}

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

    // The whole file is made in memory, its stored blocks on several threads at once, and
    // written in one go.
    const size_t ihdrAt = sizeof kSignature;
    const size_t idatAt = ihdrAt + kChunkHead + kIhdrLength + kChunkTail;
    const size_t blocksAt = idatAt + kChunkHead + sizeof kZlibHeader;
    const size_t iendAt = idatAt + kChunkHead + dataLength + kChunkTail;
    // Every byte is written below: left unset here, the pages are first touched by the threads.
    const size_t fileSize = iendAt + kChunkHead + kChunkTail;
    const std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[fileSize]);
    if (!bytes)
        return false;
    uint8_t* const file = bytes.get();
    std::copy(std::begin(kSignature), std::end(kSignature), file);

    uint8_t* p = PutBig(file + ihdrAt, uint32_t(kIhdrLength));
    p = std::copy_n("IHDR", 4, p);
    p = PutBig(p, width);
    p = PutBig(p, height);
    const uint8_t rest[] = {8, alpha ? kColourRgba : kColourRgb, 0, 0, 0};
    std::copy(std::begin(rest), std::end(rest), p);
    EndChunk(file + ihdrAt, kIhdrLength);

    p = PutBig(file + idatAt, uint32_t(dataLength));
    p = std::copy_n("IDAT", 4, p);
    std::copy(std::begin(kZlibHeader), std::end(kZlibHeader), p);

    // Block b: its header, then the raw bytes [b * kMaxStoredBlock, ...) of the rows, each led
    // by its filter byte; with the Adler sum of those bytes and the CRC of the whole block.
    struct Sums {
        uint32_t adler = 0, crc = 0;
    };
    std::vector<Sums> sums(blocks);
    std::atomic<size_t> next{0};
    auto makeBlocks = [&](int) {
        std::vector<uint8_t> row(rowBytes);
        row[0] = kFilterNone;
        uint32_t converted = UINT32_MAX;
        for (size_t b; (b = next.fetch_add(1, std::memory_order_relaxed)) < blocks;) {
            const size_t from = b * kMaxStoredBlock;
            const size_t size = std::min(raw - from, kMaxStoredBlock);
            uint8_t* head = file + blocksAt + b * (kMaxStoredBlock + kStoredBlockHeader);
            const uint16_t len = uint16_t(size), nlen = uint16_t(~len);
            const uint8_t fields[kStoredBlockHeader] = {uint8_t(b + 1 == blocks ? 1 : 0),
                                                        uint8_t(len), uint8_t(len >> 8),
                                                        uint8_t(nlen), uint8_t(nlen >> 8)};
            std::copy(std::begin(fields), std::end(fields), head);
            uint8_t* to = head + kStoredBlockHeader;
            for (size_t at = from; at < from + size;) {
                const uint32_t y = uint32_t(at / rowBytes);
                if (y != converted) {
                    const auto* pixels =
                        reinterpret_cast<const QRgb*>(source.constScanLine(int(y)));
                    uint8_t* px = row.data() + 1;
                    for (uint32_t x = 0; x < width; ++x, px += channels) {
                        const QRgb c = pixels[x];
                        px[0] = uint8_t(qRed(c));
                        px[1] = uint8_t(qGreen(c));
                        px[2] = uint8_t(qBlue(c));
                        if (alpha)
                            px[3] = uint8_t(qAlpha(c));
                    }
                    converted = y;
                }
                const size_t offset = at - size_t(y) * rowBytes;
                const size_t take = std::min(rowBytes - offset, from + size - at);
                to = std::copy_n(row.data() + offset, take, to);
                at += take;
            }
            sums[b].adler = uint32_t(adler32_z(1, head + kStoredBlockHeader, size));
            sums[b].crc = Crc(0, head, kStoredBlockHeader + size);
        }
    };
    {
        const int threads =
            int(std::min<size_t>(blocks, size_t(std::min(kMaxThreads, HelperRun::MaxTasks() + 1))));
        HelperRun helpers(std::max(threads - 1, 0), makeBlocks);
        makeBlocks(0);
    }
    uint32_t adler = uint32_t(adler32_z(0, nullptr, 0));
    uint32_t crc = Crc(0, file + idatAt + 4, 4 + sizeof kZlibHeader);
    for (size_t b = 0; b < blocks; ++b) {
        const size_t size = std::min(raw - b * kMaxStoredBlock, kMaxStoredBlock);
        adler = uint32_t(adler32_combine(adler, sums[b].adler, z_off_t(size)));
        crc = uint32_t(crc32_combine(crc, sums[b].crc, z_off_t(size + kStoredBlockHeader)));
    }
    uint8_t* end = file + idatAt + kChunkHead + dataLength - 4;
    PutBig(end, adler);
    PutBig(end + 4, Crc(crc, end, 4));

    p = PutBig(file + iendAt, 0);
    std::copy_n("IEND", 4, p);
    EndChunk(file + iendAt, 0);

    // Written beside and renamed once whole: whoever waits for the picture never finds part of
    // it, and a failed write leaves no file behind.
    const std::string part = path + ".part";
    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(part.c_str(), "wb"), std::fclose);
    if (!out)
        return false;
    const bool written = std::fwrite(file, 1, fileSize, out.get()) == fileSize;
    if (std::fclose(out.release()) != 0 || !written ||
        std::rename(part.c_str(), path.c_str()) != 0) {
        std::remove(part.c_str());
        return false;
    }
    return true;
}

} // namespace platform::display
