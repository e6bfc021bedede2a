// The file's own definitions ("/name {...} def", "/name /operator load def"): a name the file
// defines is the file's. Its procedure is run where every word of it is known (its tokens take
// the name's place as the body is cut), and is otherwise left out, said so where it draws. The
// inline data that follows "currentfile" is skipped.
#include "maltrec/import/eps_interpreter.h"

#include <cstring>
#include <unordered_map>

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

// Bounds that keep a hostile prolog from costing much: the tokens a procedure run may stand for,
// and how deep procedures may call one another.
constexpr size_t kMaxMacroTokens = 4096;
constexpr int kMaxNesting = 64;

// The words only procedures are run with.
const std::unordered_map<std::string_view, int8_t>& ProcedureWords() {
    static const std::unordered_map<std::string_view, int8_t> words = [] {
        std::unordered_map<std::string_view, int8_t> m;
        for (const CEPSInterpreter::Keyword& k : CEPSInterpreter::ProcedureKeywordTable())
            m.emplace(k.text, k.action);
        return m;
    }();
    return words;
}

} // namespace

uint8_t CEPSInterpreter::OperatorEffect(std::string_view w) {
    if (w == "rotate" || w == "setmatrix" || w == "concat" || w == "scale" || w == "translate")
        return kEffPlaces;
    if (w == "stroke" || w == "fill" || w == "eofill" || w == "rectfill" || w == "rectstroke" ||
        w == "ufill" || w == "ueofill" || w == "ustroke")
        return kEffPaints;
    if (w == "moveto" || w == "lineto" || w == "curveto" || w == "rmoveto" || w == "rlineto" ||
        w == "rcurveto" || w == "arc" || w == "arcn" || w == "arct" || w == "arcto")
        return kEffBuilds;
    if (w == "image" || w == "imagemask" || w == "colorimage")
        return kEffImage;
    return 0;
}

uint8_t CEPSInterpreter::ActionEffect(int a) {
    switch (a) {
    case kScale:
    case kTranslate:
    case kConcat:
    case kRotate:
    case kSetMatrix:
    case kInitMatrix:
        return kEffPlaces;
    case kMoveTo:
    case kLineTo:
    case kCurveTo:
    case kCurveToV:
    case kCurveToY:
    case kRectangle:
    case kRMoveTo:
    case kRLineTo:
    case kRCurveTo:
    case kArc:
    case kArcN:
    case kArcT:
    case kArcTo:
        return kEffBuilds;
    case kStroke:
    case kFill:
    case kRectFill:
    case kRectStroke:
        return kEffPaints;
    default:
        return a >= kMarkStroked && a <= kFillStrokeCloseEnd ? kEffPaints : 0;
    }
}

uint8_t CEPSInterpreter::CodeEffect(int16_t code, uint8_t macroEffects) {
    switch (code) {
    case kForeignPlacement:
        return kEffPlaces;
    case kForeignDrawing:
        return kEffPaints;
    case kForeignPath:
        return kEffBuilds;
    case kForeignImage:
        return kEffImage;
    default:
        if (code >= kMacroBase)
            return macroEffects;
        return code >= 0 ? ActionEffect(code) : 0;
    }
}

void CEPSInterpreter::SetKeyword(std::string_view text, int16_t code) {
    m_Vocabulary.Set(text, code);
}

void CEPSInterpreter::ScanDefinitions(std::string_view line) {
    DefinitionScan& d = m_Def;
    // Most body lines define nothing: they are passed over at a glance.
    if (d.depth == 0 && d.stringDepth == 0 && d.candidate.empty() &&
        !std::memchr(line.data(), '/', line.size()) &&
        !std::memchr(line.data(), '{', line.size()) && !std::memchr(line.data(), '(', line.size()))
        return;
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
            d.candidate = d.loaded = d.value = {};
            d.plain = false;
            continue;
        }
        if (c == '{') {
            if (d.depth == 0) {
                d.name = d.candidate;
                d.words.clear();
                d.plain = true;
            } else {
                d.plain = false;
            }
            ++d.depth;
            d.candidate = d.loaded = d.value = {};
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
        const bool literal = word.size() > 1 && word[0] == '/';
        if (d.depth == 0) {
            if (!d.candidate.empty()) {
                float number = 0.0f;
                bool outOfRange = false;
                const bool first = d.loaded.empty() && d.value.empty();
                if (first && literal) {
                    d.loaded = word.substr(1);
                    continue;
                }
                if (first && ParseNumber(word, number, outOfRange) && !outOfRange) {
                    d.value = word;
                    continue;
                }
                const auto p = m_Procs.find(word);
                if (!d.value.empty() && word == "def") {
                    // "/RES 72 def": a number kept under a name.
                    DefineProcedure(d.candidate, {d.value}, true);
                } else if (!d.loaded.empty() &&
                           (word == "load" || (p != m_Procs.end() && !p->second.words.empty() &&
                                               p->second.words[0] == "load"))) {
                    // "/MT /moveto load def", also through a procedure of the file's that loads.
                    DefineProcedure(d.candidate, {d.loaded}, true);
                } else {
                    ForgetNumber(d.candidate);
                }
            }
            d.candidate = literal ? word.substr(1) : std::string_view();
            d.loaded = d.value = {};
            continue;
        }
        if (d.name.empty())
            continue;
        // A name given a value inside a procedure changes as the file runs.
        if (literal)
            m_Dynamic.insert(word.substr(1));
        d.words.push_back(word);
    }
}

