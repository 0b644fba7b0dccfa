#include "DocumentReport.h"

#include "app/IApplication.h"
#include "app/ISession.h"
#include "app/Session.h"
#include "desc/DocumentDescription.h"
#include "draw/LayoutWalk.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "objmodel/IDataBase.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace corvane::tools {

using host::draw::ParcelLines;

IDataBase* LoadDocument(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path;
        return nullptr;
    }
    char first = 0;
    while (in.get(first) && std::isspace(static_cast<unsigned char>(first))) {}
    InterfacePtr<IApplication> app(GetExecutionContextSession() ? GetExecutionContextSession()->QueryApplication()
                                                                : nullptr);
    if (!app) {
        *error = "no host session";
        return nullptr;
    }
    UIDRef document;
    if (first == '{') {
        in.seekg(0);
        const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string message;
        host::desc::Built built;
        if (host::desc::Read(json, &built, &message) != kSuccess || !built.document.GetDataBase()) {
            *error = path + ": " + message;
            return nullptr;
        }
        return built.document.GetDataBase();
    }
    std::string message;
    if (app->OpenDocument(path, &document, &message) != kSuccess || !document.GetDataBase()) {
        *error = message.empty() ? path + ": not a document" : message;
        return nullptr;
    }
    return document.GetDataBase();
}

namespace {

struct StoryFacts {
    int32 number = 0;  // 1-based, in the story list
    std::vector<ParcelLines> parcels;
};

int32 CountLines(const std::vector<ParcelLines>& parcels, ClassID parcelClass, UID column) {
    int32 n = 0;
    for (const ParcelLines& p : parcels)
        if (p.parcelClass == parcelClass && (!column.IsValid() || p.column == column)) n += int32(p.lines.size());
    return n;
}

}  // namespace

std::string DescribeDocument(IDataBase* db) {
    std::ostringstream out;
    const auto pages = host::draw::CollectPages(db);
    out << "pages: " << pages.size() << "\n";

    std::map<UID, StoryFacts> stories;
    InterfacePtr<IStoryList> list(db, db->GetRootUID(), UseDefaultIID());
    const int32 storyCount = list ? list->GetUserAccessibleStoryCount() : 0;
    out << "stories: " << storyCount << "\n";
    for (int32 s = 0; s < storyCount; ++s) {
        const UID uid = list->GetNthUserAccessibleStoryUID(s);
        InterfacePtr<ITextModel> model(db, uid, UseDefaultIID());
        if (!model) continue;
        StoryFacts& facts = stories[uid];
        facts.number = s + 1;
        facts.parcels = host::draw::CollectStoryParcels(model);

        const int32 span = model->GetPrimaryStoryThreadSpan();
        int32 paragraphs = 0;
        for (TextIndex at = 0; at < span;) {
            TextIndex start = 0;
            int32 length = 0;
            if (!model->GetParagraph(at, &start, &length) || length <= 0) break;
            ++paragraphs;
            at = start + length;
        }
        out << "story " << facts.number << ": " << paragraphs << " paragraphs, "
            << CountLines(facts.parcels, kFrameItemBoss, kInvalidUID) << " lines, overset: ";
        InterfacePtr<ITextParcelList> primary(LayoutUtils::QueryTextParcelList(model, 0));
        const TextIndex overset = primary ? primary->GetOversetTextStart() : -1;
        if (overset < 0)
            out << "no\n";
        else
            out << span - overset << " characters from index " << overset << "\n";
    }

    for (size_t p = 0; p < pages.size(); ++p) {
        const auto frames = host::draw::CollectFrames(db, pages[p]);
        for (size_t f = 0; f < frames.size(); ++f) {
            auto story = stories.find(frames[f].story);
            for (size_t c = 0; c < frames[f].columns.size(); ++c) {
                out << "page " << p + 1 << " frame " << f + 1 << " story "
                    << (story == stories.end() ? 0 : story->second.number) << " column " << c + 1 << ": ";
                int32 lines = 0, footnoteLines = 0, tableLines = 0;
                if (story != stories.end()) {
                    for (const ParcelLines& parcel : story->second.parcels) {
                        if (parcel.key != frames[f].columns[c]) continue;
                        lines = int32(parcel.lines.size());
                        footnoteLines = CountLines(story->second.parcels, kFootnoteParcelBoss, parcel.column);
                        tableLines = CountLines(story->second.parcels, kTableCellParcelBoss, parcel.column);
                    }
                }
                out << lines << " lines";
                if (footnoteLines) out << ", " << footnoteLines << " footnote lines";
                if (tableLines) out << ", " << tableLines << " table lines";
                out << "\n";
            }
        }
    }
    return out.str();
}

}  // namespace corvane::tools
