// Host attribute classes: their table of limits and defaults, value implementations, reports, creation and
// comparison.
#include "text/ITextAttr.h"

#include "objmodel/Boss.h"
#include "objmodel/HostClasses.h"
#include "objmodel/ObjectModel.h"
#include "text/AttrStream.h"
#include "text/AttributeBossList.h"
#include "text/IAttrReport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kTol = 1e-8;
constexpr ClassID kChar = kCharAttrStrandBoss;
constexpr ClassID kPara = kParaAttrStrandBoss;
using K = TextAttrClassInfo;

std::vector<TextAttrClassInfo> MakeTable() {
    const double big = 8640;  // the largest distance a layout uses (120 inches)
    std::vector<TextAttrClassInfo> t = {
        {kTextAttrPointSizeBoss, kChar, K::kReal, 0.1, 1296, 12, "", "point size"},
        {kTextAttrTrackingBoss, kChar, K::kReal, -1, 10, 0, "", "tracking"},
        {kTextAttrXGlyphScaleBoss, kChar, K::kReal, 0.01, 10, 1, "", "horizontal scale"},
        {kTextAttrYGlyphScaleBoss, kChar, K::kReal, 0.01, 10, 1, "", "vertical scale"},
        {kTextAttrLeadingBoss, kChar, K::kReal, -1, 5000, -1, "", "leading"},
        {kTextAttrFontFamilyBoss, kChar, K::kString, 0, 0, 0, "Liberation Serif", "font family"},
        {kTextAttrFontStyleBoss, kChar, K::kString, 0, 0, 0, "Regular", "font style"},
        {kTextAttrAutoLeadingBoss, kPara, K::kReal, 0, 5, 1.2, "", "auto leading"},
        {kTextAttrSpaceBeforeBoss, kPara, K::kReal, 0, big, 0, "", "space before"},
        {kTextAttrSpaceAfterBoss, kPara, K::kReal, 0, big, 0, "", "space after"},
        // Space between may be negative: it takes from the space after and before around it (their sum is never
        // below 0), and a repair may make it so.
        {kTextAttrSpaceBetweenParasBoss, kPara, K::kReal, -big, big, 0, "", "space between paragraphs"},
        {kTextAttrWordSpaceMinBoss, kPara, K::kReal, 0, 10, 0.8, "", "minimum word spacing"},
        {kTextAttrWordSpaceDesiredBoss, kPara, K::kReal, 0, 10, 1.0, "", "desired word spacing"},
        {kTextAttrWordSpaceMaxBoss, kPara, K::kReal, 0, 10, 1.33, "", "maximum word spacing"},
        {kTextAttrLetterSpaceMinBoss, kPara, K::kReal, -1, 5, 0, "", "minimum letter spacing"},
        {kTextAttrLetterSpaceDesiredBoss, kPara, K::kReal, -1, 5, 0, "", "desired letter spacing"},
        {kTextAttrLetterSpaceMaxBoss, kPara, K::kReal, -1, 5, 0, "", "maximum letter spacing"},
        {kTextAttrGlyphScaleMinBoss, kPara, K::kReal, 0.5, 2, 1, "", "minimum glyph scaling"},
        {kTextAttrGlyphScaleDesiredBoss, kPara, K::kReal, 0.5, 2, 1, "", "desired glyph scaling"},
        {kTextAttrGlyphScaleMaxBoss, kPara, K::kReal, 0.5, 2, 1, "", "maximum glyph scaling"},
        {kTextAttrMinSpaceBeforeFootnoteBoss, kPara, K::kReal, 0, big, 0, "", "minimum space before footnote"},
        {kTextAttrKeepLinesTogetherBoss, kPara, K::kBoolean, 0, 1, 0, "", "keep lines together"},
        {kTextAttrKeepFirstLinesBoss, kPara, K::kInt16, 1, 50, 2, "", "keep first lines"},
        {kTextAttrKeepLastLinesBoss, kPara, K::kInt16, 1, 50, 2, "", "keep last lines"},
        {kTextAttrKeepWithNextBoss, kPara, K::kInt16, 0, 5, 0, "", "keep with next lines"},
        {kTextAttrKeepBoss, kPara, K::kBoolean, 0, 1, 0, "", "keep"},
        {kTextAttrKeepRowsTogetherBoss, kPara, K::kRowInt32, 0, 1000000, 0, "", "keep rows together"},
        {kTextAttrGridAlignmentBoss, kPara, K::kGrid, 0, 4, 0, "", "grid alignment"},
        {kTextAttrGridSecondBoss, kPara, K::kBoolean, 0, 1, 0, "", "first line only on grid"},
        {kTextAttrDropCapCharStyleBoss, kPara, K::kUID, 0, 0, 0, "", "drop cap character style"},
        {kTextAttrBulletCharStyleBoss, kPara, K::kUID, 0, 0, 0, "", "bullet character style"},
        {kTextAttrAlignmentBoss, kPara, K::kInt16, 0, 4, 0, "", "alignment"},
        {kTextAttrLeftIndentBoss, kPara, K::kReal, -big, big, 0, "", "left indent"},
        {kTextAttrRightIndentBoss, kPara, K::kReal, -big, big, 0, "", "right indent"},
        {kTextAttrFirstLineIndentBoss, kPara, K::kReal, -big, big, 0, "", "first line indent"},
        {kTextAttrHyphenationBoss, kPara, K::kBoolean, 0, 1, 0, "", "hyphenation"},
        {kTextAttrStartPositionBoss, kPara, K::kInt16, 0, 3, 0, "", "start position"},
        {kTextAttrTabStopsBoss, kPara, K::kTabStops, 0, big, 0, "", "tab stops"},
    };
    std::sort(t.begin(), t.end(), [](const K& a, const K& b) { return a.cls < b.cls; });
    return t;
}

