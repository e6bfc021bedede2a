// Drawing values of vector articles kept for the length of one paint of a view. A paint reads
// the same few lists of named values (an import shares one list among its paths) and the same
// few styles for thousands of articles, and nothing changes the design while it paints; the
// values are read once per list and once per style while an instance lives.
#pragma once

#include "vector/vector_article.h"

#include <cstdint>
#include <memory>
#include <string_view>

class CVectorPaintValues {
public:
    // Makes this the one in force on this thread until it ends; the one before comes back then.
    // Reads the settings a paint draws with, and the ones kept per process.
    CVectorPaintValues();
    // For another thread drawing a part of the same paint: the settings `paint` read, none read
    // here (the settings are not to be read beside the paint's thread).
    struct OnAnotherThread {
        const CVectorPaintValues& paint;
    };
    explicit CVectorPaintValues(OnAnotherThread of);
    ~CVectorPaintValues();
    CVectorPaintValues(const CVectorPaintValues&) = delete;
    CVectorPaintValues& operator=(const CVectorPaintValues&) = delete;

    // The one in force on this thread, or null outside a paint that keeps them.
    static CVectorPaintValues* Active();
    // Whether threads may help paint the page's paths: its style table and palette are made
    // (drawing makes them when first asked, and only the paint's thread may).
    static bool ReadyForThreads(CJoxPage* page);

    // As CVectorArticle::GetVectorProperties reads them.
    void GetVectorProperties(CVectorArticle* a, VECTOR_PROPERTIES_TYPE* props);
    // As the article's GetLineColour and GetFillColour answer.
    void GetColours(CVectorArticle* a, COLORREF& line, COLORREF& fill);
    // A named value of the article as FnDrawValue reads it (name: a constant that outlives the
    // paint).
    int Value(const CArticle* a, std::wstring_view name, int def);
    // The "Auto Fill Mode" parameter.
    int AutoFillMode() const { return m_autoFillMode; }

private:
    struct Tables;
    std::unique_ptr<Tables> m_tables;
    int m_autoFillMode;
    CVectorPaintValues* m_pPrevious;
};

// The article's properties through the values in force, or read as they stand without.
void FnPaintVectorProperties(CVectorArticle* a, VECTOR_PROPERTIES_TYPE* props);
void FnPaintColours(CVectorArticle* a, COLORREF& line, COLORREF& fill);
int FnPaintValue(const CArticle* a, std::wstring_view name, int def);
int FnPaintAutoFillMode();
