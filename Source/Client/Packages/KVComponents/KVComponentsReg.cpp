#include "KVComponentsReg.h"

#include "KelButton.h"
#include "KelDBComboBox.h"
#include "KelDBIDComboBox.h"
#include "KelEditButton.h"
#include "qnResImageList.h"
#include "qnTokenReplace.h"

namespace {
// Not on the palette, but form data holds them.
const TClassRegistrar ImageListClasses({&TqnResImageMaster::StaticClassInfo(),
                                        &TqnResImageList::StaticClassInfo(),
                                        &TqnResImageRootPath::StaticClassInfo()});
} // namespace

void RegisterKVComponents() {
    qnTokenReplace::Register();
    KelDBIDComboBox::Register();
    KelButton::Register();
    KelDBComboBox::Register();
    KelEditButton::Register();
}
