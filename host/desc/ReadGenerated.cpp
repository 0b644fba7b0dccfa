// Reading the generated stories of a description: the contents (with its contents style) and the index (with
// its topics and options). Their stories are made empty here and filled once the layout exists.
#include "desc/DescriptionReader.h"

#include "objmodel/IDataBase.h"

#include "text/IIndexOptions.h"
#include "text/IStyles.h"
#include "text/ITOCStyles.h"

namespace host::desc {

// Keys left out keep the document's current settings. Level names map in order: item i sets level
// i+1, so ["A", "B"] sets levels 1 and 2. A list longer than four is refused before any level is
// set.
void Reader::ReadIndexOptions(const Json& j) {
    CheckKeys(j, "indexOptions", {"sectionHeading", "levels"});
    InterfacePtr<IPMUnknown> workspace(StyleUtils::QueryWorkspace(fDB));
    InterfacePtr<IIndexOptions> io(workspace, UseDefaultIID());
    if (!io) Fail("indexOptions", "the document has no index options");
    if (j.contains("sectionHeading"))
        io->SetSectionHeadingStyleName(PMString(Text(j["sectionHeading"], "indexOptions.sectionHeading")));
    if (j.contains("levels")) {
        const Json& l = j["levels"];
        if (!l.is_array() || l.size() > 4) Fail("indexOptions.levels", "up to four style names are expected");
        for (size_t i = 0; i < l.size(); ++i)
            io->SetLevelStyleName(static_cast<int32>(i) + 1, PMString(Text(l[i], "indexOptions.levels")));
    }
}

// Refuses a name that is already taken. Otherwise it makes a story with no text and registers it
// under the name, so frames can be threaded to it before it is filled.
UID Reader::EmptyStory(const std::string& name, const std::string& where, Built* built) {
    if (StoryNamed(name).IsValid()) Fail(where, "a story named \"" + name + "\" exists already");
    const UID story = NewStory(U"");
    NameStory(built, name, story);
    return story;
}

// Returns the new contents style and the empty story it is to fill. The style's name defaults to
// "Contents". An entry's level runs from 1 to 9 and defaults to 1.
std::pair<UID, UID> Reader::ReadContents(const Json& j, const std::string& where, Built* built) {
    CheckKeys(j, where, {"name", "title", "entries", "story", "titleStyle"});
    if (!j.contains("story")) Fail(where, "the story to fill is expected");
    const UID story = EmptyStory(Text(j["story"], where + ".story"), where + ".story", built);
    // The style boss is created in the database before its interfaces are checked.
    const UID style = fDB->NewUID(kTOCStyleBoss);
    InterfacePtr<ITOCStyleInfo> info(fDB, style, UseDefaultIID());
    InterfacePtr<IPMUnknown> workspace(StyleUtils::QueryWorkspace(fDB));
    InterfacePtr<ITOCStyleList> list(workspace, UseDefaultIID());
    if (!info || !list) Fail(where, "contents styles are not available");
    info->SetName(PMString(j.contains("name") ? Text(j["name"], where + ".name") : std::string("Contents")));
    if (j.contains("title")) info->SetTitle(PMString(Text(j["title"], where + ".title")));
    K2Vector<TOCFormatEntryInfo> entries;
    // The entries list is required, and it must be a list.
    if (!j.contains("entries") || !j["entries"].is_array()) Fail(where + ".entries", "a list of entries is expected");
    for (size_t i = 0; i < j["entries"].size(); ++i) {
        const Json& e = j["entries"][i];
        const std::string at = where + ".entries[" + std::to_string(i) + "]";
        CheckKeys(e, at, {"style", "level", "entryStyle"});
        TOCFormatEntryInfo entry;
        if (!e.contains("style")) Fail(at, "the paragraph style to collect is expected");
        entry.formatStyle = ParaStyle(Text(e["style"], at + ".style"), at + ".style");
        entry.level = e.contains("level") ? Integer(e["level"], at + ".level", 1, 9) : 1;
        if (e.contains("entryStyle"))
            entry.entryStyle = ParaStyle(Text(e["entryStyle"], at + ".entryStyle"), at + ".entryStyle");
        entries.push_back(entry);
    }
    info->SetFormatEntries(entries);
    // The style joins the workspace's list only after its entries are set.
    list->AppendTOCStyle(style);
    return {style, story};
}

// Returns the empty story and the topics to fill it with later. A topic is either a string such as
// "A", or an object such as {"name": "A", "sub": ["B"]}.
std::pair<UID, std::vector<GeneratedStories::IndexTopic>> Reader::ReadIndex(const Json& j, Built* built) {
    CheckKeys(j, "index", {"story", "topics"});
    if (!j.contains("story")) Fail("index", "the story to fill is expected");
    const UID story = EmptyStory(Text(j["story"], "index.story"), "index.story", built);
    std::vector<GeneratedStories::IndexTopic> topics;
    if (j.contains("topics")) {
        const Json& t = j["topics"];
        if (!t.is_array()) Fail("index.topics", "a list is expected");
        for (size_t i = 0; i < t.size(); ++i) {
            const std::string at = "index.topics[" + std::to_string(i) + "]";
            GeneratedStories::IndexTopic topic;
            if (t[i].is_string()) {
                topic.name = t[i].get<std::string>();
            } else {
                CheckKeys(t[i], at, {"name", "sub"});
                // When "name" is absent, Text is given a JSON null rather than an index into a
                // missing key.
                topic.name = Text(t[i].value("name", Json()), at + ".name");
                if (t[i].contains("sub")) {
                    if (!t[i]["sub"].is_array()) Fail(at + ".sub", "a list of subtopics is expected");
                    for (const Json& s : t[i]["sub"]) topic.subtopics.push_back(Text(s, at + ".sub"));
                }
            }
            // An empty name is refused, whichever of the two forms gave it.
            if (topic.name.empty()) Fail(at, "a topic needs a name");
            topics.push_back(std::move(topic));
        }
    }
    return {story, topics};
}

}  // namespace host::desc
