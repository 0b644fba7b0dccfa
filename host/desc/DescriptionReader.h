// The reader of a document description (desc-internal): it builds a document from the parsed JSON, part by
// part. Its parts live in files of their own: ReadLayout.cpp (page, masters, pages, frames), ReadStyles.cpp,
// ReadStories.cpp (paragraphs, footnotes, inline objects), ReadTables.cpp and ReadGenerated.cpp (contents and
// index); DocumentDescription.cpp holds the order in which they run.
#pragma once

#include "desc/DocumentDescription.h"
#include "desc/JsonValues.h"
#include "layout/IGeneratedStories.h"
#include "text/AttributeBossList.h"

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

class IDataBase;
class ITextModel;

namespace host::desc {

// A footnote, table or inline object of a story, put in once the story's text exists.
struct Insertion {
    enum Kind { kFootnote, kTable, kInline };
    TextIndex at = 0;
    Kind kind = kFootnote;
    Json data;  // the table, the footnote's paragraphs, or the inline object
    std::string where;
};

// The text of a story (or a footnote) as read, with its paragraphs' styles and attributes and its insertions.
struct StoryBuild {
    std::u32string text;  // primary text, paragraph marks included (the last one is the story's own)
    struct Para {
        TextIndex start;
        int32 length;
        UID style;
        AttributeBossList attrs;
        std::vector<std::tuple<TextIndex, int32, AttributeBossList>> runs;
    };
    std::vector<Para> paras;
    std::vector<Insertion> insertions;
};

class Reader {
public:
    explicit Reader(IDataBase* db) : fDB(db) {}

    // Builds the document of `root`, whose top-level keys are the host's or those of `pluginSections` (which
    // plug-ins read once the document is built, see PluginSections.h).
    void Read(const Json& root, Built* built, const std::vector<std::string>& pluginSections);

private:
    // Layout (ReadLayout.cpp)
    void ReadPage(const Json& root);
    void ReadFootnoteOptions(const Json& j);
    void ReadGrid(const Json& j);
    void ReadMasters(const Json& j);
    void ReadPages(const Json& root);
    UID Master(const Json& j, const std::string& where);
    // Page-relative bounds [x, y, width, height]; the page's margin box when missing.
    PMRect Bounds(const Json& f, const std::string& where, PMReal pageLeft);
    // The spread and the left edge of page `page` (1-based) of the document, or of a master's first page.
    std::pair<UID, PMReal> PageOf(const Json& f, const std::string& where, bool onMaster, UID master);
    void ReadFrames(const Json& frames, const std::string& at, Built* built, UID master);
    // Counts `frames` frames of `columns` columns each against the document's limits before they are made.
    void CountFrames(int64 frames, int64 columns, const std::string& where);
    void ReadGraphics(const Json& graphics, const std::string& at, UID master);

    // Styles (ReadStyles.cpp)
    void ReadParagraphStyles(const Json& j);
    // The described paragraph styles by name (the first of a name), looked up once per based-on link.
    using StyleDefinitions = std::unordered_map<std::string, const Json*>;
    UID MakeParaStyle(const StyleDefinitions& all, const std::string& name, std::set<std::string>* making);
    void ReadCharacterStyles(const Json& j);
    UID ParaStyle(const std::string& name, const std::string& where);

    // Stories (ReadStories.cpp)
    // Splits an attribute list into its paragraph and character parts.
    static void Split(const AttributeBossList& all, AttributeBossList* para, AttributeBossList* chars);
    // Appends one paragraph (a string or an object) to a build.
    void AddParagraph(const Json& p, const std::string& where, StoryBuild* b, bool allowSpecial);
    void AddRun(const Json& r, const std::string& at, StoryBuild* b, StoryBuild::Para* para, bool allowSpecial);
    void AddParagraphs(const Json& list, const std::string& where, StoryBuild* b, bool allowSpecial);
    // Applies styles and attributes of a build to the text at `offset` of a model.
    void Apply(ITextModel* model, const StoryBuild& b, TextIndex offset, const std::string& where);
    UID NewStory(std::u32string text);
    void BuildStory(const std::string& name, const Json& paragraphs, Built* built);
    // An inline object: {"width": w, "height": h} holds a graphic frame; with "story": a text frame showing
    // that story (threaded once every story exists, see ThreadInlineFrames).
    void AddInline(ITextModel* model, UID story, const Insertion& i);
    // Threads the text frames of inline objects into their stories, before the page frames.
    void ThreadInlineFrames();
    // Appends `utf8` to the paragraph of a build that starts at `paraStart`, refusing a paragraph or a story
    // longer than a document may hold (the refused build is dropped as a whole).
    void AddText(StoryBuild* b, TextIndex paraStart, std::string_view utf8, const std::string& where);
    // Counts `added` characters just appended to the paragraph of a build that starts at `paraStart`, refusing
    // a paragraph or a story longer than a document may hold.
    void CheckGrowth(const StoryBuild* b, TextIndex paraStart, size_t added, const std::string& where);
    // Counts characters into the story being built (its text, footnotes and table cells together).
    void CountStoryText(size_t characters, const std::string& where);
    // Refuses a paragraph or a story (`what`) of `length` characters, longer than `largest`.
    static void CheckLength(size_t length, int32 largest, const char* what, const std::string& where);
    // The stories by name, as Built holds them in description order.
    UID StoryNamed(const std::string& name) const;
    void NameStory(Built* built, const std::string& name, UID story);
    // A footnote in two steps: its reference into the story's text, then its text as a thread of its own at the
    // story's end (see BuildStory).
    UID AddFootnoteReference(ITextModel* model, UID story, const Insertion& i);
    void AddFootnoteText(ITextModel* model, UID reference, const Insertion& i);

    // Tables (ReadTables.cpp)
    void AddTable(ITextModel* model, UID story, const Insertion& i);

    // Generated stories and their options (ReadGenerated.cpp)
    void ReadIndexOptions(const Json& j);
    UID EmptyStory(const std::string& name, const std::string& where, Built* built);
    std::pair<UID, UID> ReadContents(const Json& j, const std::string& where, Built* built);
    std::pair<UID, std::vector<GeneratedStories::IndexTopic>> ReadIndex(const Json& j, Built* built);

    struct InlineFrame {
        UID frame;   // the multi-column item of the inline object's frame
        UID holder;  // the story the object sits in
        std::string story, where;
        size_t holderOrder = 0;  // the holder's place among the stories read
        TextIndex at = 0;        // where the object sits in the holder
    };

    IDataBase* fDB;
    size_t fStoryLength = 0;  // characters of the story being built so far
    std::map<std::string, UID> fStoryNames;
    std::vector<InlineFrame> fInlineFrames;
    std::vector<std::tuple<Json, std::string, UID>> fMasterFrames;  // each master's frames, where they stand, read after the stories
    double fWidth = 612, fHeight = 792;
    PMRect fMargins{36, 36, 36, 36};
    int32 fPagesPerSpread = 1;
    UID fDefaultStyle;
    std::map<std::string, UID> fParaStyles;
    std::map<std::string, AttributeBossList> fCharStyles;
    std::map<std::string, UID> fMasters;
    std::vector<std::pair<UID, int32>> fPages;  // (spread, index on the spread), in document order
    int64 fFrames = 0, fColumns = 0;            // frames (text, graphic, inline) and text columns made
};

}  // namespace host::desc
