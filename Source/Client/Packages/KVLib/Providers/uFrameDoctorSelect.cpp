/*
 * Specializes the record selection frame for providers. It supplies the texts, the key column and
 * the query, and builds the name under which each row is listed; the base class does the loading,
 * selection and SQL output. Prepare only sets the query text, and the base reads the list once a
 * specific provider is asked for.
 */
#include "uFrameDoctorSelect.h"

#include "uPatientProcedures.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfraDoctorSelect, TfraRecordSelect)

namespace {
QString DocSelText(const char *Source) {
    return QCoreApplication::translate("uFrameDoctorSelect", Source);
}

// The values are matched by position to the members of TRecordSelectTexts, so their order matters.
// The last ends in a space because the chosen name is appended directly to it.
TRecordSelectTexts DoctorTexts() {
    return {DocSelText("Providers"),     DocSelText("Include all providers"),
            DocSelText("Select specific provider"), DocSelText("Select Provider"),
            DocSelText("All Providers"), DocSelText("Specific Provider: ")};
}
} // namespace

TfraDoctorSelect::TfraDoctorSelect(TComponent *AOwner)
    : TfraRecordSelect(AOwner, DoctorTexts(), QStringLiteral("DoctorID")) {
    // These are further names for the base's own widgets and query, not new objects.
    rdoAllDoctors = rdoAll;
    rdoSpecificDoctor = rdoSpecific;
    pnlSelectDoctor = pnlSelect;
    cbxDoctorID = cbxSelect;
    qryDoctors = qrySelect;
    qryDoctors->SetName(QStringLiteral("qryDoctors"));
    // Gives the query its text before the user can ask for the list; active providers only, until
    // a caller prepares it otherwise.
    Prepare(false);
}

TfraDoctorSelect::~TfraDoctorSelect() = default;

// Closes the query but does not refill the combo box. A list already on show keeps its rows until
// the next Refresh or button click.
void TfraDoctorSelect::Prepare(bool ShowInactive) {
    QStringList Lines{QStringLiteral("SELECT DoctorID, NamePrefix, FirstName, MiddleName, "
                                     "LastName, NameSuffix, NameAlias FROM Doctors")};
    if (!ShowInactive)
        Lines << QStringLiteral("WHERE DoctorInactive = 'F'");
    Lines << QStringLiteral("ORDER BY LastName, FirstName, MiddleName, NameAlias");
    SetQueryText(Lines);
}

// Each column read here must be in the SELECT that Prepare builds.
QString TfraDoctorSelect::RowName(TDataSet &Row) const {
    const auto Value = [&Row](const char *Name) {
        return Row.FieldByName(QLatin1String(Name))->AsString();
    };
    return BuildPatientName(Value("FirstName"), Value("MiddleName"), Value("LastName"),
                            Value("NameAlias"));
}

void TfraDoctorSelect::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                   TZOLTMessageParam Param2) {
    TfraRecordSelect::HandMessage(Sender, Msg, Param1, Param2);
    if (Msg == 9 || Msg == 52)
        Refresh();
}