void CEPSInterpreter::FinishDefinition() {
    DefinitionScan& d = m_Def;
    const std::string_view name = d.name;
    d.name = {};
    if (!name.empty())
        DefineProcedure(name, std::move(d.words), d.plain);
    d.words.clear();
}

void CEPSInterpreter::DefineProcedure(std::string_view name, std::vector<std::string_view> words,
                                      bool plain) {
    ForgetResolved();
    Procedure& p = m_Procs[name];
    p.words = std::move(words);
    p.plain = plain;
    p.prolog = m_bLearnOnly;
    // Looked up as the file's from now on: found out at its first use.
    SetKeyword(name, kNoKeyword);
}

void CEPSInterpreter::ForgetNumber(std::string_view name) {
    const auto p = m_Procs.find(name);
    float number = 0.0f;
    bool outOfRange = false;
    if (p == m_Procs.end() || p->second.words.size() != 1 ||
        !ParseNumber(p->second.words[0], number, outOfRange))
        return;
    const std::string_view key = p->first;
    ForgetResolved();
    m_Procs.erase(p);
    SetKeyword(key, kNoKeyword);
}

void CEPSInterpreter::ForgetResolved() {
    for (std::string_view name : m_Resolved)
        SetKeyword(name, kNoKeyword);
    m_Resolved.clear();
    m_Macros.clear();
}

int16_t CEPSInterpreter::Resolve(std::string_view name, int nesting) {
    const auto it = m_Procs.find(name);
    if (it == m_Procs.end())
        return kNoKeyword;
    // Kept by the file's own bytes, which outlive the cutting (a token may be a copy).
    const std::string_view key = it->first;
    // A procedure that calls itself, or calls too deep, is not followed; nor is any once a
    // hostile prolog has cost too much.
    const Procedure& p = it->second;
    if (nesting > kMaxNesting || m_Resolving.count(key) ||
        (m_nResolveWords += p.words.size()) > kMaxResolveWords)
        return kNoiseCode;
    m_Resolving.insert(key);
    Macro run;
    uint8_t effects = 0;
    bool runnable = p.plain && !m_Dynamic.count(name);
    const std::vector<std::string_view>& words = p.words;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word[0] == '/') {
            // A value stored in a variable ("/x exch def") leaves the stack; any other use of
            // a name as a value is not read.
            if (i + 2 < words.size() && words[i + 1] == "exch" && words[i + 2] == "def") {
                run.kinds.push_back(kPop);
                i += 2;
            } else {
                runnable = false;
            }
            continue;
        }
        float value = 0.0f;
        bool outOfRange = false;
        if (ParseNumber(word, value, outOfRange)) {
            if (outOfRange)
                runnable = false;
            run.kinds.push_back(kNumber);
            run.numbers.push_back(value);
            continue;
        }
        int16_t code = m_Vocabulary.Find(word);
        if (code == kNoKeyword)
            code = Resolve(word, nesting + 1);
        if (code == kNoKeyword) {
            const auto w = ProcedureWords().find(word);
            if (w == ProcedureWords().end()) {
                // A variable, or an operator not read: the procedure cannot be run.
                effects |= OperatorEffect(word);
                runnable = false;
                continue;
            }
            if (w->second != kActionCount)
                run.kinds.push_back(w->second);
            continue;
        }
        const Macro* inner = code >= kMacroBase ? &m_Macros[size_t(code - kMacroBase)] : nullptr;
        effects |= CodeEffect(code, inner ? inner->effects : 0);
        if (!runnable || code == kNoiseCode)
            continue;
        if (inner) {
            run.kinds.insert(run.kinds.end(), inner->kinds.begin(), inner->kinds.end());
            run.numbers.insert(run.numbers.end(), inner->numbers.begin(), inner->numbers.end());
        } else if (code >= 0) {
            run.kinds.push_back(int8_t(code));
        } else {
            runnable = false;
        }
        if (run.kinds.size() > kMaxMacroTokens)
            runnable = false;
    }
    m_Resolving.erase(key);

    const bool draws = effects & (kEffPaints | kEffBuilds | kEffImage);
    int16_t code = kNoiseCode;
    const int16_t builtin = m_Builtin.Find(key);
    if (runnable) {
        if (run.kinds.size() == 1 && run.kinds[0] >= 0) {
            code = run.kinds[0];
        } else if (!run.kinds.empty()) {
            for (int8_t k : run.kinds)
                run.makers += IsMaker(k) ? 1 : 0;
            run.effects = effects;
            code = int16_t(kMacroBase + m_Macros.size());
            m_Macros.push_back(std::move(run));
        }
    } else if (p.prolog && builtin != kNoKeyword &&
               ((ActionEffect(builtin) == 0 && !draws && !(effects & kEffPlaces)) ||
                (ActionEffect(builtin) & effects))) {
        // An Illustrator-style prolog defines the abbreviations the built-ins stand for: one
        // that does the same kind of thing keeps the built-in meaning.
        code = builtin;
    } else if (effects & kEffPaints) {
        code = kForeignDrawing;
    } else if (effects & kEffBuilds) {
        code = kForeignPath;
    } else if (effects & kEffImage) {
        code = kForeignImage;
    } else if (effects & kEffPlaces) {
        code = kForeignPlacement;
    }
    SetKeyword(key, code);
    m_Resolved.push_back(key);
    return code;
}

