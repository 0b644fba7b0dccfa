/*
 * Loads a document file into the running session and writes its composition out as text.
 * LoadDocument reads only the file's start, and KindOf uses it to choose between the description
 * reader and the application's OpenDocument; either one yields the document's database.
 * DescribeDocument first goes through the user-accessible stories and sums each one's parcels into
 * a StoryFacts kept by story UID. It then goes through the pages and their text frames and looks
 * those facts up to describe each column. The story pass must run first, because the page pass
 * only reads the map that the story pass fills.
 */
#include "DocumentReport.h"

#include "app/IApplication.h"
#include "app/ISession.h"
#include "app/Session.h"
#include "base/IDHash.h"
#include "base/InputFile.h"
#include "db/DataBase.h"
#include "desc/DocumentDescription.h"
#include "draw/LayoutWalk.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "objmodel/IDataBase.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <unordered_map>

namespace corvane::tools {

using host::draw::ParcelLines;

namespace {

// What kind of document a file holds, told by its first bytes: a saved document begins with its magic, a
// description (JSON) with '{' or '[' after white space (and perhaps a byte order mark). The name decides only
// between the two readers' messages for a file that is neither.
enum class DocumentKind { kDescription, kSavedDocument };

// How many leading bytes KindOf sees. If all of them are white space, the file still goes to the
// description reader, which reports its own error.
constexpr size_t kKindBytes = 4096;

DocumentKind KindOf(const std::string& path, const std::string& start) {
    if (host::db::DataBase::IsSavedFileStart(start)) return DocumentKind::kSavedDocument;
    // With a byte order mark the search starts at 3, so "\xEF\xBB\xBF{" finds '{' at index 3 and
    // counts as a description.
    const size_t bom = start.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    const size_t first = start.find_first_not_of(" \t\r\n", bom);
    if (first == std::string::npos || start[first] == '{' || start[first] == '[') return DocumentKind::kDescription;
    // The extension is lowercased, so ".JSON" and ".json" both choose the description reader's
    // message; any other name falls through to OpenDocument.
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".json" ? DocumentKind::kDescription : DocumentKind::kSavedDocument;
}

}  // namespace

IDataBase* LoadDocument(const std::string& path, std::string* error) {
    // The session may be absent, and then the load stops before any file is read.
    InterfacePtr<IApplication> app(GetExecutionContextSession() ? GetExecutionContextSession()->QueryApplication()
                                                                : nullptr);
    if (!app) {
        *error = "no host session";
        return nullptr;
    }
    // Only the start is read here: each reader checks the size against its own limit before it reads on.
    std::string start;
    // Any result but kRead ends the load here; a non-regular or oversized file is turned away at
    // this point.
    if (host::base::ReadInputFileStart(path, kKindBytes, &start, error) != host::base::InputFileResult::kRead)
        return nullptr;
    // An empty file is refused before either reader sees it.
    if (start.empty()) {
        *error = path + ": the file is empty";
        return nullptr;
    }
    std::string message;
    if (KindOf(path, start) == DocumentKind::kDescription) {
        host::desc::Built built;
        if (host::desc::ReadFile(path, &built, &message) != kSuccess || !built.document.GetDataBase()) {
            *error = message.rfind(path + ": ", 0) == 0 ? message : path + ": " + message;
            return nullptr;
        }
        return built.document.GetDataBase();
    }
    UIDRef document;
    if (app->OpenDocument(path, &document, &message) != kSuccess || !document.GetDataBase()) {
        *error = message.empty() ? path + ": not a document" : message;
        return nullptr;
    }
    return document.GetDataBase();
}

namespace {

// What a column of a story holds.
struct ColumnFacts {
    // Links the column's facts to footnoteLines and tableLines, which are kept by column UID
    // rather than by parcel key.
    UID column;
    int32 lines = 0;      // text lines
    int32 tableRows = 0;  // rows of the table parts in it
    bool keepsOverridden = false;
};

// A story's composition, summed up once: per column (by parcel key) and, for footnotes and table cells, per
// column they sit in (by column UID).
struct StoryFacts {
    int32 number = 0;  // 1-based, in the story list
    int32 lines = 0, tableRows = 0;
    std::unordered_map<ParcelKey, ColumnFacts> columns;
    std::unordered_map<UID, int32> footnoteLines, tableLines;
};

// Only footnote, table-cell and frame-item parcels are counted; any other parcel class is passed
// over. In a frame-item parcel the table parts take entries in p.lines but are counted as rows
// instead: 12 entries with 2 table parts and 5 table rows give 10 lines and 5 table rows.
void Summarise(const std::vector<ParcelLines>& parcels, StoryFacts* facts) {
    for (const ParcelLines& p : parcels) {
        const int32 lines = static_cast<int32>(p.lines.size());
        if (p.parcelClass == kFootnoteParcelBoss) {
            facts->footnoteLines[p.column] += lines;
        } else if (p.parcelClass == kTableCellParcelBoss) {
            facts->tableLines[p.column] += lines;
        } else if (p.parcelClass == kFrameItemBoss) {
            ColumnFacts& c = facts->columns[p.key];
            c.column = p.column;
            c.lines += lines - p.tableParts;
            c.tableRows += p.tableRows;
            // One line that breaks its keeps marks the whole column.
            for (const auto& l : p.lines) c.keepsOverridden = c.keepsOverridden || l->GetKeepsViolated();
            facts->lines += lines - p.tableParts;
            facts->tableRows += p.tableRows;
        }
    }
}

// Jumps from paragraph to paragraph by start plus length. With a span of 30 and paragraphs at
// 0..12 and 12..30 it counts 2. It stops on a failed lookup or a non-positive length so that the
// loop cannot stand still.
int32 CountParagraphs(const ITextModel* model) {
    const int32 span = model->GetPrimaryStoryThreadSpan();
    int32 paragraphs = 0;
    for (TextIndex at = 0; at < span;) {
        TextIndex start = 0;
        int32 length = 0;
        if (!model->GetParagraph(at, &start, &length) || length <= 0) break;
        ++paragraphs;
        at = start + length;
    }
    return paragraphs;
}

// "1 line", "2 lines": a count and the noun in the number it takes.
std::string Counted(int32 count, const char* noun) {
    // The plural only adds "s", so 0 gives "0 lines".
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

void DescribeColumn(const StoryFacts* story, ParcelKey key, std::ostream& out) {
    static const ColumnFacts kEmpty;
    // The default iterator is only used when story is null, and then it is never compared.
    const auto found = story ? story->columns.find(key) : std::unordered_map<ParcelKey, ColumnFacts>::const_iterator();
    // A missing story or parcel key falls back to kEmpty, which prints "0 lines" and nothing more.
    const ColumnFacts& c = story && found != story->columns.end() ? found->second : kEmpty;
    auto count = [](const std::unordered_map<UID, int32>& m, UID column) {
        auto it = m.find(column);
        return it == m.end() ? 0 : it->second;
    };
    const int32 footnoteLines = story ? count(story->footnoteLines, c.column) : 0;
    const int32 tableLines = story ? count(story->tableLines, c.column) : 0;
    out << Counted(c.lines, "line");
    if (c.tableRows) out << ", " << Counted(c.tableRows, "table row");
    if (footnoteLines) out << ", " << Counted(footnoteLines, "footnote line");
    if (tableLines) out << ", " << Counted(tableLines, "table line");
    if (c.keepsOverridden) out << ", keeps overridden";
    out << "\n";
}

}  // namespace

std::string DescribeDocument(IDataBase* db) {
    std::ostringstream out;
    const auto pages = host::draw::CollectPages(db);
    out << "pages: " << pages.size() << "\n";

    std::unordered_map<UID, StoryFacts> stories;
    InterfacePtr<IStoryList> list(db, db->GetRootUID(), UseDefaultIID());
    // Without a story list the report shows 0 stories and skips the story pass.
    const int32 storyCount = list ? list->GetUserAccessibleStoryCount() : 0;
    out << "stories: " << storyCount << "\n";
    for (int32 s = 0; s < storyCount; ++s) {
        const UID uid = list->GetNthUserAccessibleStoryUID(s);
        InterfacePtr<ITextModel> model(db, uid, UseDefaultIID());
        if (!model) continue;
        StoryFacts& facts = stories[uid];
        facts.number = s + 1;
        Summarise(host::draw::CollectStoryParcels(model), &facts);
        out << "story " << facts.number << ": " << Counted(CountParagraphs(model), "paragraph") << ", "
            << Counted(facts.lines, "line") << ", ";
        if (facts.tableRows) out << Counted(facts.tableRows, "table row") << ", ";
        out << "overset: ";
        InterfacePtr<ITextParcelList> primary(LayoutUtils::QueryTextParcelList(model, 0));
        // -1 means that there is no parcel list or no overset. With a span of 500 and an overset
        // start of 420, the report reads "80 characters from index 420".
        const TextIndex overset = primary ? primary->GetOversetTextStart() : -1;
        if (overset < 0)
            out << "no\n";
        else
            out << model->GetPrimaryStoryThreadSpan() - overset << " characters from index " << overset << "\n";
    }

    for (size_t p = 0; p < pages.size(); ++p) {
        auto frames = host::draw::CollectFrames(db, pages[p]);
        // Graphic frames are dropped before the numbering, so f + 1 counts text frames only.
        std::erase_if(frames, [](const host::draw::FrameInfo& f) { return f.graphic; });  // text frames only
        for (size_t f = 0; f < frames.size(); ++f) {
            auto story = stories.find(frames[f].story);
            // A frame whose story is not a user-accessible one is shown as story 0 with zero
            // counts.
            const StoryFacts* facts = story == stories.end() ? nullptr : &story->second;
            InterfacePtr<ITextModel> model(db, frames[f].story, UseDefaultIID());
            InterfacePtr<IParcelList> parcels(model ? LayoutUtils::QueryTextParcelList(model, 0) : nullptr,
                                              UseDefaultIID());
            for (size_t c = 0; c < frames[f].columns.size(); ++c) {
                // A frame across the spine of facing pages meets both pages: each of its columns is listed under
                // the page it stands on.
                InterfacePtr<IParcel> parcel(parcels ? parcels->QueryParcel(frames[f].columns[c]) : nullptr);
                const UID page = parcel ? LayoutUtils::GetPageOf(parcel) : kInvalidUID;
                // A column whose page cannot be found stays listed under the current page instead
                // of being skipped.
                if (page.IsValid() && page != pages[p].page) continue;
                out << "page " << p + 1 << " frame " << f + 1 << " story " << (facts ? facts->number : 0) << " column "
                    << c + 1 << ": ";
                DescribeColumn(facts, frames[f].columns[c], out);
            }
        }
    }
    return out.str();
}

}  // namespace corvane::tools
