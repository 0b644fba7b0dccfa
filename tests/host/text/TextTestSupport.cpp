/*
 * Gives the text tests a set of test-only attribute classes and two helpers to reach them. A
 * persistent tracker keeps a map from int32 keys to summed doubles. An attribute report is built
 * from a template over two flags: paragraph or character strand, and marker or tracker. A comparer
 * compares trackers by their smallest key alone. Each implementation is registered under its own
 * ID and bound to four host classes. MakeTracker builds an attribute of one of those classes and
 * fills it, and ValueAt asks a story's compose scanner which attribute of a class holds at one
 * character and reads it as a real.
 */
#include "TextTestSupport.h"

#include "db/IPMStream.h"
#include "objmodel/HostClasses.h"
#include "objmodel/ObjectModel.h"
#include "text/IAttrReport.h"

namespace {

constexpr ImplementationID kTestTrackerImpl{0x7F0A0001};
constexpr ImplementationID kTestCharReportImpl{0x7F0A0002};
constexpr ImplementationID kTestParaReportImpl{0x7F0A0003};
constexpr ImplementationID kTestMarkerReportImpl{0x7F0A0004};
constexpr ImplementationID kTestCompareImpl{0x7F0A0005};

class TestTracker final : public CPMUnknown<ITestTracker> {
public:
    using CPMUnknown::CPMUnknown;
    // A key not yet present starts at 0 through the map's default, so Add(3, 1.5) twice leaves 3.0
    // under key 3.
    void Add(int32 key, double delta) override { fEntries[key] += delta; }
    double Get(int32 key) const override {
        auto it = fEntries.find(key);
        // An absent key reads as 0, the same as a key whose deltas summed to zero.
        return it == fEntries.end() ? 0 : it->second;
    }
    const std::map<int32, double>& Entries() const override { return fEntries; }
    // The same routine streams both ways: the count comes first, then one key and real pair per
    // entry, written in ascending key order because the map is ordered.
    void ReadWrite(IPMStream* s, ImplementationID) {
        // On writing this is the real count. On reading it is overwritten by the value streamed
        // in.
        int32 n = static_cast<int32>(fEntries.size());
        s->XferInt32(n);
        if (s->IsReading()) {
            // Clearing before reading means streamed entries replace the old ones instead of
            // merging with them. If the stream refuses the count, the tracker stays empty.
            fEntries.clear();
            if (!s->CheckCount(n, 12)) return;
            for (int32 i = 0; i < n; ++i) {
                int32 k = 0;
                PMReal v;
                s->XferInt32(k);
                s->XferReal(v);
                // If a key appears twice in the stream, the later value wins.
                fEntries[k] = v.Get();
            }
            return;
        }
        for (auto& [k, v] : fEntries) {
            // The loop copies into locals because the Xfer calls write through their argument on
            // reading, and the map's key is const.
            int32 key = k;
            PMReal r = v;
            s->XferInt32(key);
            s->XferReal(r);
        }
    }

private:
    std::map<int32, double> fEntries;
};

// Reports like the plug-in's: trackers last through style changes, cannot be in a named style and draw
// an adornment when they hold something; the marker always draws and does not survive replace.
template <bool Para, bool Marker>
class TestReport final : public CPMUnknown<IAttrReport> {
public:
    using CPMUnknown::CPMUnknown;
    bool16 IsParagraphAttribute() override { return Para; }
    // Only the marker variant is dropped by a style change, asks for automatic continuation, may
    // sit in a style and is dropped by replace; the tracker variants answer the opposite.
    bool16 LastsThroughStyleChange() override { return !Marker; }
    bool16 AutomaticContinuation() override { return Marker; }
    bool16 CanBeInStyle() override { return Marker; }
    // Zero: none of these reports asks for recomposition.
    int16 RequiresRecomposition() override { return 0; }
    // With no drawing style nothing happens. Otherwise the class is always registered: with
    // kTestAdornment for the marker or a tracker holding entries, and with kInvalidClass for an
    // empty tracker, since ?: binds looser than ||.
    void TellComposition(ICompositionStyle*, IDrawingStyle* drawing) override {
        if (!drawing) return;
        // On the marker class this query finds no tracker, so only the Marker flag decides.
        InterfacePtr<ITestTracker> t(this, UseDefaultIID());
        drawing->AddTextAdornment(::GetClass(this),
                                  Marker || (t && !t->Entries().empty()) ? kTestAdornment : kInvalidClass, nullptr);
    }
    void AppendDescription(PMString*, IDataBase*, const AttributeBossList*) override {}
    bool16 SurvivesReplace() override { return !Marker; }
};

class TestCompare final : public CPMUnknown<IAttrCompare> {
public:
    using CPMUnknown::CPMUnknown;
    // Both sides must carry a tracker. The values are ignored: {2: 1.0, 5: 3.0} equals {2: 9.0},
    // because both have smallest key 2, and two empty trackers compare equal through -1.
    bool16 IsEqual(const IPMUnknown* other) const override {
        InterfacePtr<ITestTracker> a(this, UseDefaultIID()), b(other, UseDefaultIID());
        if (!a || !b) return kFalse;
        auto first = [](const ITestTracker* t) { return t->Entries().empty() ? -1 : t->Entries().begin()->first; };
        return first(a) == first(b);
    }
};

// Only the tracker is persistent, so ReadWrite is what carries its entries through the database.
// The reports and the comparer hold no state.
CREATE_PERSIST_PMINTERFACE(TestTracker, kTestTrackerImpl);
using TestCharReport = TestReport<false, false>;
using TestParaReport = TestReport<true, false>;
using TestMarkerReport = TestReport<false, true>;
CREATE_PMINTERFACE(TestCharReport, kTestCharReportImpl);
CREATE_PMINTERFACE(TestParaReport, kTestParaReportImpl);
CREATE_PMINTERFACE(TestMarkerReport, kTestMarkerReportImpl);
CREATE_PMINTERFACE(TestCompare, kTestCompareImpl);

HOST_CLASS({kTestCharTrackerAttr,
            kInvalidClass,
            {{IID_ITESTTRACKER, kTestTrackerImpl}, {IID_IATTRREPORT, kTestCharReportImpl}},
            "test char tracker"});
HOST_CLASS({kTestParaTrackerAttr,
            kInvalidClass,
            {{IID_ITESTTRACKER, kTestTrackerImpl}, {IID_IATTRREPORT, kTestParaReportImpl}},
            "test para tracker"});
// The marker class has no tracker interface, so MakeTracker gives it no entries.
HOST_CLASS({kTestMarkerAttr, kInvalidClass, {{IID_IATTRREPORT, kTestMarkerReportImpl}}, "test marker"});
// Same as the character tracker, plus IAttrCompare, so equality for this class comes from the
// first key alone.
HOST_CLASS({kTestComparedAttr,
            kInvalidClass,
            {{IID_ITESTTRACKER, kTestTrackerImpl},
             {IID_IATTRREPORT, kTestCharReportImpl},
             {IID_IATTRCOMPARE, kTestCompareImpl}},
            "test compared"});

}  // namespace

// Returns one reference to the caller: the InterfacePtr drops its own when it leaves scope, and
// QueryInterface adds the one handed back.
IPMUnknown* MakeTracker(ClassID cls, std::map<int32, double> entries) {
    InterfacePtr<ITestTracker> t(static_cast<ITestTracker*>(CreateObject(cls, IID_ITESTTRACKER)));
    // A class without a tracker, such as the marker, still gets an object, and the entries are
    // ignored.
    if (!t) return CreateObject(cls, IID_IUNKNOWN);
    for (auto& [k, v] : entries) t->Add(k, v);
    return t->QueryInterface(IID_IUNKNOWN);
}

double ValueAt(const ITextModel* model, TextIndex index, ClassID cls) {
    InterfacePtr<IComposeScanner> scanner(model, UseDefaultIID());
    // -9999 comes back unchanged when the story has no compose scanner.
    PMReal v = -9999;
    if (!scanner) return v;
    // The range [index, index + 1) asks about the single character at index.
    InterfacePtr<IPMUnknown> attr(scanner->QueryAttributeAt(index, index + 1, cls, IID_IUNKNOWN));
    TextAttr::GetAsReal(attr, &v);
    return v;
}
