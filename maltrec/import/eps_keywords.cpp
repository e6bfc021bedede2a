// The vocabulary: the keywords of each table with their actions, and the operands each takes.
#include "maltrec/import/eps_interpreter.h"

// The main vocabulary: many spellings lead to one action ("l", "lineto", "LI" are all kLineTo).
// One spelling can lead to a different action in another table: "s", "f" and "cp" here are
// kStrokeCloseEnd, kFillCloseEnd and kClosePath, but in PdfKeywordTable they are kMarkStroked,
// kMarkFilled and kCurrentPoint. So which table a lookup uses decides what those words do.
const std::vector<CEPSInterpreter::Keyword>& CEPSInterpreter::KeywordTable() {
    // A function-local static is built once, on the first call, and C++ makes that first build
    // thread-safe. The reference returned stays valid until the program ends.
    static const std::vector<Keyword> table = {
        {"*", kEndPath},
        {"n", kEndPath},
        {"N", kEndPath},
        {"&", kEndPath},
        {"newpath", kEndPath},
        {"np", kEndPath},
        {"m", kMoveTo},
        {"moveto", kMoveTo},
        {"mo", kMoveTo},
        {"l", kLineTo},
        {"L", kLineTo},
        {"lineto", kLineTo},
        {"li", kLineTo},
        {"ln", kLineTo},
        {"LI", kLineTo},
        {"LN", kLineTo},
        {"c", kCurveTo},
        {"C", kCurveTo},
        {"curveto", kCurveTo},
        {"CV", kCurveTo},
        {"cv", kCurveTo},
        {"v", kCurveToV},
        {"V", kCurveToV},
        {"y", kCurveToY},
        {"Y", kCurveToY},
        {"closepath", kClosePath},
        {"cp", kClosePath},
        {"@c", kClosePath},
        {"stroke", kMarkStroked},
        {"@", kMarkStroked},
        {"fill", kMarkFilled},
        {"eofill", kMarkFilled},
        {"S", kStrokeEnd},
        {"s", kStrokeCloseEnd},
        {"F", kFillEnd},
        {"ef", kFillEnd},
        {"f", kFillCloseEnd},
        {"B", kFillStrokeEnd},
        {"b", kFillStrokeCloseEnd},
        {"u", kBeginGroup},
        {"U", kEndGroup},
        {"*u", kBeginGroup2},
        {"*U", kEndGroup2},
        {"XA", kStrokeRGB},
        {"K", kStrokeCMYK},
        {"G", kStrokeGrey},
        {"X", kStrokeCustom},
        {"Xa", kFillRGB},
        {"k", kFillCMYK},
        {"g", kFillGrey},
        {"x", kFillCustom},
        {"setrgbcolor", kBothRGB},
        {"setcmykcolor", kBothCMYK},
        {"cmyk", kBothCMYK},
        {"nzopmsc", kBothCMYK},
        {"create_cmyk_color", kCreateCMYK},
        {"create_rgb_color", kCreateRGB},
        {"scale", kScale},
        {"translate", kTranslate},
        {"concat", kConcat},
        {"ct", kConcat},
        {"cm", kConcat},
        {"gsave", kSave},
        {"q", kSave},
        {"grestore", kRestore},
        {"Q", kRestore},
        {"clip", kClip},
        {"clp", kClip},
        {"eclp", kClip},
        {"eoclip", kClip},
        {"W", kClip},
        {"W*", kClip},
        {"re", kRectangle},
        // The PDF operators that mean the same in any file: converters of PDF write them.
        {"f*", kFillCloseEnd},
        {"h", kClosePath},
        {"set_outline", kSetOutline},
        {"set_solid_fill", kSetSolidFill},
        {"currentpoint", kCurrentPoint},
    };
    return table;
}

// The small set of PDF content operators. It does not list "f" as kFillCloseEnd or "s" as
// kStrokeCloseEnd; it gives them the mark actions, and both "f" and "f*" give kMarkFilled.
const std::vector<CEPSInterpreter::Keyword>& CEPSInterpreter::PdfKeywordTable() {
    static const std::vector<Keyword> table = {
        {"n", kEndPath},   {"m", kMoveTo},      {"l", kLineTo},     {"c", kCurveTo},
        {"h", kClosePath}, {"s", kMarkStroked}, {"f", kMarkFilled}, {"f*", kMarkFilled},
        {"cm", kConcat},   {"q", kSave},        {"Q", kRestore},    {"cp", kCurrentPoint},
    };
    return table;
}

