// The model's check of an opened database: the tracked-change records of its stories' text are whole. A record
// (a change tracker, an attribute of a character or paragraph run) that cannot be read is kept as far as it was
// read, and one that lists what no change could have made would set values no text ever had; left so, the text
// keeps changes that nothing records, and removing every change would say it did while leaving them. Such a
// file is refused on open, naming the story and the characters whose record is wrong:
//   - a record whose data is corrupt, missing, of a later version, or of a class of this plug-in it does not know;
//   - a record of the other strand's kind (a paragraph record on a character run), or one holding an attribute
//     of the other strand;
//   - an amount that is not a finite number or is larger than the span of the attribute's limits;
//   - a frame-height or row-keep entry whose original or amount no frame or row could have.
#include "model/catalogue/AttributeCatalogue.h"
#include "model/interfaces/IPellixChangesTracker.h"
#include "model/interfaces/ModelIDs.h"

#include "base/IdentifierText.h"
#include "db/IOpenCheck.h"
#include "objmodel/IDataBase.h"
#include "text/AttributeBossList.h"
#include "text/IStoryList.h"
#include "text/IStrand.h"
#include "text/ITextAttr.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace corvane::model {
namespace {

using Tracker = IPellixChangesTracker;

std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// An attribute as a message names it: the host's name, else its class.
std::string AttributeText(ClassID cls) {
    const TextAttrClassInfo* info = TextAttr::GetHostClassInfo(cls);
    return info && info->name && *info->name ? std::string(info->name)
                                             : "the attribute of class " + IdentifierText(cls);
}

const char* StrandText(ClassID strand) { return strand == kParaAttrStrandBoss ? "paragraph" : "character"; }

// What is wrong with the attribute entries of one set of a tracker kept on `strand`; empty when nothing is.
std::string WrongEntries(const Tracker* tracker, Tracker::PellixChangesType type, ClassID strand) {
    for (auto it = tracker->GetIterator(type); it && it->HasNext();) {
        ClassID cls;
        PMReal amount;
        it->Next(&cls, &amount);
        ClassID holds = AttributeStrand(cls);
        if (!holds.IsValid()) holds = TextAttr::GetStrandOf(cls);
        // A class whose strand no one knows is kept: removing it changes nothing.
        if (holds.IsValid() && holds != strand)
            return std::string("holds a change of ") + AttributeText(cls) + ", a " + StrandText(holds) +
                   " attribute, which " + StrandText(strand) + " text does not have";
        if (!IsPossibleChangeAmount(cls, amount.Get()))
            return "records a change of " + AttributeText(cls) + " by " + Number(amount.Get()) +
                   ", which no change of it can be";
    }
    return std::string();
}

// The farthest from 0 that the host lets a coordinate of a layout lie, in points (its setters refuse more, and so
// does opening a saved document): no frame is higher, and no row keep value larger.
constexpr double kLargest = 1e6;

// What is wrong with the layout entries of one set; empty when nothing is. A frame's height lies from 0 to the
// largest coordinate; a row's keep value is -1 (none) or more.
std::string WrongLayout(const Tracker* tracker, Tracker::PellixChangesType type) {
    for (const Tracker::LayoutChange& c : tracker->GetLayoutChanges(type)) {
        const double original = c.original.Get(), amount = c.delta.Get();
        const double lowest = c.target.kind == Tracker::kFrameHeight ? 0 : -1;
        if (std::isfinite(original) && std::isfinite(amount) && original >= lowest && original <= kLargest &&
            std::fabs(amount) <= kLargest)
            continue;
        return std::string("records a change of ") +
               (c.target.kind == Tracker::kFrameHeight ? "the height of frame " : "the keep value of a row of table ") +
               IdentifierText(c.target.object) + " from " + Number(original) + " by " + Number(amount) +
               ", which it could not have";
    }
    return std::string();
}

// What is wrong with the record `attr` found on a run of `strand`; empty when nothing is, or when it is no record.
std::string WrongRecord(const IPMUnknown* attr, ClassID strand) {
    const ClassID stored = TextAttr::GetStoredClass(attr);
    if (stored != kPellixCharChangesAttrBoss && stored != kPellixParaChangesAttrBoss) {
        // A class of this plug-in that it does not declare was written by no version it can read.
        const bool ours = (stored.Get() & ~uint32(0xFF)) == kCorvaneModelPrefix;
        return ours && stored != ::GetClass(attr)
                   ? "is of class " + IdentifierText(stored) + ", which this version does not know"
                   : std::string();
    }
    const ClassID holds = stored == kPellixParaChangesAttrBoss ? kParaAttrStrandBoss : kCharAttrStrandBoss;
    if (holds != strand) return std::string("is a ") + StrandText(holds) + " record on " + StrandText(strand) + " text";
    InterfacePtr<Tracker> tracker(attr, UseDefaultIID());
    if (!tracker) return "cannot be read";
    switch (tracker->GetStoredState()) {
    case Tracker::kMadeInMemory: return "holds no data";
    case Tracker::kReadDamaged: return "cannot be read (its data is corrupt)";
    case Tracker::kReadOfLaterVersion: return "was written by a later version, which this version cannot read";
    case Tracker::kReadCleanly: break;
    }
    for (Tracker::PellixChangesType type : {Tracker::kRuleFixChanges, Tracker::kCopyfitChanges}) {
        if (std::string wrong = WrongEntries(tracker, type, strand); !wrong.empty()) return wrong;
        if (std::string wrong = WrongLayout(tracker, type); !wrong.empty()) return wrong;
    }
    return std::string();
}

// What is wrong with the records of one strand of a story; empty when nothing is.
std::string WrongRecords(const ITextModel* model, ClassID strandClass) {
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(model->QueryStrand(strandClass, IID_IATTRIBUTESTRAND)));
    if (!strand) return std::string();
    const int32 total = model->TotalLength();
    for (TextIndex at = 0; at < total;) {
        int32 length = 0;
        const boost::shared_ptr<const AttributeBossList> list = strand->GetLocalOverrides(at, &length);
        length = std::max(length, 1);
        for (int32 i = 0; list && i < list->CountBosses(); ++i)
            if (std::string wrong = WrongRecord(list->GetBossN(i), strandClass); !wrong.empty())
                return std::to_string(length) + (length == 1 ? " character" : " characters") + " from index " +
                       std::to_string(at) + ": the record of tracked changes of its " + StrandText(strandClass) +
                       (length == 1 ? "" : "s") + " " + wrong;
        at += length;
    }
    return std::string();
}

