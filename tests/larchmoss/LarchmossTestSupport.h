// The helper library's tests: a host session (no plug-ins) with a document built from a description, and
// short ways to reach its stories, paragraphs and composed lines.
#pragma once

#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/IWaxStrand.h"
#include "support/DescribedDocumentTest.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane::test {

// A 61 pt column of a monospaced 10 pt font (6 pt per character) with a 12 pt leading: line breaks can be
// counted by hand. `stories` is the description's "stories" object, `styles` more paragraph styles
// ("Name": {...}, ...), `extra` more top-level entries (each followed by a comma).
inline std::string MonoDocument(const std::string& stories, const std::string& styles = "",
                                const std::string& extra = "", double pageHeight = 200) {
    return R"({"page": {"width": 101, "height": )" + std::to_string(pageHeight) + R"(, "margins": 20},
               "paragraphStyles": {"Mono": {"font": "Liberation Mono", "size": 10, "leading": 12})" +
           (styles.empty() ? "" : ", " + styles) + R"(},
               "defaultStyle": "Mono", "frames": [{"story": "s"}], )" +
           extra + R"("stories": )" + stories + "}";
}

class DocumentTest : public DescribedDocumentTest<HostSession::kNoPlugIns> {
protected:
    // The baseline of the composed line holding `at`.
    double LineY(TextIndex at, const std::string& story = "s") const {
        InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(Model(story)));
        InterfacePtr<IWaxLine> line(wax ? wax->QueryWaxLine(at) : nullptr);
        return line ? line->GetYPosition().Get() : -1e9;
    }
    // The parcel holding `at`, with a reference.
    InterfacePtr<IParcel> ParcelAt(TextIndex at, const std::string& story = "s") const {
        return InterfacePtr<IParcel>(LayoutUtils::QueryParcelContaining(Model(story), at));
    }
};

}  // namespace corvane::test
