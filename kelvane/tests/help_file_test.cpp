// The user guide the build writes into the program folder's "HELP": a PDF that a reader opens,
// whose text holds every section of its source.
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <TextOutputDev.h>
#include <goo/GooString.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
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
