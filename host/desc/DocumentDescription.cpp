// Reading a document description: parsing the JSON, making the document, and the order in which the reader
// builds its parts.
#include "desc/DocumentDescription.h"

#include "app/IApplication.h"
#include "app/NewBuiltDocument.h"
#include "app/ISession.h"
#include "app/Session.h"
#include "base/InputFile.h"
#include "base/InputLimits.h"
#include "db/DataBase.h"
#include "db/IDocument.h"
#include "db/Journal.h"
#include "desc/DescriptionJson.h"
#include "desc/DescriptionReader.h"
#include "desc/PluginSections.h"
#include "text/TextIDs.h"

namespace host::desc {

UID Built::Story(const std::string& name) const {
    for (const auto& [n, uid] : stories)
        if (n == name) return uid;
    return kInvalidUID;
}

void Reader::Read(const Json& root, Built* built, const std::vector<std::string>& pluginSections) {
    CheckKeys(
        root, "description",
        {"page", "pages", "pagesPerSpread", "masters", "baselineGrid", "footnoteOptions", "paragraphStyles",
         "characterStyles", "stories", "frames", "graphics", "contents", "index", "indexOptions", "defaultStyle"},
        pluginSections);
    ReadPage(root);
    if (root.contains("footnoteOptions")) ReadFootnoteOptions(root["footnoteOptions"]);
    if (root.contains("baselineGrid")) ReadGrid(root["baselineGrid"]);
    if (root.contains("paragraphStyles")) ReadParagraphStyles(root["paragraphStyles"]);
    if (root.contains("characterStyles")) ReadCharacterStyles(root["characterStyles"]);
    if (root.contains("defaultStyle"))
        fDefaultStyle = ParaStyle(Text(root["defaultStyle"], "defaultStyle"), "defaultStyle");
    if (root.contains("indexOptions")) ReadIndexOptions(root["indexOptions"]);
    // Pages side by side make masters of as many pages: known before the masters are made.
    if (root.contains("pagesPerSpread")) fPagesPerSpread = Integer(root["pagesPerSpread"], "pagesPerSpread", 1, 2);
    if (root.contains("masters")) ReadMasters(root["masters"]);
    ReadPages(root);
    if (root.contains("stories")) {
        const Json& stories = root["stories"];
        if (!stories.is_object()) Fail("stories", "an object of named stories is expected");
        for (const auto& item : stories.items()) BuildStory(item.key(), item.value(), built);
    }
    // Generated stories are made empty now and filled once the layout exists.
    std::vector<std::pair<UID, UID>> contents;  // (contents style, story)
    if (root.contains("contents")) {
        const Json& list = root["contents"].is_array() ? root["contents"] : Json::array({root["contents"]});
        for (size_t i = 0; i < list.size(); ++i)
            contents.push_back(ReadContents(list[i], "contents[" + std::to_string(i) + "]", built));
    }
    std::pair<UID, std::vector<GeneratedStories::IndexTopic>> index;
    if (root.contains("index")) index = ReadIndex(root["index"], built);
    ThreadInlineFrames();
    // Master frames come once every story exists, so that they may show one.
    for (const auto& [frames, at, master] : fMasterFrames) ReadFrames(frames, at, built, master);
    if (root.contains("frames")) ReadFrames(root["frames"], "frames", built, kInvalidUID);
    if (root.contains("graphics")) ReadGraphics(root["graphics"], "graphics", kInvalidUID);
    for (const auto& [style, story] : contents)
        if (const ErrorCode e = GeneratedStories::BuildContents(fDB, style, story); e != kSuccess)
            Fail("contents", e == kTextTooLongError
                                 ? "the contents could not be generated: an entry would be longer than the longest "
                                   "paragraph (" + std::to_string(host::limits::kLargestParagraph) +
                                       " characters), or the entries longer than the longest story (" +
                                       std::to_string(host::limits::kLargestStory) + ")"
                                 : "the contents could not be generated");
    if (index.first.IsValid() && GeneratedStories::BuildIndex(fDB, index.first, index.second) != kSuccess)
        Fail("index", "the index could not be generated");
}

ErrorCode Read(const std::string& json, Built* built, std::string* message) {
    Built local;
    Built& out = built ? *built : local;
    out = Built();
    Json root;
    if (!ParseDescription(json, &root, message)) {
        if (message) *message = ShortenedForMessage(*message);
        return kLayoutDescriptionError;
    }
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> app(session ? session->QueryApplication() : nullptr);
    if (!app) {
        if (message) *message = "no session runs";
        return kFailure;
    }
    const std::vector<PluginSection> sections = FindPluginSections();
    std::string why = "no document could be made";
    // The document is built before the responders to a new document hear of it, so that they meet its
    // styles and stories; a refused description leaves no document behind and no responder hears of it.
    auto build = [&](IDataBase* db) -> ErrorCode {
        auto* setup = dynamic_cast<host::db::DataBase*>(db);
        if (setup) setup->BeginSetup();
        ErrorCode result = kSuccess;
        try {
            Reader(db).Read(root, &out, NamesOf(sections));
        } catch (const std::exception& e) {
            why = e.what();
            result = kLayoutDescriptionError;
        }
        if (setup) setup->EndSetup();
        return result;
    };
    UIDRef doc;
    if (ErrorCode e = host::app::NewBuiltDocument(build, &doc); e != kSuccess) {
        out = Built();
        if (message) *message = ShortenedForMessage(why);
        return e;
    }
    // The plug-ins' sections come last, on the document as its responders left it. They are part of the new
    // document's starting point, as everything before: nothing they change is journalled (the document starts
    // with nothing to undo, and the before-image of each change would cost a long section's length each time).
    bool read = false;
    auto readSections = [&] { read = ReadPluginSections(root, sections, doc, &why); };
    if (doc.GetDataBase()->ChangeStartingPoint(readSections) != kSuccess) readSections();
    if (!read) {
        out = Built();
        InterfacePtr<IDocument> d(doc, UseDefaultIID());
        // The description is refused; the document goes, unless a responder closed it.
        if (d) (void)app->CloseDocument(d);
        if (message) *message = ShortenedForMessage(why);
        return kLayoutDescriptionError;
    }
    IDataBase* db = doc.GetDataBase();
    host::db::Journal::Forget(db);
    db->SetModified(kFalse);
    out.document = doc;
    if (message) message->clear();
    return kSuccess;
}

ErrorCode ReadFile(const std::string& path, Built* built, std::string* message) {
    std::string text, why;
    switch (base::ReadInputFile(path, limits::kLargestDescription, &text, &why)) {
    case base::InputFileResult::kRead: return Read(text, built, message);
    case base::InputFileResult::kTooLarge:
        // Refused by its size, before anything is read or allocated for it.
        if (message)
            *message = path + ": is larger than the largest description (" +
                       std::to_string(limits::kLargestDescription) + " bytes)";
        return kLayoutDescriptionError;
    case base::InputFileResult::kUnreadable: break;
    }
    if (message) *message = why;
    return kFileNotFoundError;
}

}  // namespace host::desc
