// The user guide the build writes into the program folder's "HELP": a PDF that a reader opens,
// whose text holds every section of its source.
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <TextOutputDev.h>
#include <goo/GooString.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kGuide = KELVANE_BINARY_DIR "/bin/HELP/help_en.pdf";
const std::string kSource = KELVANE_SOURCE_DIR "/kelvane/help/help_en.txt";

void Collect(void* stream, const char* text, int length) {
    static_cast<std::string*>(stream)->append(text, size_t(length));
}

// Runs of blanks and line ends as one blank: the PDF breaks lines where the source did not.
std::string Squeezed(const std::string& text) {
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

} // namespace

TEST(HelpFile, IsAPdfWhoseTextHoldsEverySectionOfTheGuide) {
    ASSERT_TRUE(std::filesystem::exists(kGuide)) << kGuide;
    std::ifstream raw(kGuide, std::ios::binary);
    std::string head(5, '\0');
    raw.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");

    if (!globalParams)
        globalParams = std::make_unique<GlobalParams>();
    PDFDoc doc(std::make_unique<GooString>(kGuide));
    ASSERT_TRUE(doc.isOk()) << "error " << doc.getErrorCode();
    EXPECT_GE(doc.getNumPages(), 2);
    std::string text;
    {
        TextOutputDev out(&Collect, &text, false, 0, false);
        ASSERT_TRUE(out.isOk());
        doc.displayPages(&out, 1, doc.getNumPages(), 72, 72, 0, true, false, false);
    }
    text = Squeezed(text);

    std::ifstream source(kSource);
    std::vector<std::string> headings;
    for (std::string line; std::getline(source, line);)
        if (line.rfind("## ", 0) == 0 || line.rfind("# ", 0) == 0)
            headings.push_back(line.substr(line.find(' ') + 1));
    // The guide covers a working day, from the first start to recovery.
    ASSERT_GE(headings.size(), 8u);
    for (const std::string& h : headings)
        EXPECT_NE(text.find(Squeezed(h)), std::string::npos) << "missing: " << h;
    for (const char* word : {"Plotter-Cutter Setup", "Ctrl+Z", "Tiling", "Auto-recovery"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
}

namespace {

// The texts the program's own sources give: every wide string literal, its "&" marks dropped,
// one entry per line of it.
std::set<std::string> ProgramTexts() {
    std::set<std::string> texts;
    const std::regex literal(R"re(L"((?:[^"\\]|\\.)*)")re");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(KELVANE_SOURCE_DIR)) {
        const std::string path = entry.path().generic_string();
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h") ||
            path.find("/tests/") != std::string::npos || path.find("/build") != std::string::npos)
            continue;
        std::ifstream in(entry.path());
        const std::string source{std::istreambuf_iterator<char>(in), {}};
        for (std::sregex_iterator m(source.begin(), source.end(), literal), end; m != end; ++m) {
            std::string text, line;
            const std::string raw = (*m)[1];
            for (size_t i = 0; i < raw.size(); ++i) {
                if (raw[i] == '\\' && i + 1 < raw.size()) {
                    ++i;
                    if (raw[i] == 'n' || raw[i] == 't') {
                        texts.insert(line);
                        line.clear();
                    } else {
                        line += raw[i];
                    }
                } else if (raw[i] != '&') {
                    line += raw[i];
                }
            }
            texts.insert(line);
        }
    }
    return texts;
}

} // namespace

// A text the guide quotes is one the program shows, so that a person finds what they read: a
// window's title, a button, a message. "..." at its end stands for a name the program fills in.
TEST(HelpFile, QuotesOnlyTextsTheProgramShows) {
    std::ifstream source(kSource);
    const std::string guide = Squeezed({std::istreambuf_iterator<char>(source), {}});
    const std::set<std::string> texts = ProgramTexts();
    ASSERT_GT(texts.size(), 1000u);
    // Shown by the toolkit's own file dialog.
    const std::set<std::string> toolkit = {"Files of type"};
    const std::regex quoted("\"([^\"]+)\"");
    int quotes = 0;
    for (std::sregex_iterator m(guide.begin(), guide.end(), quoted), end; m != end; ++m) {
        const std::string q = (*m)[1];
        // A mark the program draws, not a text.
        if (q.size() == 1 && !std::isalpha(static_cast<unsigned char>(q[0])))
            continue;
        ++quotes;
        bool found = texts.count(q) || toolkit.count(q);
        const std::string filled = " ...";
        if (!found && q.size() > filled.size() &&
            q.compare(q.size() - filled.size(), filled.size(), filled) == 0) {
            const std::string head = q.substr(0, q.size() - filled.size());
            for (const std::string& t : texts)
                found = found || t.rfind(head, 0) == 0;
        }
        EXPECT_TRUE(found) << "the guide quotes \"" << q << "\", which the program does not show";
    }
    EXPECT_GE(quotes, 10);
}
