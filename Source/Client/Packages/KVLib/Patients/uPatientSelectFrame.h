#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFrame.h"
#include "uZOLTSearchInclude.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>

class TZOLTButtonEdit;

// The owner of a patient select frame hears of each patient chosen.
class KVLIB_EXPORT IPatientSelectCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{5D959697-59EF-4929-A69D-71FE0BDEDCC0}")
    virtual void PatientSelectionChanged(std::int32_t PatientID) = 0;
};

// One patient, chosen through the patient manager: the box shows "ID - name" ("< None
// Selected >" for none); a click or the space bar opens the manager in select mode.
class KVLIB_EXPORT TPatientSelectFrame : public TZOLTFrame, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TPatientSelectFrame, TZOLTFrame)
    KV_INTERFACES(TZOLTFrame, IZOLTSearchSelectResult)

public:
    explicit TPatientSelectFrame(TComponent *AOwner);
    ~TPatientSelectFrame() override;

    // Finds the callback up the owner chain; fails the assertion "Could not find an
    // IPatientSelectCallback to handle Patient Select Frame" when none has it.
    void AfterConstruction() override;

    // -1 at start; 0 or less: none.
    std::int32_t PatientID() const { return FPatientID; }
    void SetIDandName(std::int32_t PatientID, const QString &PatientName);
    void SetIDandName(std::int32_t PatientID, const QString &FirstName, const QString &MiddleName,
                      const QString &LastName, const QString &GoByName);
    void Clear();

    // The manager's chosen row: its name parts, then the callback.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    TZOLTButtonEdit *edtPatientID = nullptr;

private:
    std::int32_t FPatientID = -1;
    IPatientSelectCallback *FCallback = nullptr;
};
