// Reading the stories of a description: paragraphs with styles, attributes and runs into the text, then
// the footnotes and inline objects their runs hold.
#include "desc/DescriptionReader.h"

#include "base/InputLimits.h"
#include "base/Utf8.h"
#include "desc/AttributeValues.h"
#include "layout/LayoutModel.h"
#include "objmodel/IDataBase.h"
#include "text/IStoryList.h"
#include "text/IStoryThreads.h"
#include "text/ITextAttr.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace host::desc {

namespace {

// The most times a paragraph may be repeated.
constexpr int32 kMostRepeats = 100000;

// The characters a JSON string decodes to (0 for anything else).
size_t Characters(const Json& j) {
    if (!j.is_string()) return 0;
    const std::string& s = j.get_ref<const std::string&>();
    // Every byte but the continuation bytes (10xxxxxx) starts a character; they are counted eight at a time.
    size_t continuation = 0, i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t x;
        std::memcpy(&x, s.data() + i, 8);
        continuation += static_cast<size_t>(std::popcount(x & ~(x << 1) & 0x8080808080808080ull));
    }
    for (; i < s.size(); ++i) continuation += (s[i] & 0xC0) == 0x80 ? 1 : 0;
    return s.size() - continuation;
}

// About the characters a story built from a list of paragraphs holds (its text, the table cells and footnotes
// it adds, paragraph marks and repeats counted), at most `most`: what the story's text reserves at once
// instead of growing by doubling and moving. The list is read again, and checked, as it is built.
size_t TextSizeHint(const Json& list, size_t most);

size_t ParagraphSizeHint(const Json& p, size_t most) {
    size_t n = 1 + Characters(p);  // a paragraph mark ends each paragraph
    if (!p.is_object()) return n;
    if (auto t = p.find("text"); t != p.end()) n += Characters(*t);
    if (auto runs = p.find("runs"); runs != p.end() && runs->is_array())
        for (const Json& r : *runs) {
            if (!r.is_object())
                n += Characters(r);
            else if (auto t = r.find("text"); t != r.end())
                n += Characters(*t);
            else if (auto f = r.find("footnote"); f != r.end())
                n += 1 + TextSizeHint(*f, most);
            else
                n += 1;  // an inline object
        }
    if (auto table = p.find("table"); table != p.end() && table->is_object())
        if (auto rows = table->find("rows"); ++n, rows != table->end() && rows->is_array())  // and its anchor
            for (const Json& row : *rows)
                if (row.is_array())
                    for (const Json& cell : row) n += 1 + Characters(cell);
    return std::min(n, most);
}

size_t TextSizeHint(const Json& list, size_t most) {
    size_t total = 0;
    auto add = [&](const Json& p) {
        // A repeat out of its range counts once: reading it refuses it, naming it.
        size_t repeat = 1;
        if (auto r = p.is_object() ? p.find("repeat") : p.end(); r != p.end() && r->is_number_unsigned())
            if (const size_t n = r->get<size_t>(); n <= static_cast<size_t>(kMostRepeats)) repeat = n;
        total = std::min(most, total + std::min(most, ParagraphSizeHint(p, most) * repeat));
    };
    if (list.is_array())
        for (const Json& p : list) add(p);
    else
        add(list);
    return total;
}

}  // namespace

// Splits an attribute list into its paragraph and character parts.
void Reader::Split(const AttributeBossList& all, AttributeBossList* para, AttributeBossList* chars) {
    for (int32 i = 0; i < all.CountBosses(); ++i) {
        if (TextAttr::GetStrandOf(all.GetClassN(i)) == kParaAttrStrandBoss)
            para->ApplyAttribute(all.GetBossN(i));
        else
            chars->ApplyAttribute(all.GetBossN(i));
    }
}

