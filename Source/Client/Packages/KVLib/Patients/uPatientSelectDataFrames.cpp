/*
 * Four lookup kinds, each a data ID with a caption, drive everything here. A static registrar
 * enters them in the permission list and the data ID list when the library loads and takes them
 * out when it unloads. The frame classes add only a DataID that reads the same constants, so the
 * ID a frame reports and the ID registered for it cannot drift apart.
 */
#include "uPatientSelectDataFrames.h"

#include "uZOLTDataIDs.h"
#include "uZOLTPermissions.h"

#include "RTL/SysUtils.h"

#include <QtGlobal>

KV_DEFINE_CLASS(TPatientClassSelectDataFrame, TZOLTSelectDataFrame)
KV_DEFINE_CLASS(TPatientReferralSourceSelectDataFrame, TZOLTSelectDataFrame)
KV_DEFINE_CLASS(TLanguageSelectDataFrame, TZOLTSelectDataFrame)
KV_DEFINE_CLASS(TEmployerSelectDataFrame, TZOLTSelectDataFrame)

namespace {

// The data ID of each frame, which is also its permission key, with the caption of both.
struct TPatientLookupKind {
    const char *DataID;
    const char *Caption;
};
// Being constexpr, these are ready before any dynamic initialization, so the static registrar
// below can read them in its constructor.
constexpr TPatientLookupKind PatientClassKind{"PATIENTCLASS", "Patient Classes"};
constexpr TPatientLookupKind ReferralSourceKind{"PATIENTREFERRALSOURCE", "Patient Referral Source"};
constexpr TPatientLookupKind LanguageKind{"LANGUAGE", "Language"};
constexpr TPatientLookupKind EmployerKind{"EMPLOYERS", "Employer"};

class TPatientLookupRegistrar {
public:
    TPatientLookupRegistrar() {
        // A clash with another unit's registration must not stop the library from loading.
        for (const TPatientLookupKind *Kind : Kinds) {
            // The try sits inside the loop, so one failing kind does not keep the later ones from
            // registering. If the permission call raises, the data ID of that kind is not added
            // either.
            try {
                ZOLTPermissionsMasterList()->AddPermissionModify(QLatin1String(Kind->DataID),
                                                                 QLatin1String(Kind->Caption));
                ZOLTDataIDsAdd(QLatin1String(Kind->DataID), QLatin1String(Kind->Caption));
            } catch (const Exception &E) {
                // The message goes through "%s" so that a percent sign in it is not taken as a
                // format.
                qWarning("%s", qPrintable(E.Message()));
            }
        }
    }
    // Undoes each kind in the reverse order of its registration: data ID first, then permission.
    ~TPatientLookupRegistrar() {
        for (const TPatientLookupKind *Kind : Kinds) {
            ZOLTDataIDsRemove(QLatin1String(Kind->DataID));
            ZOLTPermissionsMasterList()->RemovePermission(QLatin1String(Kind->DataID));
        }
    }

private:
    // Both loops walk this table; a new kind registers only once it is listed here.
    static constexpr const TPatientLookupKind *Kinds[] = {&PatientClassKind, &ReferralSourceKind,
                                                          &LanguageKind, &EmployerKind};
};

const TPatientLookupRegistrar PatientLookupRegistrar;

} // namespace

TPatientClassSelectDataFrame::TPatientClassSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}
TPatientClassSelectDataFrame::~TPatientClassSelectDataFrame() = default;
QString TPatientClassSelectDataFrame::DataID() const {
    return QLatin1String(PatientClassKind.DataID);
}

TPatientReferralSourceSelectDataFrame::TPatientReferralSourceSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}
TPatientReferralSourceSelectDataFrame::~TPatientReferralSourceSelectDataFrame() = default;
QString TPatientReferralSourceSelectDataFrame::DataID() const {
    return QLatin1String(ReferralSourceKind.DataID);
}

TLanguageSelectDataFrame::TLanguageSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}
TLanguageSelectDataFrame::~TLanguageSelectDataFrame() = default;
QString TLanguageSelectDataFrame::DataID() const {
    return QLatin1String(LanguageKind.DataID);
}

TEmployerSelectDataFrame::TEmployerSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}
TEmployerSelectDataFrame::~TEmployerSelectDataFrame() = default;
QString TEmployerSelectDataFrame::DataID() const {
    return QLatin1String(EmployerKind.DataID);
}
