// Text on the raster surface: fonts for the program's font records, and text measures.
#include "platform/graphics/raster_text.h"

#include "platform/graphics/gdi_internal.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace platform::detail {

namespace {

// The faces the deliverables name, each mapped to fonts a Linux system has; the first one
// installed is used.
void MapNamedFaces() {
    static const bool done = [] {
        const QStringList sans = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                  QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans")};
        const QStringList serif = {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"),
                                   QStringLiteral("DejaVu Serif"), QStringLiteral("Noto Serif")};
        const QStringList mono = {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"),
                                  QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Mono")};
        for (const char* face : {"Arial", "Helvetica", "MS Sans Serif", "MS Shell Dlg",
                                 "MS Shell Dlg 2", "Tahoma", "Verdana", "Segoe UI"})
            QFont::insertSubstitutions(QString::fromLatin1(face), sans);
        for (const char* face : {"Times New Roman", "Times", "MS Serif"})
            QFont::insertSubstitutions(QString::fromLatin1(face), serif);
        for (const char* face : {"Courier New", "Courier", "Lucida Console", "Fixedsys"})
            QFont::insertSubstitutions(QString::fromLatin1(face), mono);
        return true;
    }();
    (void)done;
}

} // namespace

void EnsureGuiApplication() {
    if (QCoreApplication::instance())
        return;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "kelvane";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

QFont ToQFont(const LOGFONTW* lf) {
    MapNamedFaces();
    QFont f;
    if (!lf) {
        f.setPixelSize(13);
        return f;
    }
    QString face = QString::fromWCharArray(lf->lfFaceName);
    // The faces the program names are mapped to what the system has.
    if (face.contains(QLatin1String("Courier"), Qt::CaseInsensitive) ||
        face.contains(QLatin1String("Fixed"), Qt::CaseInsensitive))
        f.setStyleHint(QFont::Monospace);
    else
        f.setStyleHint(QFont::SansSerif);
    f.setFamily(face.isEmpty() ? QStringLiteral("DejaVu Sans") : face);
    int h = lf->lfHeight;
    int px = h < 0 ? -h : h > 0 ? std::max(1, h * 85 / 100) : 13;
    f.setPixelSize(std::max(1, px));
    int w = lf->lfWeight ? std::clamp(int(lf->lfWeight), 100, 900) : 400;
    f.setWeight(QFont::Weight(w));
    f.setItalic(lf->lfItalic);
    f.setUnderline(lf->lfUnderline);
    f.setStrikeOut(lf->lfStrikeOut);
    return f;
}

namespace {

// The metrics of the font measured last: building them cost far more than measuring, and a
// list of names is measured one by one in one font. Never destroyed: text may be measured
// while other statics go at exit.
struct LastMetrics {
    std::mutex lock;
    bool none = true;
    LOGFONTW key{};
    std::optional<QFontMetrics> metrics;
    // Widths measured before, by font and text: laying out a text costs tens of microseconds,
    // and a paint measures the same ruler labels every time.
    std::unordered_map<std::string, int> widths;
};

// Texts remembered at most; past that the list starts again.
constexpr size_t kMaxWidths = 4096;

LastMetrics& Last() {
    static LastMetrics* last = new LastMetrics;
    return *last;
}

// Call with the lock held.
const QFontMetrics& MetricsOf(LastMetrics& last, const LOGFONTW* font) {
    const bool none = font == nullptr;
    if (!last.metrics || last.none != none ||
        (font && std::memcmp(&last.key, font, sizeof(LOGFONTW)) != 0)) {
        last.metrics.emplace(ToQFont(font));
        last.none = none;
        last.key = font ? *font : LOGFONTW{};
    }
    return *last.metrics;
}

} // namespace

SIZE MeasureText(const LOGFONTW* font, const wchar_t* text, int count) {
    EnsureGuiApplication();
    LastMetrics& last = Last();
    std::lock_guard<std::mutex> hold(last.lock);
    const QFontMetrics& fm = MetricsOf(last, font);
    std::string key(sizeof(LOGFONTW) + 1 + sizeof(wchar_t) * size_t(count), '\0');
    key[0] = font ? 1 : 0;
    if (font)
        std::memcpy(key.data() + 1, font, sizeof(LOGFONTW));
    if (count > 0)
        std::memcpy(key.data() + 1 + sizeof(LOGFONTW), text, sizeof(wchar_t) * size_t(count));
    if (const auto it = last.widths.find(key); it != last.widths.end())
        return SIZE{it->second, fm.height()};
    const int width = fm.horizontalAdvance(QString::fromWCharArray(text, count));
    if (last.widths.size() >= kMaxWidths)
        last.widths.clear();
    last.widths.emplace(std::move(key), width);
    return SIZE{width, fm.height()};
}

TEXTMETRICW FontMetrics(const LOGFONTW* font) {
    EnsureGuiApplication();
    QFontMetrics fm(ToQFont(font));
    TEXTMETRICW tm{};
    tm.tmHeight = fm.height();
    tm.tmAscent = fm.ascent();
    tm.tmDescent = fm.descent();
    tm.tmInternalLeading = fm.height() - fm.ascent() - fm.descent();
    tm.tmExternalLeading = fm.leading();
    tm.tmAveCharWidth = fm.averageCharWidth();
    tm.tmMaxCharWidth = fm.maxWidth();
    return tm;
}

} // namespace platform::detail
