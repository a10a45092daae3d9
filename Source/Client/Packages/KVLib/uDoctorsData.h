#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"

#include <QString>

class TZOLTAbstractQuery;

// The provider look-ups that accounting and the charge lists use. The practice set-up owns the
// providers; until it comes this module reads the few columns of Doctors that name them.
class KVLIB_EXPORT TdatDoctorsData : public TComponent {
    KV_CLASS(TdatDoctorsData, TComponent)

public:
    explicit TdatDoctorsData(TComponent *AOwner = nullptr);
    ~TdatDoctorsData() override;

    // Positions qryDoctors on the provider; reopens only when the ID changed, and leaves the
    // query closed when there is none.
    bool LookupDoctor(int DoctorID);
    // "Last, First" of the provider the query stands on; empty when it stands on none.
    QString qryDoctorsShortName() const;

    TZOLTAbstractQuery *qryDoctors = nullptr;
};
