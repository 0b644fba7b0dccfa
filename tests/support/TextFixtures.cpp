/*
 * Builds text models for tests from paragraph specs and turns models back into strings for
 * comparisons. MakeAttr makes one attribute of the kind its class info names, and MakeList gathers
 * several into a list. EnsureParaStyle and Fill apply those lists. Fill inserts the text of all
 * paragraphs in one call, then applies each paragraph's style, paragraph overrides and character
 * spans; BuildStoryModel, BuildStory and AddThread all go through it. Text and DescribeRuns read a
 * model back.
 */
#include "support/TextFixtures.h"

#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "text/AttrStream.h"
#include "text/IStrand.h"
#include "text/IStyles.h"
#include "text/ITextAttr.h"
#include "text/ITextCommands.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace TextFixtures {

// The double is converted by kind: booleans are true when non-zero, integer and grid kinds are
// rounded with lround (2.5 gives 3), and a UID is truncated by the cast. A class without host
// info, or of another kind, gives nullptr.
IPMUnknown* MakeAttr(ClassID cls, double value) {
    const TextAttrClassInfo* info = TextAttr::GetHostClassInfo(cls);
    if (!info) return nullptr;
    switch (info->kind) {
    case TextAttrClassInfo::kReal: return TextAttr::CreateReal(cls, value);
    case TextAttrClassInfo::kBoolean: return TextAttr::CreateBoolean(cls, value != 0 ? kTrue : kFalse);
    case TextAttrClassInfo::kInt16: return TextAttr::CreateInt16(cls, static_cast<int16>(std::lround(value)));
    case TextAttrClassInfo::kRowInt32: return TextAttr::CreateRowInt32(cls, static_cast<int32>(std::lround(value)));
    case TextAttrClassInfo::kGrid: return TextAttr::CreateGrid(cls, static_cast<int32>(std::lround(value)));
    case TextAttrClassInfo::kUID: return TextAttr::CreateUID(cls, UID(static_cast<uint32>(value)));
    default: return nullptr;
    }
}

// The list is shared, so a caller can write *MakeList(attrs) inside one expression: the temporary
// lives until the end of that full statement.
boost::shared_ptr<AttributeBossList> MakeList(const std::vector<AttrSpec>& attrs) {
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList());
    for (const AttrSpec& a : attrs) {
        InterfacePtr<IPMUnknown> attr(MakeAttr(a.cls, a.value));
        list->ApplyAttribute(attr);
    }
    return list;
}

UID EnsureParaStyle(IDataBase* db, const std::string& name, const std::vector<AttrSpec>& attrs, UID basedOn) {
    InterfacePtr<IStyleGroupManager> mgr(StyleUtils::QueryStyleManager(db, IStyleInfo::kParagraphStyle));
    if (!mgr) return kInvalidUID;
    // An existing style of that name is returned as it is; attrs and basedOn are then ignored.
    if (UID found = mgr->FindByName(PMString(name)); found.IsValid()) return found;
    UID style;
    if (StyleCmdUtils::CreateStyle(db, IStyleInfo::kParagraphStyle, PMString(name), basedOn, *MakeList(attrs),
                                   &style) != kSuccess)
        return kInvalidUID;
    return style;
}

namespace {

// Fills an empty thread starting at `at` (holding only its paragraph mark) with the paragraphs; the first
// failure stops it.
ErrorCode Fill(ITextModel* model, TextIndex at, const std::vector<ParaSpec>& paras, IDataBase* db) {
    std::u32string all;
    std::vector<std::pair<TextIndex, int32>> spans;
    for (const ParaSpec& spec : paras) {
        std::u32string text = TextModelUtils::FromUTF8(spec.text);
        // Each span starts where its text starts in `all` and counts one mark. For "ab" and "c"
        // inserted at 0, the spans are (0,3) and (3,2).
        spans.emplace_back(at + static_cast<int32>(all.size()), static_cast<int32>(text.size()) + 1);
        all += text;
        all.push_back(TextChar::kParagraphMark);
    }
    // With no paragraphs nothing is inserted, and pop_back is never reached on an empty string.
    if (all.empty()) return kSuccess;
    // This inserts "ab¶c". The last span's length of 2 covers "c" and the mark the thread already
    // held.
    all.pop_back();  // the thread's own mark ends the last paragraph
    if (ErrorCode e = model->Insert(at, all); e != kSuccess) return e;
    for (size_t i = 0; i < paras.size(); ++i) {
        const ParaSpec& spec = paras[i];
        const auto [p, len] = spans[i];
        // A style name is looked up or created only when a database is given.
        UID style = spec.style.empty() || !db ? kInvalidUID : EnsureParaStyle(db, spec.style);
        if (ErrorCode e = model->ApplyParagraphStyle(p, len, style, kFalse); e != kSuccess) return e;
        if (!spec.paraAttrs.empty())
            if (ErrorCode e = model->ApplyAttributes(p, len, *MakeList(spec.paraAttrs), kParaAttrStrandBoss);
                e != kSuccess)
                return e;
        // Span starts are relative to the paragraph start p.
        for (const CharSpan& span : spec.charSpans)
            if (ErrorCode e =
                    model->ApplyAttributes(p + span.start, span.length, *MakeList(span.attrs), kCharAttrStrandBoss);
                e != kSuccess)
                return e;
    }
    return kSuccess;
}

}  // namespace