class ChangeRecordCheck final : public CPMUnknown<IOpenCheck> {
public:
    explicit ChangeRecordCheck(IPMUnknown* boss) : CPMUnknown<IOpenCheck>(boss) {}

    bool16 CheckOpened(IDataBase* db, PMString* message) override {
        if (!db) return kTrue;
        InterfacePtr<IStoryList> stories(db, db->GetRootUID(), UseDefaultIID());
        for (int32 n = 0; stories && n < stories->GetUserAccessibleStoryCount(); ++n) {
            const UID uid = stories->GetNthUserAccessibleStoryUID(n);
            InterfacePtr<ITextModel> model(db, uid, UseDefaultIID());
            if (!model) continue;
            for (ClassID strand : {kCharAttrStrandBoss, kParaAttrStrandBoss}) {
                const std::string wrong = WrongRecords(model, strand);
                if (wrong.empty()) continue;
                if (message)
                    *message = PMString("the tracked changes are corrupt: story " + std::to_string(n + 1) +
                                        " (object " + IdentifierText(uid) + "), " + wrong);
                return kFalse;
            }
        }
        return kTrue;
    }
};

}  // namespace
}  // namespace corvane::model

CREATE_PMINTERFACE(corvane::model::ChangeRecordCheck, kPellixChangeRecordCheckImpl);