void Reader::AddParagraph(const Json& p, const std::string& where, StoryBuild* b, bool allowSpecial) {
    StoryBuild::Para para{static_cast<TextIndex>(b->text.size()), 0, fDefaultStyle, {}, {}};
    if (p.is_string()) {
        AddText(b, para.start, p.get_ref<const std::string&>(), where);
    } else {
        CheckKeys(p, where, {"style", "text", "attrs", "runs", "table", "repeat"});
        if (p.contains("style")) para.style = ParaStyle(Text(p["style"], where + ".style"), where + ".style");
        if (p.contains("attrs")) {
            AttributeBossList all, chars;
            ReadAttrs(p["attrs"], where + ".attrs", &all);
            Split(all, &para.attrs, &chars);
            if (!chars.IsEmpty()) para.runs.emplace_back(para.start, -1, chars);  // the whole paragraph
        }
        if (p.contains("table")) {
            if (!allowSpecial) Fail(where, "tables are only allowed in a story's own text");
            if (p.contains("text") || p.contains("runs")) Fail(where, "a table paragraph has no text");
            b->insertions.push_back({para.start, Insertion::kTable, p["table"], where + ".table"});
        }
        if (p.contains("text")) AddText(b, para.start, Text(p["text"], where + ".text"), where);
        if (p.contains("runs")) {
            const Json& runs = p["runs"];
            if (!runs.is_array()) Fail(where + ".runs", "a list is expected");
            for (size_t i = 0; i < runs.size(); ++i)
                AddRun(runs[i], where + ".runs[" + std::to_string(i) + "]", b, &para, allowSpecial);
        }
    }
    if (std::u32string_view(b->text).substr(static_cast<size_t>(para.start)).find(TextChar::kParagraphMark) !=
        std::u32string_view::npos)
        Fail(where, "a paragraph's text holds no paragraph mark (use another paragraph)");
    b->text.push_back(TextChar::kParagraphMark);
    CheckGrowth(b, para.start, 1, where);
    para.length = static_cast<int32>(b->text.size()) - para.start;
    for (auto& run : para.runs)
        if (std::get<1>(run) < 0) std::get<1>(run) = para.length;
    b->paras.push_back(std::move(para));
}

// Appends one run of a paragraph (a string, an object with text, style and attributes, a footnote or an inline
// object) to a build.
void Reader::AddRun(const Json& r, const std::string& at, StoryBuild* b, StoryBuild::Para* para, bool allowSpecial) {
    if (r.is_string()) {
        AddText(b, para->start, r.get_ref<const std::string&>(), at);
        return;
    }
    CheckKeys(r, at, {"text", "style", "attrs", "footnote", "inline"});
    if (r.contains("footnote") || r.contains("inline")) {
        const char* key = r.contains("footnote") ? "footnote" : "inline";
        if (!allowSpecial) Fail(at, std::string(key) + " runs are only allowed in a story's own text");
        if (r.size() != 1) Fail(at, std::string("a ") + key + " run holds nothing else");
        b->insertions.push_back({static_cast<TextIndex>(b->text.size()),
                                 r.contains("footnote") ? Insertion::kFootnote : Insertion::kInline, r[key],
                                 at + "." + key});
        return;
    }
    const TextIndex start = static_cast<TextIndex>(b->text.size());
    if (r.contains("text")) AddText(b, para->start, Text(r["text"], at + ".text"), at);
    AttributeBossList chars;
    if (r.contains("style")) {
        const std::string& cs = Text(r["style"], at + ".style");
        auto it = fCharStyles.find(cs);
        if (it == fCharStyles.end()) Fail(at + ".style", "no character style named \"" + cs + "\"");
        chars = it->second;
    }
    if (r.contains("attrs")) {
        AttributeBossList all, paraPart;
        ReadAttrs(r["attrs"], at + ".attrs", &all);
        Split(all, &paraPart, &chars);
        if (!paraPart.IsEmpty()) Fail(at + ".attrs", "paragraph attributes belong to the paragraph");
    }
    const int32 len = static_cast<int32>(b->text.size()) - start;
    if (len > 0 && !chars.IsEmpty()) para->runs.emplace_back(start, len, chars);
}

void Reader::AddParagraphs(const Json& list, const std::string& where, StoryBuild* b, bool allowSpecial) {
    // The paragraphs are read where they stand (a story's list may be long: copying it would cost as much again).
    const Json single = list.is_array() ? Json() : Json::array({list});
    const Json& items = list.is_array() ? list : single;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        const Json& p = items[i];
        const int32 repeat =
            p.is_object() && p.contains("repeat") ? Integer(p["repeat"], at + ".repeat", 0, kMostRepeats) : 1;
        for (int32 n = 0; n < repeat; ++n) AddParagraph(p, at, b, allowSpecial);
    }
}

