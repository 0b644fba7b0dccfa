// corvane-fuzz-seeds: makes the seed corpora of the two fuzz targets with the project's own code.
//
//   corvane-fuzz-seeds SOURCE_DIR OUT_DIR
//
// OUT_DIR/description/ gets every document description the tests and examples hold (raw string literals and
// .json files that parse as a JSON object, up to 16 KB each). OUT_DIR/saved-document/ gets small saved
// documents built from those descriptions with the plug-ins loaded, each with a fitting style of its own:
// rules of one kind after another with their adjustable attributes, paragraph styles and options, changed
// preferences, and change trackers on its text. Running it again makes the same files.
#include "app/IApplication.h"
#include "app/ISession.h"
#include "app/Session.h"
#include "base/ScriptData.h"
#include "cmd/ICommand.h"
#include "db/IDocument.h"
#include "desc/DocumentDescription.h"
#include "model/interfaces/IPellixChangesTracker.h"
#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IPellixRuleData.h"
#include "model/interfaces/IVessaStyle.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "objmodel/Utils.h"
#include "text/AttributeBossList.h"
#include "text/ITextCommands.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr size_t kLargestDescriptionSeed = 16 * 1024;
constexpr size_t kLargestSavedSeed = 96 * 1024;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool IsDescription(const std::string& text) {
    if (text.size() > kLargestDescriptionSeed || !nlohmann::json::accept(text)) return false;
    return nlohmann::json::parse(text).is_object();
}

// Descriptions by name ("<file>-<n>"), from the raw string literals of C++ sources and from .json files.
std::map<std::string, std::string> CollectDescriptions(const fs::path& source) {
    std::map<std::string, std::string> found;
    std::set<std::string> seen;
    std::vector<fs::path> files;
    for (const char* dir : {"tests", "examples"})
        if (fs::is_directory(source / dir))
            for (const auto& entry : fs::recursive_directory_iterator(source / dir))
                if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string text = ReadText(file);
        std::vector<std::string> pieces;
        if (file.extension() == ".json") {
            pieces.push_back(text);
        } else if (file.extension() == ".cpp" || file.extension() == ".h") {
            for (size_t at = text.find("R\"("); at != std::string::npos; at = text.find("R\"(", at + 3)) {
                const size_t end = text.find(")\"", at + 3);
                if (end == std::string::npos) break;
                pieces.push_back(text.substr(at + 3, end - at - 3));
            }
        }
        int n = 0;
        for (const std::string& piece : pieces)
            if (IsDescription(piece) && seen.insert(piece).second)
                found[file.stem().string() + "-" + std::to_string(++n)] = piece;
    }
    return found;
}

InterfacePtr<IApplication> App() {
    return InterfacePtr<IApplication>(GetExecutionContextSession()->QueryApplication());
}

// Every rule kind of the model plug-in.
const ClassID kRuleKinds[] = {
#define PELLIX_RULE_KIND(Class, ...) k##Class##Boss,
#include "model/interfaces/RuleKinds.def"
};

// A fitting style with a rule of kind `kind` (and the next kind), their attributes, paragraph styles and
// options; `variant` varies the values from seed to seed.
void AddStyleAndRules(IDataBase* db, int variant) {
    const UID styleUID = db->NewUID(kVessaStyleBoss);
    InterfacePtr<IVessaStyle> style(db, styleUID, UseDefaultIID());
    if (!style) return;
    style->SetName(PMString(("Seed style " + std::to_string(variant)).c_str()));
    style->SetMaximumSpaceBetweenAdjustment(1 + variant % 5);
    style->SetKLTEndLinesAdjustment(1 + variant % 3);
    for (int k = 0; k < 2; ++k) {
        const size_t offset = static_cast<size_t>(variant + k) % std::size(kRuleKinds);
        const UID ruleUID = db->NewUID(kRuleKinds[offset]);
        InterfacePtr<IPellixRule> rule(db, ruleUID, UseDefaultIID());
        if (!rule) continue;
        IPellixRule::PellixAttributeInfo numeric;
        numeric.kind = static_cast<int32>(offset % 15);
        numeric.steps = 2 + variant % 4;
        numeric.minimum = -0.5 - 0.25 * k;
        numeric.maximum = 1.5;
        IPellixRule::PellixAttributeInfo keep;
        keep.kind = IPellixRule::KeepLinesTogether + k;
        keep.keepLinesStart = 2;
        keep.keepLinesEnd = 1 + variant % 3;
        keep.keepOptionsValue = 1;
        keep.keepOptionsFirst = kTrue;
        rule->SetAttributesToAdjust({numeric, keep});
        rule->SetAllParaSelected(variant % 2 ? kTrue : kFalse);
        rule->SetPellixStyle(UIDRef(db, styleUID));
        if (InterfacePtr<IPellixRuleData> options(rule, UseDefaultIID()); options) {
            options->SetData("line_count", ScriptData::FromInt32(2 + variant % 3));
            options->SetData("runts_characters", ScriptData::FromInt32(4));
        }
        (void)style->AddPellixRule(rule);  // a refusal only leaves the seed without this rule
    }
}

