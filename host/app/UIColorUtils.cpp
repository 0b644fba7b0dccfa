// The user-interface colour utility: UI colours made into swatches of a workspace, and swatch colours.
#include "app/AppIDs.h"
#include "app/IUIColorUtils.h"
#include "objmodel/HostClasses.h"
#include "objmodel/ObjectModel.h"
#include "objmodel/Utils.h"
#include "text/IStyles.h"
#include "text/ISwatchList.h"

namespace {

// Swatches are created only through the workspace's swatch list, and colours are read through
// ISwatchInfo on the given database.
class UIColorUtils final : public CPMUnknown<IUIColorUtils> {
public:
    using CPMUnknown::CPMUnknown;

    UID GetUIColorSwatchUID(int32 index, IDataBase* db) override {
        InterfacePtr<IPMUnknown> workspace(StyleUtils::QueryWorkspace(db));
        // A database without a workspace gives a null workspace, then a null list, and so
        // kInvalidUID.
        InterfacePtr<ISwatchList> swatches(workspace, UseDefaultIID());
        return swatches ? swatches->GetUIColorSwatch(index) : kInvalidUID;
    }

    int32 GetUIColorIndex(UID swatch, IDataBase* db) const override {
        InterfacePtr<ISwatchInfo> info(db, swatch, UseDefaultIID());
        if (!info) return -1;
        const PMString name = info->GetName();
        PMString uiName;
        // The index is found by walking the host table from 0 until GetUIColor returns false. The
        // swatch's name is compared, and the first match wins.
        for (int32 i = 0; ISwatchList::GetUIColor(i, &uiName, nullptr); ++i)
            if (uiName == name) return i;
        return -1;
    }

    K2Vector<PMReal> GetRGBComponents(UID swatch, IDataBase* db) const override {
        InterfacePtr<ISwatchInfo> info(db, swatch, UseDefaultIID());
        // A missing swatch yields an empty vector, not three zeros.
        return info ? info->GetRGB() : K2Vector<PMReal>();
    }
};

}  // namespace

CREATE_PMINTERFACE(UIColorUtils, kUIColorUtilsImpl);
HOST_ADDIN({kUtilsBoss, {{IID_IUICOLORUTILS, kUIColorUtilsImpl}}});