const std::vector<TextAttrClassInfo>& Table() {
    static const std::vector<TextAttrClassInfo> t = MakeTable();
    return t;
}

const TextAttrClassInfo* InfoOf(const Boss* boss) {
    return boss ? TextAttr::GetHostClassInfo(boss->GetClass()) : nullptr;
}

bool RealInLimits(const TextAttrClassInfo* info, double v) {
    if (!std::isfinite(v)) return false;
    if (!info) return true;
    if (info->cls == kTextAttrLeadingBoss && std::fabs(v + 1) < kTol) return true;  // auto leading
    double lo = info->cls == kTextAttrLeadingBoss ? 0 : info->minimum;
    return v >= lo - kTol && v <= info->maximum + kTol;
}

bool WholeInLimits(const TextAttrClassInfo* info, double v) { return info && v >= info->minimum && v <= info->maximum; }

// Every host value implementation: refuses changes once the attribute is applied.
class FrozenFlag {
public:
    virtual ~FrozenFlag() = default;
    bool fFrozen = false;
};

template <class I, class V>
class HostValue : public CPMUnknown<I>, public FrozenFlag {
public:
    explicit HostValue(IPMUnknown* boss) : CPMUnknown<I>(boss), fInfo(InfoOf(this->fBoss)) {}

protected:
    bool CanSet() const { return !fFrozen; }
    const TextAttrClassInfo* fInfo;
    V fValue{};
};

class TextAttrReal final : public HostValue<ITextAttrRealNumber, double> {
public:
    explicit TextAttrReal(IPMUnknown* boss) : HostValue(boss) { fValue = fInfo ? fInfo->defaultValue : 0; }
    PMReal GetRealNumber() const override { return fValue; }
    bool16 SetRealNumber(PMReal v) override {
        if (!CanSet() || (fInfo && !RealInLimits(fInfo, v.Get())) || !std::isfinite(v.Get())) return kFalse;
        fValue = v.Get();
        return kTrue;
    }
    bool16 GetLimits(PMReal* lo, PMReal* hi) const override {
        if (!fInfo) return kFalse;
        if (lo) *lo = fInfo->minimum;
        if (hi) *hi = fInfo->maximum;
        return kTrue;
    }
    void ReadWrite(IPMStream* s, ImplementationID) {
        PMReal v = fValue;
        s->XferReal(v);
        if (!s->IsReading()) return;
        // A value outside the attribute's limits is damage: the document is refused.
        if (RealInLimits(fInfo, v.Get())) {
            fValue = v.Get();
        } else {
            s->SetError(kCorruptDataError);
            fValue = fInfo->defaultValue;
        }
    }
};