// The tokens a word stands for, as the body is cut.
namespace {

// What the sections read for their placement alone keep: the matrix, the states that save it,
// and what procedures run compute it with.
bool Places(int8_t kind) {
    using A = CEPSInterpreter;
    switch (kind) {
    case A::kScale:
    case A::kTranslate:
    case A::kConcat:
    case A::kRotate:
    case A::kMatrix:
    case A::kCurrentMatrix:
    case A::kDefaultMatrix:
    case A::kInitMatrix:
    case A::kSetMatrix:
    case A::kSave:
    case A::kRestore:
    case A::kDiscard:
    case A::kClearOperands:
        return true;
    default:
        return kind >= A::kNeg;
    }
}

} // namespace

void CEPSInterpreter::EmitKind(int8_t kind) {
    // A placement that cannot be run is said, not dropped: the drawing would come in elsewhere.
    if (m_bPlacementOnly && !Places(kind) && kind != kForeignPlacement) {
        // Nor are the operands of what is dropped.
        for (int n = kind >= 0 ? OperandCount(Action(kind)) : 0;
             n > 0 && !m_Tokens.empty() && m_Tokens.back() == kNumber; --n) {
            m_Tokens.pop_back();
            m_Numbers.pop_back();
        }
        return;
    }
    m_Tokens.push_back(kind);
    if (IsMaker(kind))
        ++m_nMakers;
}

void CEPSInterpreter::EmitCode(int16_t code) {
    if (code == kNoiseCode) {
        // Said once in a row: a run of them tells no more.
        if (m_Tokens.empty() || m_Tokens.back() != kForeignOther)
            EmitKind(kForeignOther);
        return;
    }
    if (code < kMacroBase) {
        EmitKind(int8_t(code));
        return;
    }
    const Macro& m = m_Macros[size_t(code - kMacroBase)];
    if (m_Tokens.size() > kMaxRunTokens) {
        if (!m_bStopped)
            m_strStopReason = L"The file holds too many points to import.";
        m_bStopped = true;
        return;
    }
    if (!m_bPlacementOnly) {
        m_Tokens.insert(m_Tokens.end(), m.kinds.begin(), m.kinds.end());
        m_Numbers.insert(m_Numbers.end(), m.numbers.begin(), m.numbers.end());
        m_nMakers += m.makers;
        return;
    }
    const float* number = m.numbers.data();
    for (int8_t kind : m.kinds) {
        if (kind == kNumber) {
            m_Tokens.push_back(kNumber);
            m_Numbers.push_back(*number++);
        } else {
            EmitKind(kind);
        }
    }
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

bool CEPSInterpreter::DataStartsAfter(std::string_view line) {
    // The data follows the line whose last word reads it: the program run from it, or an image
    // (also through a name of the file's own).
    const std::vector<std::string> tokens = TokenizeLine(line);
    if (tokens.empty())
        return false;
    const std::string& w = tokens.back();
    if (w == "exec" || OperatorEffect(w) == kEffImage)
        return true;
    int16_t code = m_Vocabulary.Find(w);
    if (code == kNoKeyword)
        code = Resolve(w, 0);
    return code == kForeignImage;
}
