// The file's own definitions ("/name {...} def"), read for what their names do where the body
// uses them (the procedures themselves are never run), and the inline data that follows
// "currentfile", which is skipped.
#include "maltrec/import/eps_interpreter.h"

namespace {

bool IsDelimiter(char c) {
    switch (c) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case '\f':
    case '\0':
    case '(':
    case ')':
    case '{':
    case '}':
    case '[':
    case ']':
    case '<':
    case '>':
    case '/':
    case '%':
        return true;
    default:
        return false;
    }
}

// The most numbers a constant procedure holds (a CMYK colour and a spare).
constexpr int kMaxConstantNumbers = 6;

struct WordEffect {
    bool placement = false;
    bool paints = false;
    bool builds = false;
    bool image = false;
};

// What the language's own operators do to the drawing, also those outside the vocabulary.
WordEffect OperatorEffect(std::string_view w) {
    WordEffect e;
    if (w == "rotate" || w == "setmatrix" || w == "concat" || w == "scale" || w == "translate")
        e.placement = true;
    else if (w == "stroke" || w == "fill" || w == "eofill" || w == "rectfill" ||
             w == "rectstroke" || w == "ufill" || w == "ueofill" || w == "ustroke")
        e.paints = true;
    else if (w == "moveto" || w == "lineto" || w == "curveto" || w == "rmoveto" || w == "rlineto" ||
             w == "rcurveto" || w == "arc" || w == "arcn" || w == "arct" || w == "arcto")
        e.builds = true;
    else if (w == "image" || w == "imagemask" || w == "colorimage")
        e.image = true;
    return e;
}

WordEffect ActionEffect(CEPSInterpreter::Action a) {
    using A = CEPSInterpreter;
    WordEffect e;
    switch (a) {
    case A::kScale:
    case A::kTranslate:
    case A::kConcat:
        e.placement = true;
        break;
    case A::kMoveTo:
    case A::kLineTo:
    case A::kCurveTo:
    case A::kCurveToV:
    case A::kCurveToY:
    case A::kRectangle:
    case A::kRMoveTo:
    case A::kRLineTo:
    case A::kRCurveTo:
        e.builds = true;
        break;
    default:
        e.paints = a >= A::kMarkStroked && a <= A::kFillStrokeCloseEnd;
        break;
    }
    return e;
}

} // namespace

void CEPSInterpreter::SetKeyword(std::string_view text, int8_t action) {
    m_Vocabulary.Set(text, action);
}

void CEPSInterpreter::ScanDefinitions(std::string_view line) {
    DefinitionScan& d = m_Def;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (d.stringDepth > 0) {
            if (c == '\\')
                ++i;
            else if (c == '(')
                ++d.stringDepth;
            else if (c == ')')
                --d.stringDepth;
            continue;
        }
        if (c == '%')
            return;
        if (c == '(') {
            d.stringDepth = 1;
            d.candidate = {};
            continue;
        }
        if (c == '{') {
            if (d.depth == 0) {
                d.name = d.candidate;
                d.words = 0;
                d.firstWord = {};
                d.placement = d.paints = d.builds = d.image = false;
                d.numbers.clear();
                d.onlyNumbers = true;
            }
            ++d.depth;
            d.candidate = {};
            continue;
        }
        if (c == '}') {
            if (d.depth > 0 && --d.depth == 0)
                FinishDefinition();
            continue;
        }
        if (IsDelimiter(c) && c != '/')
            continue;
        const size_t start = i;
        for (++i; i < line.size() && !IsDelimiter(line[i]); ++i) {
        }
        const std::string_view word = line.substr(start, i - start);
        --i;
        if (d.depth == 0) {
            d.candidate = word.size() > 1 && word[0] == '/' ? word.substr(1) : std::string_view();
            continue;
        }
        if (d.name.empty())
            continue;
        if (++d.words == 1)
            d.firstWord = word;
        float value = 0.0f;
        bool outOfRange = false;
        if (d.onlyNumbers && d.words <= kMaxConstantNumbers && d.depth == 1 &&
            ParseNumber(word, value, outOfRange) && !outOfRange) {
            d.numbers.push_back(value);
            continue;
        }
        d.onlyNumbers = false;
        if (word[0] == '/')
            continue;
        WordEffect e;
        if (const int8_t k = m_Vocabulary.Find(word); k != kNoKeyword) {
            e = ActionEffect(Action(k));
        } else if (const auto f = m_Foreign.find(word); f != m_Foreign.end()) {
            e = WordEffect{f->second.placement, f->second.paints, f->second.builds,
                           f->second.image};
        }
        const WordEffect own = OperatorEffect(word);
        d.placement |= e.placement || own.placement;
        d.paints |= e.paints || own.paints;
        d.builds |= e.builds || own.builds;
        d.image |= e.image || own.image;
    }
}

