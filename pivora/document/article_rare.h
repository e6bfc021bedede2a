// The part of an article that few articles have, seen by the article's own sources only.
#pragma once

#include "pivora/article.h"
#include "pivora/document/article_fold.h"

#include <memory>

struct CArticle::Rare {
    // Meaningful only while the article's name is not the default one.
    CString name;
    // Owned; the article deletes them.
    CTxEffectArray txEffects;
    // The article's own writable list of named values.
    CStringArray effects;
    CString info;
    // Set once the diagnostics string has been handed out: it must stay where it is.
    bool infoMade = false;
    CLpoint orientStart;
    CLpoint orientEnd;
    CTime time;
    LONG dataStamp = 0;
    int refCount = 0;
    std::unique_ptr<ChildFold> fold;

    bool HoldsNothing(bool defaultName) const {
        return defaultName && txEffects.IsEmpty() && effects.IsEmpty() && !infoMade &&
               orientStart == CLpoint() && orientEnd == CLpoint() && time.GetTime() == 0 &&
               dataStamp == 0 && refCount == 0 && !fold;
    }
};
