// The shared core of a story: its data, listeners and the attribute resolution used by the compose scanner
// and the run iterator. Strands and journal entries hold the core, so they stay safe after the story object
// is gone. Internal to the text model.
#pragma once

#include "text/ITextModel.h"
#include "text/StoryData.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <memory>
#include <span>
#include <vector>

class IDataBase;

namespace host::text {

// A counter that every change of a style or of the document defaults increments (cached resolutions are
// thrown away when it moves).
uint64 TextStyleGeneration();
void BumpTextStyleGeneration();

// Every story of the document hears that its composition depends on changed styles.
void DamageAllStories(IDataBase* db);

// Resolves attribute values: override -> paragraph style chain -> root style -> document defaults -> the
// host's built-in default. Caches flattened styles until the style generation moves.
class AttrResolver {
public:
    explicit AttrResolver(IDataBase* db) : fDataBase(db) {}
    // The attribute in effect for `cls`, given the character run's and the paragraph run's values; no
    // reference added (valid while the story and its styles are unchanged). Nil when nothing defines it.
    const IPMUnknown* Resolve(ClassID cls, const AttrListPtr& charAttrs, const ParaVal& para) const;
    // The attribute of `cls` in a paragraph style (chain, root, defaults, built-in), no reference added.
    const IPMUnknown* ResolveInStyle(ClassID cls, UID style) const;
    // What Resolve answers for each class of `byClass` (the classes in ascending order, each with its slot in
    // `out`), reading each list once instead of once per class.
    void ResolveAll(std::span<const std::pair<ClassID, uint32>> byClass, const AttrListPtr& charAttrs,
                    const ParaVal& para, std::span<const IPMUnknown*> out) const;

private:
    struct Flat {
        std::vector<std::pair<ClassID, const IPMUnknown*>> attrs;  // sorted by class
        std::vector<AttrListPtr> holders;                          // keep the lists alive
    };
    const Flat& FlatStyle(UID style) const;

    IDataBase* fDataBase;
    mutable uint64 fGeneration = ~uint64(0);
    mutable std::map<UID, Flat> fCache;
};

struct StoryCore {
    StoryData data;
    std::vector<ITextModelListener*> listeners;
    const ITextModel* model = nullptr;  // nil once the story object is gone
    IDataBase* db = nullptr;
    UID uid;
    UID frameList;
    mutable std::unique_ptr<AttrResolver> resolver;

    const AttrResolver& Resolver() const {
        if (!resolver) resolver = std::make_unique<AttrResolver>(db);
        return *resolver;
    }
    // The attribute of `cls` in effect at `pos` (no reference added); nil outside the story.
    const IPMUnknown* ResolveAt(TextIndex pos, ClassID cls) const;
    void Notify(TextIndex start, int32 length, int32 delta) const;
    bool Alive() const { return model != nullptr; }
};

using StoryCorePtr = std::shared_ptr<StoryCore>;
// The core of a story object (nil for anything else).
StoryCorePtr GetStoryCore(const IPMUnknown* model);

// The host's built-in default attribute of a host class (shared, immutable); nil for other classes.
const IPMUnknown* HostDefaultAttr(ClassID cls);

}  // namespace host::text
