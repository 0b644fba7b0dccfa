// A node of the rules panel's list: one 32-bit integer, the index of a rule in the working copy (the root holds
// -1, so no rule has a negative index).
#pragma once

#include "db/IPMStream.h"
#include "ui/ITreeView.h"

class IntNodeID final : public NodeIDClass {
public:
    static constexpr int32 kNodeType = 6;
    explicit IntNodeID(int32 value = 0) : fValue(value) {}
    static NodeID Create(int32 value) { return NodeID(new IntNodeID(value)); }
    int32 Get() const { return fValue; }
    int32 GetNodeType() const override { return kNodeType; }
    int32 Compare(const NodeIDClass* other) const override {
        if (!other) return 1;
        if (other->GetNodeType() != kNodeType) return kNodeType < other->GetNodeType() ? -1 : 1;
        const int32 o = static_cast<const IntNodeID*>(other)->fValue;
        return fValue < o ? -1 : (fValue > o ? 1 : 0);
    }
    NodeIDClass* Clone() const override { return new IntNodeID(fValue); }
    void Read(IPMStream* stream) override { stream->XferInt32(fValue); }
    void Write(IPMStream* stream) const override {
        int32 v = fValue;
        stream->XferInt32(v);
    }

private:
    int32 fValue;
};
