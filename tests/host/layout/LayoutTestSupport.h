// Shared pieces of the layout tests: a session with a document built from a description, and short ways to
// read its composition.
#pragma once

#include "app/IApplication.h"
#include "db/IDocument.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/ITextFrame.h"
#include "layout/IWaxStrand.h"
#include "objmodel/IDataBase.h"
#include "support/DescribedDocumentTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

// One composed line as the tests compare it.
struct LineFacts {
    TextIndex start;
    int32 span;
    double y;
    ParcelKey parcel;
    bool keepsViolated;
    friend bool operator==(const LineFacts& a, const LineFacts& b) {
        return a.start == b.start && a.span == b.span && std::abs(a.y - b.y) < 1e-6 && a.parcel == b.parcel &&
               a.keepsViolated == b.keepsViolated;
    }
    friend std::ostream& operator<<(std::ostream& os, const LineFacts& l) {
        return os << "{" << l.start << "+" << l.span << " y=" << l.y << " " << l.parcel
                  << (l.keepsViolated ? " kv" : "") << "}";
    }
};

class LayoutTest : public DescribedDocumentTest<HostSession::kNoPlugIns> {
public:
    InterfacePtr<ITextParcelList> Parcels(const std::string& story = "s", TextIndex at = 0) const {
        return InterfacePtr<ITextParcelList>(LayoutUtils::QueryTextParcelList(Model(story), at));
    }
    // Every composed line of the story's primary text (with `all`: of all its threads), in order.
    std::vector<LineFacts> Lines(const std::string& story = "s", bool all = false) const {
        std::vector<LineFacts> out;
        InterfacePtr<ITextModel> model = Model(story);
        InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(model));
        if (!wax) return out;
        auto it = wax->NewWaxIterator();
        const TextIndex end = all ? model->TotalLength() : model->GetPrimaryStoryThreadSpan();
        for (IWaxLine* l = it->GetFirstWaxLine(0); l && l->TextOrigin() < end; l = it->GetNextWaxLine()) {
            out.push_back(
                {l->TextOrigin(), l->GetTextSpan(), l->GetYPosition(), l->GetParcelKey(), l->GetKeepsViolated() != 0});
            if (out.size() > 100000) break;
        }
        return out;
    }
    // The number of lines in each parcel of the story's primary text.
    std::vector<int32> LinesPerParcel(const std::string& story = "s") const {
        std::vector<int32> counts;
        InterfacePtr<ITextParcelList> list = Parcels(story);
        std::vector<LineFacts> lines = Lines(story);
        for (ParcelKey k = list ? list->GetFirstParcelKey() : ParcelKey(); k.IsValid(); k = list->GetNextParcelKey(k)) {
            int32 n = 0;
            for (const auto& l : lines) n += l.parcel == k;
            counts.push_back(n);
        }
        return counts;
    }
    // Lines whose text starts in [start, end).
    int32 LineCount(TextIndex start, TextIndex end, const std::string& story = "s") const {
        int32 n = 0;
        for (const auto& l : Lines(story)) n += l.start >= start && l.start < end;
        return n;
    }
    // The parcel (key) holding the first character of a text.
    ParcelKey ParcelOfIndex(TextIndex at, const std::string& story = "s") const {
        InterfacePtr<ITextParcelList> list = Parcels(story, at);
        return list ? list->GetParcelContaining(at) : ParcelKey();
    }
    // Lines with their parcel keys replaced by the parcels' order of appearance (1, 2, ...): comparable across
    // a save and open, which gives parcels new keys.
    static std::vector<LineFacts> NumberedParcels(std::vector<LineFacts> lines) {
        std::vector<ParcelKey> seen;
        for (auto& l : lines) {
            auto it = std::find(seen.begin(), seen.end(), l.parcel);
            if (it == seen.end()) it = seen.insert(seen.end(), l.parcel);
            l.parcel = ParcelKey(static_cast<uint32>(it - seen.begin()) + 1);
        }
        return lines;
    }
    int32 ParcelIndexOf(TextIndex at, const std::string& story = "s") const {
        InterfacePtr<ITextParcelList> list = Parcels(story, at);
        InterfacePtr<IParcelList> parcels(list, UseDefaultIID());
        return parcels ? parcels->GetParcelIndex(list->GetParcelContaining(at)) : -1;
    }
};