void CEPSInterpreter::FinishDefinition() {
    DefinitionScan& d = m_Def;
    const std::string_view name = d.name;
    d.name = {};
    if (name.empty())
        return;
    const bool draws = d.paints || d.builds || d.image;
    if (m_bLearnOnly) {
        // The vocabulary keeps its meaning in such a file; a name of its own that draws is
        // remembered (where it moves the drawing does not matter then: it is left out).
        if (m_Vocabulary.Find(name) != kNoKeyword)
            return;
        m_Foreign.erase(name);
        if (draws)
            m_Foreign.emplace(name, Foreign{false, d.paints, d.builds, d.image});
        return;
    }
    m_Foreign.erase(name);
    m_Constants.erase(name);
    if (d.onlyNumbers && d.words > 0 && d.words <= kMaxConstantNumbers) {
        SetKeyword(name, kNoKeyword);
        m_Constants.emplace(name, d.numbers);
        return;
    }
    if (d.words == 1 && d.firstWord[0] != '/') {
        if (const int8_t k = m_Vocabulary.Find(d.firstWord); k != kNoKeyword) {
            SetKeyword(name, k);
            return;
        }
    }
    SetKeyword(name, kNoKeyword);
    if (d.placement || draws)
        m_Foreign.emplace(name, Foreign{d.placement, d.paints, d.builds, d.image});
}

int8_t CEPSInterpreter::ForeignToken(std::string_view name) const {
    const auto f = m_Foreign.find(name);
    if (f == m_Foreign.end())
        return kNoKeyword;
    const Foreign& w = f->second;
    // Only a file without a setup places its drawing by its own names' matrices; in a file
    // with one, the vocabulary places it.
    if (w.placement && m_bNoSetup)
        return kForeignPlacement;
    if (w.image)
        return kForeignImage;
    if (w.paints)
        return kForeignDrawing;
    if (w.builds)
        return kForeignPath;
    return kNoKeyword;
}

void CEPSInterpreter::NoteInlineData(std::string_view line) {
    if (line.find("currentfile") == std::string_view::npos ||
        line.find("filter") == std::string_view::npos)
        return;
    // Run as a program: a drawing stored compressed.
    if (line.find("exec") != std::string_view::npos)
        m_bEncodedData = true;
    // Only text data has an end mark to skip to.
    if (line.find("ASCII85Decode") != std::string_view::npos)
        m_dataEnd = "~>";
    else if (line.find("ASCIIHexDecode") != std::string_view::npos)
        m_dataEnd = ">";
    else
        return;
    m_nData = kDataAhead;
}

bool CEPSInterpreter::DataStartsAfter(std::string_view line) const {
    // The data follows the line whose last word reads it: the program run from it, or an image
    // (also through a name of the file's own).
    const std::vector<std::string> tokens = TokenizeLine(line);
    if (tokens.empty())
        return false;
    const std::string& w = tokens.back();
    if (w == "exec" || OperatorEffect(w).image)
        return true;
    const auto f = m_Foreign.find(w);
    return f != m_Foreign.end() && f->second.image;
}
