// An EPS body run through the interpreter into a fresh page, with what it made.
#pragma once

#include "maltrec/import/eps_interpreter.h"

#include "design/design_page.h"
#include "vector/vector_article.h"
#include "vector/vector_item.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

inline const char* kHeader = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n%%EndComments\n"
                             "%%EndSetup\n";

inline std::unique_ptr<CDesignPage> NewPage() {
    return std::unique_ptr<CDesignPage>(static_cast<CDesignPage*>(CDesignPage::CreateObject()));
}

struct Imported {
    std::unique_ptr<CDesignPage> page = NewPage();
    int result = 0;
    CString reason;
    CString leftOut;
    std::vector<CVectorArticle*> articles;
    std::vector<std::vector<CLpoint>> paths;
};

inline std::unique_ptr<Imported> Import(const std::string& text,
                                        void (*setup)(CEPSInterpreter&) = nullptr) {
    auto r = std::make_unique<Imported>();
    CEPSInterpreter eps(nullptr, r->page.get(), L"test.eps");
    if (setup)
        setup(eps);
    EXPECT_EQ(1, eps.ReadBytes(std::vector<BYTE>(text.begin(), text.end())));
    r->result = eps.Run();
    r->reason = eps.StopReason();
    r->leftOut = eps.LeftOut();
    CArticleList list;
    r->page->RootArticle()->GetArticleList(&list, nullptr, nullptr);
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* a = DynamicDowncast<CVectorArticle>(list.GetNext(pos));
        if (!a || !a->GetItem())
            continue;
        r->articles.push_back(a);
        std::vector<CLpoint> pts;
        auto* v = DynamicDowncast<CVectorItem>(a->GetItem());
        for (int i = 0; i < v->VectCount(); ++i)
            pts.push_back(v->Vect(i).pt);
        r->paths.push_back(pts);
    }
    return r;
}

inline std::unique_ptr<Imported> Body(const std::string& body) {
    return Import(std::string(kHeader) + body + "\n%%EOF\n");
}
