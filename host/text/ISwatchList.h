// Swatches: a colour swatch and the swatch list of a workspace (0x1F03). Persistent; the setters call
// PreDirty first (use them inside commands).
#pragma once

#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UIDRef.h"
#include "objmodel/IPMUnknown.h"
#include "text/TextIDs.h"

// A colour swatch (ISwatchInfo on kSwatchBoss): name and RGB components 0..1.
class ISwatchInfo : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70040032 };
    virtual PMString GetName() const = 0;
    virtual K2Vector<PMReal> GetRGB() const = 0;
    virtual void Set(const PMString& name, const K2Vector<PMReal>& rgb) = 0;
};

// On a workspace (0x1F03): its swatches. The user-interface colours (a fixed table of named colours,
// indices 0..kUIColorCount-1) are created as swatches on first use.
class ISwatchList : public IPMUnknown {
public:
    enum { kDefaultIID = 0x1F03 };
    static constexpr int32 kUIColorCount = 24;
    virtual int32 GetSwatchCount() const = 0;
    virtual UID GetNthSwatch(int32 n) const = 0;
    virtual UID FindSwatch(const PMString& name) const = 0;
    virtual void AppendSwatch(UID swatch) = 0;
    // The swatch of UI colour `index` (created in the workspace's database when missing, which changes
    // the database: call inside a command); kInvalidUID for an index outside the table.
    virtual UID GetUIColorSwatch(int32 index) = 0;
    // The name and RGB of UI colour `index` (false outside the table).
    static bool GetUIColor(int32 index, PMString* name, K2Vector<PMReal>* rgb);
};