void ChangePreferences(const UIDRef& workspace, int variant) {
    InterfacePtr<IPellixPreferences> prefs(workspace, UseDefaultIID());
    if (!prefs) return;
    prefs->SetMinimumRiverLength(2 + variant % 5);
    prefs->SetCopyfitSliderLimit(3 + variant % 4);
    prefs->SetCharactesForRunt(3 + variant % 6);
    prefs->SetWidowsAndOrphansEnabled(variant % 2 ? kTrue : kFalse);
}

// A change tracker on the first characters of every story (character and paragraph trackers in turn; a
// paragraph tracker with a layout record as well).
void TrackChanges(IDataBase* db, const host::desc::Built& built, int variant) {
    int n = 0;
    for (const auto& [name, uid] : built.stories) {
        InterfacePtr<ITextModel> model(db, uid, UseDefaultIID());
        if (!model || model->TotalLength() < 2) continue;
        const bool para = (variant + n++) % 2 != 0;
        InterfacePtr<IPellixChangesTracker> tracker(static_cast<IPellixChangesTracker*>(
            CreateObject(para ? kPellixParaChangesAttrBoss : kPellixCharChangesAttrBoss, IID_IPELLIXCHANGESTRACKER)));
        if (!tracker) continue;
        tracker->IncrementAttributeChange(kTextAttrTrackingBoss, -0.01 * (1 + variant % 3),
                                          IPellixChangesTracker::kCopyfitChanges);
        tracker->IncrementAttributeChange(kTextAttrPointSizeBoss, -0.5, IPellixChangesTracker::kRuleFixChanges);
        // Paragraph trackers carry a layout record too, so that the readers meet its block.
        if (para)
            tracker->IncrementLayoutChange({IPellixChangesTracker::kFrameHeight, uid, 0}, 100, 9.6,
                                           IPellixChangesTracker::kRuleFixChanges);
        auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
        list->ApplyAttribute(tracker);
        Utils<ITextAttrUtils> utils;
        const int32 length = std::min<int32>(model->TotalLength() - 1, 5);
        InterfacePtr<ICommand> cmd(utils->BuildApplyTextAttrCmd(model, RangeData(0, length), list,
                                                                para ? kParaAttrStrandBoss : kCharAttrStrandBoss));
        if (cmd) (void)CmdUtils::ProcessCommand(cmd);  // a refused tracker only leaves the seed without it
    }
}

// Builds, fills and saves one saved-document seed; false when the description builds no document.
bool MakeSavedSeed(const std::string& json, const fs::path& path, int variant) {
    host::desc::Built built;
    if (host::desc::Read(json, &built) != kSuccess) return false;
    IDataBase* db = built.document.GetDataBase();
    InterfacePtr<IDocument> doc(built.document, UseDefaultIID());
    AddStyleAndRules(db, variant);
    ChangePreferences(doc->GetDocWorkSpace(), variant);
    TrackChanges(db, built, variant);
    const bool saved = App()->SaveDocumentAs(doc, path.string()) == kSuccess;
    (void)App()->CloseDocument(doc);  // a document that does not close only stays open until the end
    if (saved && fs::file_size(path) > kLargestSavedSeed) fs::remove(path);
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: corvane-fuzz-seeds SOURCE_DIR OUT_DIR\n");
        return 2;
    }
    const fs::path source = argv[1], out = argv[2];
    fs::create_directories(out / "description");
    fs::create_directories(out / "saved-document");
    const std::map<std::string, std::string> descriptions = CollectDescriptions(source);
    for (const auto& [name, json] : descriptions) WriteBytes(out / "description" / (name + ".json"), json);

    std::string error;
    if (host::app::Session::Start() != kSuccess ||
        host::app::Session::LoadPlugIns(CORVANE_PLUGIN_DIR, &error) != kSuccess) {
        std::fprintf(stderr, "corvane-fuzz-seeds: the session did not start: %s\n", error.c_str());
        return 1;
    }
    int saved = 0, variant = 0;
    for (const auto& [name, json] : descriptions)
        if (json.size() <= 4096 && MakeSavedSeed(json, out / "saved-document" / (name + ".crv"), variant++)) ++saved;
    host::app::Session::End();
    std::printf("corvane-fuzz-seeds: %zu descriptions, %d saved documents in %s\n", descriptions.size(), saved,
                out.string().c_str());
    return 0;
}