void Reader::Apply(ITextModel* model, const StoryBuild& b, TextIndex offset, const std::string& where) {
    for (const auto& para : b.paras) {
        if (para.style.IsValid() &&
            model->ApplyParagraphStyle(offset + para.start, para.length, para.style, kFalse) != kSuccess)
            Fail(where, "a paragraph style could not be applied");
        if (!para.attrs.IsEmpty() &&
            model->ApplyAttributes(offset + para.start, para.length, para.attrs, kParaAttrStrandBoss) != kSuccess)
            Fail(where, "paragraph attributes could not be applied");
        for (const auto& [start, len, attrs] : para.runs)
            if (model->ApplyAttributes(offset + start, len, attrs, kCharAttrStrandBoss) != kSuccess)
                Fail(where, "character attributes could not be applied");
    }
}

UID Reader::NewStory(std::u32string body) {
    const UID story = fDB->NewUID(kTextStoryBoss);
    InterfacePtr<ITextModel> model(fDB, story, UseDefaultIID());
    if (!model) Fail("stories", "a story could not be made");
    if (!body.empty() && body.back() == TextChar::kParagraphMark) body.pop_back();
    // The model takes the text's buffer over, and what the build reserved beyond it for the tables' and
    // footnotes' texts.
    if (!body.empty() && model->Insert(0, std::move(body)) != kSuccess)
        Fail("stories", "the text could not be inserted");
    InterfacePtr<IStoryList> stories(fDB, fDB->GetRootUID(), UseDefaultIID());
    if (stories) stories->AppendStory(story);
    return story;
}

void Reader::BuildStory(const std::string& name, const Json& paragraphs, Built* built) {
    const std::string where = "stories." + name;
    fStoryLength = 0;
    if (StoryNamed(name).IsValid()) Fail(where, "a second story of that name");
    StoryBuild b;
    // A story longer than the largest a document may hold is refused before anything of it is made: its size is
    // counted from the description, repeats, table cells and footnotes included (cells and runs written as
    // objects count less than they hold, so a story the count lets through is checked again as it is built).
    const size_t size = TextSizeHint(paragraphs, static_cast<size_t>(limits::kLargestStory) + 1);
    CheckLength(size, limits::kLargestStory, "story", where);
    b.text.reserve(size);
    AddParagraphs(paragraphs, where, &b, true);
    if (b.paras.empty()) AddParagraph(Json(""), where, &b, true);
    const UID story = NewStory(std::move(b.text));
    InterfacePtr<ITextModel> model(fDB, story, UseDefaultIID());
    Apply(model, b, 0, where);
    // Tables, footnote references and inline objects from the end backwards, so that earlier positions stay put
    // (positions grow in description order; of several at one position, the last goes in first, so that
    // they end up in description order).
    std::vector<std::pair<UID, const Insertion*>> notes;
    for (auto i = b.insertions.rbegin(); i != b.insertions.rend(); ++i) {
        if (i->kind == Insertion::kTable)
            AddTable(model, story, *i);
        else if (i->kind == Insertion::kInline)
            AddInline(model, story, *i);
        else
            notes.emplace_back(AddFootnoteReference(model, story, *i), &*i);
    }
    // The footnotes' texts once every reference is in, in text order: each goes to the story's end, so the text
    // fills from the front to the back instead of moving back and forth between a reference and the end.
    for (auto n = notes.rbegin(); n != notes.rend(); ++n) AddFootnoteText(model, n->first, *n->second);
    NameStory(built, name, story);
}

UID Reader::StoryNamed(const std::string& name) const {
    auto it = fStoryNames.find(name);
    return it == fStoryNames.end() ? kInvalidUID : it->second;
}

void Reader::NameStory(Built* built, const std::string& name, UID story) {
    fStoryNames.emplace(name, story);
    built->stories.emplace_back(name, story);
}

void Reader::AddText(StoryBuild* b, TextIndex paraStart, std::string_view utf8, const std::string& where) {
    const size_t before = b->text.size();
    Utf8::AppendUtf32(utf8, b->text);
    CheckGrowth(b, paraStart, b->text.size() - before, where);
}

