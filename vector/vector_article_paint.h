// Drawing values of vector articles kept for the length of one paint of a view. A paint reads
// the same few lists of named values (an import shares one list among its paths) and the same
// few styles for thousands of articles, and nothing changes the design while it paints; the
// values are read once per list and once per style while an instance lives.
#pragma once

#include "vector/vector_article.h"

#include <cstdint>
#include <memory>

class CVectorPaintValues {
public:
    // Makes this the one in force until it ends; the one before comes back then.
    CVectorPaintValues();
    ~CVectorPaintValues();
    CVectorPaintValues(const CVectorPaintValues&) = delete;
    CVectorPaintValues& operator=(const CVectorPaintValues&) = delete;

    // The one in force, or null outside a paint that keeps them.
    static CVectorPaintValues* Active();

    // As CVectorArticle::GetVectorProperties reads them.
    void GetVectorProperties(CVectorArticle* a, VECTOR_PROPERTIES_TYPE* props);
    // As the article's GetLineColour and GetFillColour answer.
    void GetColours(CVectorArticle* a, COLORREF& line, COLORREF& fill);

private:
    struct Tables;
    std::unique_ptr<Tables> m_tables;
    CVectorPaintValues* m_pPrevious;
};

// The article's properties through the values in force, or read as they stand without.
void FnPaintVectorProperties(CVectorArticle* a, VECTOR_PROPERTIES_TYPE* props);
void FnPaintColours(CVectorArticle* a, COLORREF& line, COLORREF& fill);