template <class I, class V>
class WholeValue : public HostValue<I, V> {
public:
    using Base = HostValue<I, V>;
    explicit WholeValue(IPMUnknown* boss) : Base(boss) {
        this->fValue = static_cast<V>(this->fInfo ? this->fInfo->defaultValue : 0);
    }

    bool16 GetLimits(V* lo, V* hi) const override {
        if (!this->fInfo) return kFalse;
        if (lo) *lo = static_cast<V>(this->fInfo->minimum);
        if (hi) *hi = static_cast<V>(this->fInfo->maximum);
        return kTrue;
    }
    // The value in its own width; one read outside the class's limits is damage: the document is refused.
    void ReadWrite(IPMStream* s, ImplementationID) {
        V v = this->fValue;
        s->XferBytes(&v, sizeof v);
        if (!s->IsReading()) return;
        if (!this->fInfo || WholeInLimits(this->fInfo, v)) {
            this->fValue = v;
        } else {
            s->SetError(kCorruptDataError);
            this->fValue = static_cast<V>(this->fInfo->defaultValue);
        }
    }

protected:
    bool16 Set(V v) {
        if (!this->CanSet() || (this->fInfo && !WholeInLimits(this->fInfo, v))) return kFalse;
        this->fValue = v;
        return kTrue;
    }
};

class TextAttrBoolean final : public WholeValue<ITextAttrBoolean, bool16> {
public:
    using WholeValue::WholeValue;
    bool16 GetBoolean() const override { return fValue; }
    bool16 SetBoolean(bool16 v) override { return Set(v ? kTrue : kFalse); }
    bool16 GetLimits(int16* lo, int16* hi) const override {
        if (lo) *lo = 0;
        if (hi) *hi = 1;
        return kTrue;
    }
};

class TextAttrInt16 final : public WholeValue<ITextAttrInt16, int16> {
public:
    using WholeValue::WholeValue;
    int16 GetInt16() const override { return fValue; }
    bool16 SetInt16(int16 v) override { return Set(v); }
};

class TextAttrRowInt32 final : public WholeValue<ITextAttrRowInt32, int32> {
public:
    using WholeValue::WholeValue;
    int32 GetInt32() const override { return fValue; }
    bool16 SetInt32(int32 v) override { return Set(v); }
};

class TextAttrGrid final : public WholeValue<ITextAttrGridAlignment, int32> {
public:
    using WholeValue::WholeValue;
    int32 GetGridAlignment() const override { return fValue; }
    bool16 SetGridAlignment(int32 v) override { return Set(v); }
};

class TextAttrUID final : public HostValue<ITextAttrUID, UID> {
public:
    using HostValue::HostValue;
    UID GetUIDData() const override { return fValue; }
    bool16 SetUIDData(UID v) override {
        if (!CanSet()) return kFalse;
        fValue = v;
        return kTrue;
    }
    void ReadWrite(IPMStream* s, ImplementationID) { s->XferReference(fValue); }
};

class TextAttrString final : public HostValue<ITextAttrString, PMString> {
public:
    explicit TextAttrString(IPMUnknown* boss) : HostValue(boss) {
        fValue = PMString(fInfo ? fInfo->defaultString : "");
    }
    PMString GetString() const override { return fValue; }
    bool16 SetString(const PMString& v) override {
        if (!CanSet() || v.empty()) return kFalse;
        fValue = v;
        return kTrue;
    }
    void ReadWrite(IPMStream* s, ImplementationID) {
        s->XferString(fValue);
        if (s->IsReading() && fValue.empty() && fInfo) fValue = PMString(fInfo->defaultString);
    }
};

