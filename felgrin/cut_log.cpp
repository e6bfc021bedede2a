#include "felgrin/cut_log.h"

#include "felgrin/port_writer.h"

bool CCutLog::Open(const std::string& path) {
    Close();
    m_hFile.reset(std::fopen(path.c_str(), "w+b"));
    // A line per command: write the log in blocks as the output is.
    if (m_hFile) {
        m_buffer.resize(CUTTER_OUTPUT_BLOCK_BYTES);
        std::setvbuf(m_hFile.get(), m_buffer.data(), _IOFBF, m_buffer.size());
    }
    return m_hFile != nullptr;
}

void CCutLog::Close() {
    m_hFile.reset();
}

void CCutLog::Write(const std::string& text) {
    if (!m_bOn || !m_hFile)
        return;
    // Buffered: the log is complete when the output ends; a flush per command would cost as
    // much as the command itself.
    std::fwrite(text.data(), 1, text.size(), m_hFile.get());
    std::fwrite("\r\n", 1, 2, m_hFile.get());
}
