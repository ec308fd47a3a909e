#include "prodtest/DeviceTreeImages.h"

#include "prodtest/Resource.h"

namespace QCHELPER {

void InitDeviceTreeImageList(CImageList& images, CTreeCtrl& tree) {
    images.Create(32, 32, ILC_COLOR32, 4, 1);
    images.Add(::LoadIcon(nullptr, IDI_DEVICE));
    tree.SetImageList(&images, TVSIL_NORMAL);
}

}  // namespace QCHELPER
