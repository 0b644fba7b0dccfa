// Shared pieces of the layout tests: a session with a document built from a description, and short ways to
// read its composition.
#pragma once

#include "app/DocumentDescription.h"
#include "layout/IParcel.h"
#include "layout/ITextFrame.h"
#include "layout/IWaxStrand.h"
#include "layout/ILayoutUtils.h"
#include "support/HostSession.h"
#include "support/TextFixtures.h"
#include "text/ITextCommands.h"
#include "text/ITextModel.h"
#include "app/Utils.h"
#include "db/IDataBase.h"

#include <gtest/gtest.h>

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
        return os << "{" << l.start << "+" << l.span << " y=" << l.y << " " << l.parcel << (l.keepsViolated ? " kv" : "") << "}";
    }
};

class LayoutTest : public ::testing::Test {
public:
    // Builds the document; fails the test with the reader's message on bad input.
    void Load(const std::string& json) {
        std::string message;
        ASSERT_EQ(DocumentDescription::Read(json, &fBuilt, &message), kSuccess) << message;
        fDB = fBuilt.document.GetDataBase();
    }
    InterfacePtr<ITextModel> Model(const std::string& story = "s") const {
        return InterfacePtr<ITextModel>(fDB, fBuilt.Story(story), UseDefaultIID());
    }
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
            out.push_back({l->TextOrigin(), l->GetTextSpan(), l->GetYPosition(), l->GetParcelKey(), l->GetKeepsViolated() != 0});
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
    // The first text index of the paragraph number `n` (0-based) of the story's primary text.
    TextIndex ParagraphStart(int32 n, const std::string& story = "s") const {
        InterfacePtr<ITextModel> model = Model(story);
        TextIndex at = 0;
        for (int32 i = 0; i < n; ++i) {
            TextIndex s;
            int32 len;
            if (!model->GetParagraph(at, &s, &len)) return -1;
            at = s + len;
        }
        return at;
    }

    // The paragraph holding `at`: [start, end).
    std::pair<TextIndex, TextIndex> Paragraph(TextIndex at, const std::string& story = "s") const {
        TextIndex s = -1;
        int32 len = 0;
        Model(story)->GetParagraph(at, &s, &len);
        return {s, s + len};
    }
    // Lines whose text starts in [start, end).
    int32 LineCount(TextIndex start, TextIndex end, const std::string& story = "s") const {
        int32 n = 0;
        for (const auto& l : Lines(story)) n += l.start >= start && l.start < end;
        return n;
    }
    // Applies attributes to [start, end) with the host's undoable command.
    ErrorCode Apply(TextIndex start, TextIndex end, const std::vector<TextFixtures::AttrSpec>& attrs, ClassID strand,
                    const std::string& story = "s") const {
        Utils<ITextAttrUtils> utils;
        InterfacePtr<ICommand> cmd(utils->BuildApplyTextAttrCmd(Model(story), RangeData(start, end), TextFixtures::MakeList(attrs), strand));
        return cmd ? CmdUtils::ProcessCommand(cmd) : kFailure;
    }
    // The parcel (key) holding the first character of a text.
    ParcelKey ParcelOfIndex(TextIndex at, const std::string& story = "s") const {
        InterfacePtr<ITextParcelList> list = Parcels(story, at);
        return list ? list->GetParcelContaining(at) : ParcelKey();
    }
    int32 ParcelIndexOf(TextIndex at, const std::string& story = "s") const {
        InterfacePtr<ITextParcelList> list = Parcels(story, at);
        InterfacePtr<IParcelList> parcels(list, UseDefaultIID());
        return parcels ? parcels->GetParcelIndex(list->GetParcelContaining(at)) : -1;
    }

    HostSession fSession;
    DocumentDescription::Built fBuilt;
    IDataBase* fDB = nullptr;
};