// A printable code point: not a control character, a surrogate or past the last code point.
bool Printable(int32 c) {
    return c >= 0x20 && c <= 0x10FFFF && !(c >= 0x7F && c < 0xA0) && !(c >= 0xD800 && c < 0xE000);
}

bool TabStopsValid(const TextAttrClassInfo* info, const std::vector<TextTabStop>& stops) {
    if (stops.size() > static_cast<size_t>(ITextAttrTabStops::kMaxStops)) return false;
    for (const TextTabStop& t : stops) {
        if (!RealInLimits(info, t.position.Get())) return false;
        if (t.alignment < TextTabStop::kLeft || t.alignment > TextTabStop::kDecimal) return false;
        if ((t.leader != 0 && !Printable(t.leader)) || !Printable(t.decimal)) return false;
    }
    return true;
}

class TextAttrTabStops final : public HostValue<ITextAttrTabStops, std::vector<TextTabStop>> {
public:
    using HostValue::HostValue;
    std::vector<TextTabStop> GetTabStops() const override { return fValue; }
    bool16 SetTabStops(const std::vector<TextTabStop>& stops) override {
        if (!CanSet() || !TabStopsValid(fInfo, stops)) return kFalse;
        fValue = stops;
        std::stable_sort(fValue.begin(), fValue.end(),
                         [](const TextTabStop& a, const TextTabStop& b) { return a.position < b.position; });
        return kTrue;
    }
    // The count, then each stop's position, alignment, leader and decimal character. A count or a stop that
    // could not have been written is damage: the document is refused.
    void ReadWrite(IPMStream* s, ImplementationID) {
        int32 count = static_cast<int32>(fValue.size());
        s->XferInt32(count);
        constexpr size_t kStopBytes = sizeof(double) + sizeof(int16) + 2 * sizeof(int32);
        if (s->IsReading() && (!s->CheckCount(count, kStopBytes) || count > ITextAttrTabStops::kMaxStops)) {
            s->SetError(kCorruptDataError);
            fValue.clear();
            return;
        }
        std::vector<TextTabStop> stops(static_cast<size_t>(count));
        if (!s->IsReading()) stops = fValue;
        for (TextTabStop& t : stops) {
            int16 alignment = t.alignment;
            s->XferReal(t.position);
            s->XferInt16(alignment);
            s->XferInt32(t.leader);
            s->XferInt32(t.decimal);
            t.alignment = static_cast<TextTabStop::Alignment>(alignment);
        }
        if (!s->IsReading()) return;
        const bool sorted = std::is_sorted(stops.begin(), stops.end(), [](const TextTabStop& a, const TextTabStop& b) {
            return a.position < b.position;
        });
        if (s->HasError() || !sorted || !TabStopsValid(fInfo, stops)) {
            s->SetError(kCorruptDataError);
            fValue.clear();
            return;
        }
        fValue = std::move(stops);
    }
};

// The report of every host attribute class.
class HostAttrReport final : public CPMUnknown<IAttrReport> {
public:
    using CPMUnknown::CPMUnknown;
    bool16 IsParagraphAttribute() override {
        const TextAttrClassInfo* info = InfoOf(fBoss);
        return info && info->strand == kParaAttrStrandBoss;
    }
    bool16 LastsThroughStyleChange() override { return kFalse; }
    bool16 AutomaticContinuation() override { return kTrue; }
    bool16 CanBeInStyle() override { return kTrue; }
    int16 RequiresRecomposition() override { return 1; }
    void TellComposition(ICompositionStyle*, IDrawingStyle*) override {}
    void AppendDescription(PMString* d, IDataBase*, const AttributeBossList*) override {
        const TextAttrClassInfo* info = InfoOf(fBoss);
        if (d && info) d->Append(info->name);
    }
};