void Reader::CheckGrowth(const StoryBuild* b, TextIndex paraStart, size_t added, const std::string& where) {
    CheckLength(b->text.size() - static_cast<size_t>(paraStart), limits::kLargestParagraph, "paragraph", where);
    CountStoryText(added, where);
}

void Reader::CheckLength(size_t length, int32 largest, const char* what, const std::string& where) {
    if (length > static_cast<size_t>(largest))
        Fail(where, std::string("the ") + what + " is longer than the largest " + what + " a document may hold (" +
                        std::to_string(largest) + " characters)");
}

void Reader::CountStoryText(size_t characters, const std::string& where) {
    fStoryLength += characters;
    CheckLength(fStoryLength, limits::kLargestStory, "story", where);
}

void Reader::AddInline(ITextModel* model, UID story, const Insertion& i) {
    const Json& j = i.data;
    CheckKeys(j, i.where, {"width", "height", "story"});
    if (!j.contains("width") || !j.contains("height")) Fail(i.where, "a width and a height are expected");
    const double w = Number(j["width"], i.where + ".width"), h = Number(j["height"], i.where + ".height");
    if (!(w >= 1 && w <= 8640) || !(h >= 1 && h <= 8640))
        Fail(i.where, "a width and height from 1 to 8640 points are expected");
    UID textFrame;
    const bool text = j.contains("story");
    CountFrames(1, text ? 1 : 0, i.where);
    const UID anchored = layout::LayoutModel::CreateAnchoredObject(fDB, w, h, text ? &textFrame : nullptr);
    if (!anchored.IsValid()) Fail(i.where, "the inline object could not be made");
    if (model->InsertOwnedItem(i.at, TextChar::kObject, anchored, kAnchoredObjectBoss) != kSuccess)
        Fail(i.where, "the inline object could not be inserted");
    if (text) {
        // The holders are read one after another: a new holder is the next in their order.
        const size_t holderOrder = fInlineFrames.empty()                  ? 0
                                   : fInlineFrames.back().holder == story ? fInlineFrames.back().holderOrder
                                                                          : fInlineFrames.back().holderOrder + 1;
        fInlineFrames.push_back(
            {textFrame, story, Text(j["story"], i.where + ".story"), i.where + ".story", holderOrder, i.at});
    }
}

void Reader::ThreadInlineFrames() {
    // A story shown in several inline frames runs through them in the order a reader meets them: holder by holder,
    // and in each holder by where the objects sit (which were made from its end backwards).
    std::stable_sort(fInlineFrames.begin(), fInlineFrames.end(), [](const InlineFrame& a, const InlineFrame& b) {
        return a.holderOrder != b.holderOrder ? a.holderOrder < b.holderOrder : a.at < b.at;
    });
    for (const InlineFrame& f : fInlineFrames) {
        const UID shown = StoryNamed(f.story);
        if (!shown.IsValid()) Fail(f.where, "no story named \"" + f.story + "\"");
        if (shown == f.holder) Fail(f.where, "an inline frame cannot show the story it sits in");
        if (layout::LayoutModel::ThreadFrame(fDB, shown, f.frame) != kSuccess)
            Fail(f.where, "the frame could not be threaded");
    }
}

UID Reader::AddFootnoteReference(ITextModel* model, UID story, const Insertion& i) {
    const UID ref = fDB->NewUID(kFootnoteReferenceBoss);
    InterfacePtr<ITextStoryThreadDict> dict(fDB, ref, UseDefaultIID());
    InterfacePtr<ITextStoryThread> thread(fDB, ref, UseDefaultIID());
    if (!dict || !thread) Fail(i.where, "the footnote could not be made");
    dict->SetTextModel(story);
    thread->SetThread(story, ref, 0);
    if (model->InsertOwnedItem(i.at, TextChar::kObject, ref, kFootnoteReferenceBoss) != kSuccess)
        Fail(i.where, "the footnote reference could not be inserted");
    return ref;
}

void Reader::AddFootnoteText(ITextModel* model, UID reference, const Insertion& i) {
    StoryBuild fb;
    AddParagraphs(i.data, i.where, &fb, false);
    const TextIndex start = model->NewStoryThread(reference, 0, fb.text, kInvalidUID);
    if (start < 0) Fail(i.where, "the footnote text could not be made");
    Apply(model, fb, start, i.where);
}

}  // namespace host::desc
