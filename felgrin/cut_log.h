// The cut log, "CutLog.txt" in the home folder: every command written to the cutter, a line each
// (the bytes, then CR LF), made anew at each output start. A log that cannot be made is skipped:
// it must not stop the cut.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class CCutLog {
public:
    // Made anew at the path (a system path); false when it cannot be made.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_hFile != nullptr; }
    // The log is kept at all.
    bool IsOn() const { return m_bOn != 0; }
    // A line, when the log is on and open.
    void Write(const std::string& text);

private:
    struct SCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    // The file's stdio buffer: declared first, so the file is closed (and flushed) before it
    // goes.
    std::vector<char> m_buffer;
    std::unique_ptr<std::FILE, SCloser> m_hFile;
    int m_bOn = 1;
};