CREATE_PERSIST_PMINTERFACE(TextAttrReal, kTextAttrRealImpl);
CREATE_PERSIST_PMINTERFACE(TextAttrBoolean, kTextAttrBooleanImpl);
CREATE_PERSIST_PMINTERFACE(TextAttrInt16, kTextAttrInt16Impl);
CREATE_PERSIST_PMINTERFACE(TextAttrRowInt32, kTextAttrRowInt32Impl);
CREATE_PERSIST_PMINTERFACE(TextAttrGrid, kTextAttrGridImpl);
CREATE_PERSIST_PMINTERFACE(TextAttrUID, kTextAttrUIDImpl);
CREATE_PERSIST_PMINTERFACE(TextAttrString, kTextAttrStringImpl);
CREATE_PERSIST_PMINTERFACE(TextAttrTabStops, kTextAttrTabStopsImpl);
CREATE_PMINTERFACE(HostAttrReport, kHostAttrReportImpl);

// The frozen flag of a boss entry, when the entry is a host value. The entry's implementation ID says which
// class it is, and the factory that made it that it is the host's own (not a plug-in's offered under that ID):
// attributes are frozen by the ten thousand, and a cast that searches the object's type to find out would cost
// more than the rest of applying them.
template <class C>
bool MadeAs(const Boss::Entry& e, ImplementationID id) {
    return e.implID == id && e.factory && e.factory->destroy == &ObjectModelDetail::Destroy<C>;
}

FrozenFlag* FrozenFlagOf(const Boss::Entry& e) {
    if (MadeAs<TextAttrReal>(e, kTextAttrRealImpl)) return static_cast<TextAttrReal*>(e.impl);
    if (MadeAs<TextAttrBoolean>(e, kTextAttrBooleanImpl)) return static_cast<TextAttrBoolean*>(e.impl);
    if (MadeAs<TextAttrInt16>(e, kTextAttrInt16Impl)) return static_cast<TextAttrInt16*>(e.impl);
    if (MadeAs<TextAttrRowInt32>(e, kTextAttrRowInt32Impl)) return static_cast<TextAttrRowInt32*>(e.impl);
    if (MadeAs<TextAttrGrid>(e, kTextAttrGridImpl)) return static_cast<TextAttrGrid*>(e.impl);
    if (MadeAs<TextAttrUID>(e, kTextAttrUIDImpl)) return static_cast<TextAttrUID*>(e.impl);
    if (MadeAs<TextAttrString>(e, kTextAttrStringImpl)) return static_cast<TextAttrString*>(e.impl);
    if (MadeAs<TextAttrTabStops>(e, kTextAttrTabStopsImpl)) return static_cast<TextAttrTabStops*>(e.impl);
    return nullptr;
}

struct KindBinding {
    PMIID iid;
    ImplementationID impl;
};

KindBinding BindingOf(TextAttrClassInfo::ValueKind kind) {
    switch (kind) {
    case K::kReal: return {IID_ITEXTATTRREALNUMBER, kTextAttrRealImpl};
    case K::kBoolean: return {IID_ITEXTATTRBOOLEAN, kTextAttrBooleanImpl};
    case K::kInt16: return {IID_ITEXTATTRINT16, kTextAttrInt16Impl};
    case K::kRowInt32: return {IID_ITEXTATTRROWINT32, kTextAttrRowInt32Impl};
    case K::kGrid: return {IID_ITEXTATTRGRIDALIGNMENT, kTextAttrGridImpl};
    case K::kUID: return {IID_ITEXTATTRUID, kTextAttrUIDImpl};
    case K::kString: return {IID_ITEXTATTRSTRING, kTextAttrStringImpl};
    case K::kTabStops: return {IID_ITEXTATTRTABSTOPS, kTextAttrTabStopsImpl};
    case K::kNone: break;
    }
    return {kInvalidInterfaceID, kInvalidImpl};
}