// Plain PostScript drawing and matrix words. State setters that change no geometry (line width,
// cap, join, flatness, overprint) lead to kDiscard. "save" and "restore" share kSave and kRestore
// with "gsave" and "grestore". "fill" and "eofill" both give kFill, so the even-odd rule is not
// told apart.
const std::vector<CEPSInterpreter::Keyword>& CEPSInterpreter::PlainKeywordTable() {
    static const std::vector<Keyword> table = {
        {"rmoveto", kRMoveTo},
        {"rlineto", kRLineTo},
        {"rcurveto", kRCurveTo},
        {"stroke", kStroke},
        {"fill", kFill},
        {"eofill", kFill},
        {"arc", kArc},
        {"arcn", kArcN},
        {"arct", kArcT},
        {"arcto", kArcTo},
        {"rectfill", kRectFill},
        {"rectstroke", kRectStroke},
        {"rotate", kRotate},
        {"matrix", kMatrix},
        {"currentmatrix", kCurrentMatrix},
        {"defaultmatrix", kDefaultMatrix},
        {"initmatrix", kInitMatrix},
        {"setmatrix", kSetMatrix},
        {"save", kSave},
        {"restore", kRestore},
        {"setgray", kBothGrey},
        {"setlinewidth", kDiscard},
        {"setlinecap", kDiscard},
        {"setlinejoin", kDiscard},
        {"setmiterlimit", kDiscard},
        {"setflat", kDiscard},
        {"setstrokeadjust", kDiscard},
        {"setoverprint", kDiscard},
    };
    return table;
}

// The stack and arithmetic words that procedure bodies use. "begin" is kDiscard, while "dict",
// "end" and "bind" are kActionCount.
const std::vector<CEPSInterpreter::Keyword>& CEPSInterpreter::ProcedureKeywordTable() {
    // kActionCount: a word that changes nothing here ("15 dict begin" takes its 15 with begin).
    static const std::vector<Keyword> table = {
        {"neg", kNeg},          {"exch", kExch},       {"pop", kPop},          {"dup", kDup},
        {"roll", kRoll},        {"index", kIndex},     {"copy", kCopy},        {"add", kAdd},
        {"sub", kSub},          {"mul", kMul},         {"div", kDiv},          {"begin", kDiscard},
        {"dict", kActionCount}, {"end", kActionCount}, {"bind", kActionCount},
    };
    return table;
}

// Gives how many numbers each action takes from the operand stack. The largest count is 6, for a
// curve or a matrix. Any action not listed, such as path ends, groups, save and restore, kDiscard
// and kActionCount, gives 0.
int CEPSInterpreter::OperandCount(Action a) {
    switch (a) {
    case kMoveTo:
    case kLineTo:
    case kRMoveTo:
    case kRLineTo:
    case kScale:
    case kTranslate:
    case kExch:
    case kAdd:
    case kSub:
    case kMul:
    case kDiv:
    case kRoll:
        // Two numbers: a point for the moves and lines, x and y factors for scale, two operands
        // for arithmetic and exch, and the count and shift for roll.
        return 2;
    case kCurveTo:
    case kRCurveTo:
    case kConcat:
    case kCurrentMatrix:
    case kDefaultMatrix:
    case kSetMatrix:
        // Six numbers: the three points of a curve (x1 y1 x2 y2 x3 y3), or the six entries of a
        // matrix.
        return 6;
    case kArc:
    case kArcN:
    case kArcT:
    case kArcTo:
        // "arc" and "arcn" take x y r angle1 angle2; "arct" and "arcto" take x1 y1 x2 y2 r.
        return 5;
    case kCurveToV:
    case kCurveToY:
    case kRectFill:
    case kRectStroke:
    case kStrokeCMYK:
    case kFillCMYK:
    case kBothCMYK:
    case kCreateCMYK:
    case kRectangle:
        // Four numbers: the v and y curves give two points, because one control point is taken
        // from an end. A rectangle is x y width height, and a CMYK color is c m y k.
        return 4;
    case kStrokeRGB:
    case kFillRGB:
    case kBothRGB:
    case kCreateRGB:
        // Three numbers: the r g b components of a color.
        return 3;
    case kStrokeGrey:
    case kFillGrey:
    case kBothGrey:
    case kRotate:
    case kNeg:
    case kPop:
    case kDup:
    case kIndex:
    case kCopy:
        return 1;
    case kStrokeCustom:
    case kFillCustom:
        return 5;
    default:
        return 0;
    }
}
