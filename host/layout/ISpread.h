// Spreads, pages, layers and master spreads of a document.
//
// On the document (kDocBoss): ISpreadList 0x501 (the spreads in order), ILayerList 0x301 (document layers;
// layer 0 is the pages layer, which layout walks skip), IMasterSpreadList (the master spreads) and
// IBaselineGrid (the document's baseline grid). Every spread has one spread layer per document layer, in
// the same order: its child n (IHierarchy) belongs to document layer n. A spread's pages are the children of
// its layer 0; page items lie on the other layers.
#pragma once

#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/UIDRef.h"
#include "layout/LayoutIDs.h"
#include "objmodel/IPMUnknown.h"

class ISpreadList : public IPMUnknown {
public:
    enum { kDefaultIID = 0x501 };
    virtual int32 GetSpreadCount() const = 0;
    virtual UID GetNthSpreadUID(int32 n) const = 0;            // kInvalidUID outside the list
    virtual int32 GetSpreadIndex(UID spread) const = 0;        // -1 when not a spread of the list
    virtual void InsertSpread(UID spread, int32 at = -1) = 0;  // persistent
};

class ILayerList : public IPMUnknown {
public:
    enum { kDefaultIID = 0x301 };
    virtual int32 GetCount() const = 0;
    virtual UID GetNthLayerUID(int32 n) const = 0;  // a document layer (kDocLayerBoss); kInvalidUID outside
    virtual int32 GetLayerIndex(UID docLayer) const = 0;
    virtual void AppendLayer(UID docLayer) = 0;  // persistent
};

// A document layer.
class IDocumentLayer : public IPMUnknown {
public:
    enum { kDefaultIID = IID_IDOCUMENTLAYER.Get() };
    virtual PMString GetName() const = 0;
    virtual void SetName(const PMString& name) = 0;
};

// A spread (ISpread 0x502, on ordinary and master spreads).
class ISpread : public IPMUnknown {
public:
    enum { kDefaultIID = 0x502 };
    // The spread's layer for a document layer (kInvalidUID when none).
    virtual UID QueryLayerUID(UID docLayer) const = 0;
    // Pages, left to right.
    virtual int32 GetNumPages() const = 0;
    virtual UID GetNthPageUID(int32 n) const = 0;
    virtual int32 GetPageIndex(UID page) const = 0;
    // The page whose bounds contain the point (spread coordinates), else the nearest page; kInvalidUID when
    // the spread has no page.
    virtual UID GetPageAt(const PMPoint& p) const = 0;
};

// On a spread layer: the document layer it belongs to.
class ISpreadLayer : public IPMUnknown {
public:
    enum { kDefaultIID = IID_ISPREADLAYER.Get() };
    virtual UID GetDocLayerUID() const = 0;
    virtual void SetDocLayerUID(UID docLayer) = 0;
    // True for the layer that holds the spread's pages.
    virtual bool16 IsPagesLayer() const = 0;
};

// A page (its bounds come from IGeometry on the same object, in spread coordinates).
class IPage : public IPMUnknown {
public:
    enum { kDefaultIID = IID_IPAGE.Get() };
    // The master spread applied to the page (kInvalidUID: none).
    virtual UID GetMasterSpreadUID() const = 0;
    virtual void SetMasterSpreadUID(UID master) = 0;
    // Margins: distances from the page edges (top, left, bottom, right).
    virtual PMRect GetMargins() const = 0;
    virtual void SetMargins(const PMRect& margins) = 0;
};

// Only on master spreads (0x1402).
class IMasterSpread : public IPMUnknown {
public:
    enum { kDefaultIID = 0x1402 };
    virtual PMString GetName() const = 0;
    virtual void SetName(const PMString& name) = 0;
};

// On the document: its master spreads.
class IMasterSpreadList : public IPMUnknown {
public:
    enum { kDefaultIID = IID_IMASTERSPREADLIST.Get() };
    virtual int32 GetMasterSpreadCount() const = 0;
    virtual UID GetNthMasterSpreadUID(int32 n) const = 0;
    virtual UID FindMasterSpread(const PMString& name) const = 0;
    virtual void AppendMasterSpread(UID master) = 0;
};

// On the document: the baseline grid. Grid lines lie at page top + start + k x increment (k >= 0) on every
// page. Paragraphs whose grid alignment is baseline put their baselines on the next grid line.
class IBaselineGrid : public IPMUnknown {
public:
    enum { kDefaultIID = IID_IBASELINEGRID.Get() };
    virtual PMReal GetStart() const = 0;
    virtual PMReal GetIncrement() const = 0;
    // Persistent; an increment that is not positive is refused (false).
    virtual bool16 Set(PMReal start, PMReal increment) = 0;
};
