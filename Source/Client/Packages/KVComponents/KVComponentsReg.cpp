/*
 * Registers the package's classes along two paths. A static registrar names the three image-list
 * classes during static initialisation, and RegisterKVComponents calls the Register function of
 * one unit after another. A new palette unit therefore needs both its include and a call here.
 */
#include "KVComponentsReg.h"

#include "KelButton.h"
#include "KelCalendar.h"
#include "KelDBDatePicker.h"
#include "KelDatePicker.h"
#include "KelDBComboBox.h"
#include "KelDBIDComboBox.h"
#include "KelEditButton.h"
#include "KelGauge.h"
#include "KelLabelList.h"
#include "KelStatus.h"
#include "qnAlertPanel.h"
#include "qnPanelContainer.h"
#include "qnResImageList.h"
#include "qnScreenKeys.h"
#include "qnSplitter.h"
#include "qnTokenReplace.h"
#include "ZOLTCurrencyEdit.h"
#include "ZOLTDBCurrencyEdit.h"
#include "ZOLTDBTimeEdit.h"
#include "ZOLTTimeEdit.h"

namespace {
// Not on the palette, but form data holds them.
const TClassRegistrar ImageListClasses({&TqnResImageMaster::StaticClassInfo(),
                                        &TqnResImageList::StaticClassInfo(),
                                        &TqnResImageRootPath::StaticClassInfo()});
} // namespace

void RegisterKVComponents() {
    // The name before the colons is the unit's scope, not the class: KelButton::Register, for one,
    // registers TKelButton.
    qnTokenReplace::Register();
    KelDBIDComboBox::Register();
    KelButton::Register();
    KelDBComboBox::Register();
    KelEditButton::Register();
    KelGauge::Register();
    KelLabelList::Register();
    KelStatus::Register();
    qnAlertPanel::Register();
    qnPanelContainer::Register();
    qnSplitter::Register();
    qnScreenKeys::Register();
    KelCalendar::Register();
    KelDatePicker::Register();
    KelDBDatePicker::Register();
    ZOLTTimeEdit::Register();
    ZOLTCurrencyEdit::Register();
    ZOLTDBTimeEdit::Register();
    ZOLTDBCurrencyEdit::Register();
}