// One boss class per host attribute class: its value interface and the host report.
const int gRegisterAttrClasses = [] {
    for (const TextAttrClassInfo& info : Table()) {
        KindBinding b = BindingOf(info.kind);
        host::objmodel::HostResources().classes.push_back(
            ClassDecl{info.cls, kInvalidClass, {{b.iid, b.impl}, {IID_IATTRREPORT, kHostAttrReportImpl}}, info.name});
    }
    return 0;
}();

IPMUnknown* CreateChecked(ClassID cls, K::ValueKind kind) {
    const TextAttrClassInfo* info = TextAttr::GetHostClassInfo(cls);
    if (!info || info->kind != kind) return nullptr;
    return CreateObject(cls, BindingOf(kind).iid);
}

template <class I, class F>
IPMUnknown* CreateAndSet(ClassID cls, K::ValueKind kind, F&& set) {
    IPMUnknown* obj = CreateChecked(cls, kind);
    if (!obj) return nullptr;
    if (!set(static_cast<I*>(obj))) {
        obj->Release();
        return nullptr;
    }
    return obj;
}

}  // namespace

namespace TextAttr {

const TextAttrClassInfo* GetHostClassInfo(ClassID cls) {
    const auto& t = Table();
    auto it = std::lower_bound(t.begin(), t.end(), cls, [](const K& a, ClassID c) { return a.cls < c; });
    return it != t.end() && it->cls == cls ? &*it : nullptr;
}

const std::vector<TextAttrClassInfo>& GetHostClasses() { return Table(); }

ClassID GetStrandOf(ClassID cls) {
    if (const TextAttrClassInfo* info = GetHostClassInfo(cls)) return info->strand;
    if (!ObjectModel::IsClassKnown(cls)) return kInvalidClass;
    // A plug-in class: its report answers, on an object made to ask it.
    InterfacePtr<IPMUnknown> attr(CreateObject(cls, IID_IUNKNOWN));
    return attr ? GetStrandOf(attr.get()) : kCharAttrStrandBoss;
}

ClassID GetStrandOf(const IPMUnknown* attr) {
    const ClassID cls = ::GetClass(attr);
    if (const TextAttrClassInfo* info = GetHostClassInfo(cls)) return info->strand;
    if (!ObjectModel::IsClassKnown(cls)) return kInvalidClass;
    InterfacePtr<IAttrReport> report(attr, UseDefaultIID());
    if (!report) return kCharAttrStrandBoss;  // a class without a report behaves like a character attribute
    return report->IsParagraphAttribute() ? kParaAttrStrandBoss : kCharAttrStrandBoss;
}

IPMUnknown* CreateReal(ClassID cls, PMReal value) {
    return CreateAndSet<ITextAttrRealNumber>(cls, K::kReal,
                                             [&](ITextAttrRealNumber* a) { return a->SetRealNumber(value); });
}
IPMUnknown* CreateBoolean(ClassID cls, bool16 value) {
    return CreateAndSet<ITextAttrBoolean>(cls, K::kBoolean, [&](ITextAttrBoolean* a) { return a->SetBoolean(value); });
}
IPMUnknown* CreateInt16(ClassID cls, int16 value) {
    return CreateAndSet<ITextAttrInt16>(cls, K::kInt16, [&](ITextAttrInt16* a) { return a->SetInt16(value); });
}
IPMUnknown* CreateRowInt32(ClassID cls, int32 value) {
    return CreateAndSet<ITextAttrRowInt32>(cls, K::kRowInt32, [&](ITextAttrRowInt32* a) { return a->SetInt32(value); });
}
IPMUnknown* CreateGrid(ClassID cls, int32 value) {
    return CreateAndSet<ITextAttrGridAlignment>(cls, K::kGrid,
                                                [&](ITextAttrGridAlignment* a) { return a->SetGridAlignment(value); });
}
IPMUnknown* CreateUID(ClassID cls, UID value) {
    return CreateAndSet<ITextAttrUID>(cls, K::kUID, [&](ITextAttrUID* a) { return a->SetUIDData(value); });
}
IPMUnknown* CreateString(ClassID cls, const PMString& value) {
    return CreateAndSet<ITextAttrString>(cls, K::kString, [&](ITextAttrString* a) { return a->SetString(value); });
}

IPMUnknown* CreateTabStops(ClassID cls, const std::vector<TextTabStop>& stops) {
    return CreateAndSet<ITextAttrTabStops>(cls, K::kTabStops,
                                           [&](ITextAttrTabStops* a) { return a->SetTabStops(stops); });
}

IPMUnknown* Create(ClassID cls) { return CreateObject(cls, IID_IUNKNOWN); }

bool GetAsReal(const IPMUnknown* attr, PMReal* value) {
    if (!attr || !value) return false;
    if (InterfacePtr<ITextAttrRealNumber> r(attr, UseDefaultIID()); r) {
        *value = r->GetRealNumber();
        return true;
    }
    if (InterfacePtr<ITextAttrBoolean> b(attr, UseDefaultIID()); b) {
        *value = b->GetBoolean() ? 1.0 : 0.0;
        return true;
    }
    if (InterfacePtr<ITextAttrInt16> i(attr, UseDefaultIID()); i) {
        *value = i->GetInt16();
        return true;
    }
    if (InterfacePtr<ITextAttrRowInt32> w(attr, UseDefaultIID()); w) {
        *value = w->GetInt32();
        return true;
    }
    if (InterfacePtr<ITextAttrGridAlignment> g(attr, UseDefaultIID()); g) {
        *value = g->GetGridAlignment();
        return true;
    }
    return false;
}

bool AreEqual(const IPMUnknown* a, const IPMUnknown* b) {
    if (!a || !b) return false;
    const Boss* ba = a->GetBossObject();
    const Boss* bb = b->GetBossObject();
    if (ba == bb) return true;
    if (!ba || !bb || ba->GetClass() != bb->GetClass()) return false;
    if (const TextAttrClassInfo* info = GetHostClassInfo(ba->GetClass())) {
        switch (info->kind) {
        case K::kString: {
            InterfacePtr<ITextAttrString> sa(a, UseDefaultIID()), sb(b, UseDefaultIID());
            return sa && sb && sa->GetString() == sb->GetString();
        }
        case K::kUID: {
            InterfacePtr<ITextAttrUID> ua(a, UseDefaultIID()), ub(b, UseDefaultIID());
            return ua && ub && ua->GetUIDData() == ub->GetUIDData();
        }
        case K::kTabStops: {
            InterfacePtr<ITextAttrTabStops> ta(a, UseDefaultIID()), tb(b, UseDefaultIID());
            return ta && tb && ta->GetTabStops() == tb->GetTabStops();
        }
        default: {
            PMReal va, vb;
            return GetAsReal(a, &va) && GetAsReal(b, &vb) && va == vb;
        }
        }
    }
    if (InterfacePtr<IAttrCompare> cmp(a, UseDefaultIID()); cmp) return cmp->IsEqual(b);
    return host::text::AttrStream::Bytes(a) == host::text::AttrStream::Bytes(b);
}

void Freeze(const IPMUnknown* attr) {
    const Boss* boss = attr ? attr->GetBossObject() : nullptr;
    if (!boss) return;
    for (const Boss::Entry& e : boss->GetEntries())
        if (FrozenFlag* f = FrozenFlagOf(e)) f->fFrozen = true;
}

bool IsFrozen(const IPMUnknown* attr) {
    const Boss* boss = attr ? attr->GetBossObject() : nullptr;
    if (!boss) return false;
    for (const Boss::Entry& e : boss->GetEntries())
        if (const FrozenFlag* f = FrozenFlagOf(e)) return f->fFrozen;
    return false;
}

}  // namespace TextAttr
