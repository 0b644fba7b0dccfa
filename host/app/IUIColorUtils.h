// The user-interface colours as swatches (IUIColorUtils 0x16106 on the utilities object): the host's fixed
// table of named highlight colours (ISwatchList::GetUIColor), made into swatches of a workspace on demand,
// and the colour components of any swatch, for drawing.
#pragma once

#include "app/AppIDs.h"
#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "objmodel/IPMUnknown.h"

class IDataBase;

class IUIColorUtils : public IPMUnknown {
public:
    enum { kDefaultIID = 0x16106 };
    // The swatch of UI colour `index` in the workspace of `db` (a document's, or the session's), made there
    // when missing (which changes the database). kInvalidUID for an index outside the table or a database
    // without a workspace.
    virtual UID GetUIColorSwatchUID(int32 index, IDataBase* db) = 0;
    // The UI colour index of a swatch of `db`; -1 when it is none of the UI colours or cannot be had.
    virtual int32 GetUIColorIndex(UID swatch, IDataBase* db) const = 0;
    // The swatch's red, green and blue (0..1); empty when the swatch cannot be had.
    virtual K2Vector<PMReal> GetRGBComponents(UID swatch, IDataBase* db) const = 0;
};