ITextModel* BuildStoryModel(IDataBase* db, const std::vector<ParaSpec>& paras) {
    InterfacePtr<ITextModel> model;
    if (db) {
        UID story = TextCmdUtils::CreateStory(db, U"");
        model = InterfacePtr<ITextModel>(db, story, UseDefaultIID());
    } else {
        model.reset(static_cast<ITextModel*>(CreateObject(kTextStoryBoss, IID_ITEXTMODEL)));
    }
    // A new story holds only its own mark, so Fill starts at 0. On failure the InterfacePtr
    // releases the model; on success forget hands its reference to the caller.
    if (!model || Fill(model, 0, paras, db) != kSuccess) return nullptr;
    return model.forget();
}

UID BuildStory(IDataBase* db, const std::vector<ParaSpec>& paras) {
    InterfacePtr<ITextModel> model(BuildStoryModel(db, paras));
    // The local reference is released on return, and the caller gets only the UID.
    return ::GetUID(model);
}

TextIndex AddThread(ITextModel* model, UID dict, int32 key, const std::vector<ParaSpec>& paras) {
    // Fill gets the model's own database, so that style names resolve there.
    if (!model || paras.empty()) return -1;
    const TextIndex start = model->NewStoryThread(dict, key, U"", kInvalidUID);
    if (start < 0) return -1;
    return Fill(model, start, paras, ::GetDataBase(model)) == kSuccess ? start : -1;
}

std::string Text(const ITextModel* model) {
    return model ? TextModelUtils::GetUTF8(model, 0, model->TotalLength()) : std::string();
}

namespace {

std::string Describe(const AttributeBossList* list) {
    std::ostringstream os;
    for (int32 i = 0; list && i < list->CountBosses(); ++i) {
        const IPMUnknown* a = list->GetBossN(i);
        // Each attribute is written as its class in lowercase hex, then "=", then the value as a
        // real when it has one, otherwise its bytes as two-digit hex. A class 0x1a of value 14
        // gives "1a=14".
        os << (i ? "," : "") << std::hex << ::GetClass(a).Get() << std::dec << "=";
        PMReal v;
        if (TextAttr::GetAsReal(a, &v)) {
            os << v.Get();
        } else {
            for (uint8 b : host::text::AttrStream::Bytes(a)) {
                char hex[3];
                std::snprintf(hex, sizeof hex, "%02x", b);
                os << hex;
            }
        }
    }
    return os.str();
}

}  // namespace

std::string DescribeRuns(const ITextModel* model, ClassID strand) {
    if (!model) return {};
    InterfacePtr<IStrand> runs(static_cast<IStrand*>(model->QueryStrand(strand, IID_ISTRAND)));
    InterfacePtr<IAttributeStrand> attrs(
        static_cast<IAttributeStrand*>(model->QueryStrand(strand, IID_IATTRIBUTESTRAND)));
    if (!runs || !attrs) return {};
    std::ostringstream os;
    // Runs are read in order from 0. A run length of zero or less ends the walk, so p always
    // advances. Two runs give, for example, "5:s12;1a=14|3:s12;".
    for (TextIndex p = 0; p < model->TotalLength();) {
        const int32 len = runs->GetRunLength(p);
        if (len <= 0) break;
        if (p) os << "|";
        os << len << ":";
        if (strand == kParaAttrStrandBoss) os << "s" << attrs->GetStyleUID(p).Get() << ";";
        os << Describe(attrs->GetLocalOverrides(p).get());
        p += len;
    }
    return os.str();
}

}  // namespace TextFixtures
