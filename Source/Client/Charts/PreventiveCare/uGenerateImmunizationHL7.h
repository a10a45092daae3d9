#pragma once

#include "uZOLTChoice.h"
#include "uZOLTPlugInManager.h"

#include "uZOLTInterfacedObjects.h"

#include <QString>

#include <functional>

class QGroupBox;
class QLineEdit;
class TKelButton;
class TZOLTCriteriaDateSelect;

// "Generate Immunization HL7": the registry's messages of the vaccinations in a range of dates,
// with the envelope's applications and facilities (MSH 3 to MSH 6), saved to a file as UTF-8
// (what the messages' MSH-18 declares) without a byte-order mark.
class TfrmGenerateImmunizationHL7 : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmGenerateImmunizationHL7, TfrmZOLTChoice)

public:
    explicit TfrmGenerateImmunizationHL7(TComponent *AOwner);
    ~TfrmGenerateImmunizationHL7() override;

    // The four boxes in order, the save dialog, the server's text into the file.
    void bbnGenerateClick();

    TZOLTCriteriaDateSelect *fraDates = nullptr;
    QGroupBox *grpHL7Options = nullptr;
    QLineEdit *edtSendingApplication = nullptr;
    QLineEdit *edtSendingFacility = nullptr;
    QLineEdit *edtReceivingApplication = nullptr;
    QLineEdit *edtReceivingFacility = nullptr;
    TKelButton *bbnGenerate = nullptr;

private:
    // The first blank box gets the issue; false then.
    bool CheckBoxes();
    // The file to write; empty when the user cancels.
    QString PromptForFileName();
};

// The QuickNav item's object: each run opens another window.
class GenerateImmunizationHL7 : public TZOLTInterfacedObject,
                                public IZOLTPlugInItemIntf,
                                public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};

namespace uGenerateImmunizationHL7 {
// The QuickNav item "Generate Immunization HL7", which lives in the shared library's plug-in
// object while the module is loaded.
inline constexpr char ItemID[] = "543D0219E11A4F3D864FD547D1C16C10";
void Register();
void Unregister();
} // namespace uGenerateImmunizationHL7
