// Rolling back one small change costs the same in a database of 100 objects and of 100,000 objects:
// the journal holds the before-image of the one object changed, never an image of the database.
#include "support/HostSession.h"

#include "cmd/ICommand.h"
#include "db/DataBase.h"
#include "db/IPMStream.h"
#include "objmodel/ObjectModel.h"

#include <benchmark/benchmark.h>

namespace {

constexpr ClassID kBenchItemBoss{0x7F030001};
constexpr PMIID IID_IBENCHITEM{0x7F030001};
constexpr ImplementationID kBenchItemImpl{0x7F030001};

class IBenchItem : public IPMUnknown {
public:
    enum { kDefaultIID = 0x7F030001 };
    virtual void Set(int32 v) = 0;
};

class BenchItem final : public CPMUnknown<IBenchItem> {
public:
    explicit BenchItem(IPMUnknown* boss) : CPMUnknown<IBenchItem>(boss) {}
    void Set(int32 v) override {
        PreDirty();
        fValue = v;
    }
    void ReadWrite(IPMStream* s, ImplementationID) {
        s->XferInt32(fValue);
        s->XferString(fName);
    }

private:
    int32 fValue = 0;
    PMString fName{"a small persistent object"};
};

CREATE_PERSIST_PMINTERFACE(BenchItem, kBenchItemImpl);
HOST_CLASS({kBenchItemBoss, kInvalidClass, {{IID_IBENCHITEM, kBenchItemImpl}}, "kBenchItemBoss"});

struct BenchDataBase {
    explicit BenchDataBase(int64_t n) {
        for (int64_t i = 0; i < n; ++i) uids.push_back(db.NewUID(kBenchItemBoss));
        target = InterfacePtr<IBenchItem>(&db, uids[uids.size() / 2], IID_IBENCHITEM);
    }
    HostSession session;
    host::db::DataBase db{PMString("bench")};
    std::vector<UID> uids;
    InterfacePtr<IBenchItem> target;
};

// Change one object inside an abortable sequence and abort it.
void BM_AbortOneChange(benchmark::State& state) {
    BenchDataBase b(state.range(0));
    int32 v = 0;
    for (auto _ : state) {
        ICommandSequence* seq = CmdUtils::BeginAbortableCmdSeq();
        b.target->Set(++v);
        CmdUtils::AbortCommandSequence(seq);
    }
}
BENCHMARK(BM_AbortOneChange)->Arg(100)->Arg(100000);

// Change one object in a sequence, then undo and redo it.
void BM_UndoRedoOneChange(benchmark::State& state) {
    BenchDataBase b(state.range(0));
    int32 v = 0;
    {
        CmdUtils::SequenceContext seq;
        b.target->Set(++v);
    }
    for (auto _ : state) {
        if (CmdUtils::Undo() != kSuccess || CmdUtils::Redo() != kSuccess) {
            state.SkipWithError("nothing to undo or redo");
            break;
        }
    }
}
BENCHMARK(BM_UndoRedoOneChange)->Arg(100)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
