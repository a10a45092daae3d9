/*
 * Lists vaccination orders in a search grid, one row per vaccination, with patient, vaccine, order
 * date, location and provider. The constructor describes the result fields and picks the visible
 * columns; running the search is left to the base class. It adds no search conditions of its own,
 * so the service behind the logical name decides which rows appear.
 */
#include "uVaccinationOrderManager.h"

#include "uVaccineRecordKinds.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "RO/Proxy.h"
#include "UI/DBGrid.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmVaccinationOrderManager, TfrmKelvaSearchExGridDA)

namespace {
QString OmText(const char *Source) {
    return QCoreApplication::translate("uVaccinationOrderManager", Source);
}
} // namespace

TfrmVaccinationOrderManager::TfrmVaccinationOrderManager(TComponent *AOwner)
    : TfrmKelvaSearchExGridDA(AOwner) {
    SetCaption(OmText("Vaccination Order Manager"));
    DataSvc->SetServiceName(QStringLiteral("VACCINATIONSVC"));
    dtSearch->SetLogicalName(QStringLiteral("VaccinationOrderManager"));
    // These names and types describe the rows expected from the service. Size is the text length
    // and is 0 for integers and dates.
    const struct {
        const char *Name;
        TFieldType Type;
        int Size;
    } Fields[] = {
        {"VACCINATIONID", TFieldType::ftString, 32},
        {"PATIENTID", TFieldType::ftInteger, 0},
        {"DOCTORID", TFieldType::ftInteger, 0},
        {"LOCATIONID", TFieldType::ftInteger, 0},
        {"ADMINISTRATIONDATE", TFieldType::ftDateTime, 0},
        {"VACCINATIONSTATUS", TFieldType::ftString, 1},
        {"LOCATIONNAME", TFieldType::ftString, 50},
        {"DOCTORNAMEPREFIX", TFieldType::ftString, 10},
        {"DOCTORNAMESUFFIX", TFieldType::ftString, 10},
        {"DOCTORFIRSTNAME", TFieldType::ftString, 15},
        {"DOCTORMIDDLENAME", TFieldType::ftString, 15},
        {"DOCTORNAMEALIAS", TFieldType::ftString, 15},
        {"DOCTORLASTNAME", TFieldType::ftString, 20},
        {"VACCINENAME", TFieldType::ftString, 50},
        {"PATIENTFIRSTNAME", TFieldType::ftString, 15},
        {"PATIENTMIDDLENAME", TFieldType::ftString, 15},
        {"PATIENTGOBYNAME", TFieldType::ftString, 15},
        {"PATIENTLASTNAME", TFieldType::ftString, 20},
    };
    for (const auto &Field : Fields) {
        TFieldDef &Def =
            dtSearch->FieldDefs().Add(QLatin1String(Field.Name), Field.Type, Field.Size);
        // Compares the text, not the pointers, and flags the one field that identifies a row;
        // KeyField below must name the same field.
        if (qstrcmp(Field.Name, "VACCINATIONID") == 0)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    KeyField = QStringLiteral("VACCINATIONID");
    // The order of the pairs is the order in which the columns are created. Six of the eighteen
    // fields get a column here; the rest, such as the status and the other name parts, are loaded
    // without one.
    for (const auto &[Name, Caption] :
         {std::pair{"PATIENTLASTNAME", "Last Name"}, std::pair{"PATIENTID", "Patient ID"},
          std::pair{"VACCINENAME", "Vaccine"}, std::pair{"ADMINISTRATIONDATE", "Ordered"},
          std::pair{"LOCATIONNAME", "Location"}, std::pair{"DOCTORLASTNAME", "Provider"}})
        grdSearch->CreateColumn(QLatin1String(Name))->SetCaption(OmText(Caption));
    // Done after opening, and so repeated with every new search, to show the order date without a
    // time of day. The field itself remains a date and time.
    dtSearch->AfterOpen = [](TDataSet *Data) {
        VaccineWindows::ShowAsDate(Data->FindField(QStringLiteral("ADMINISTRATIONDATE")));
    };
}

TfrmVaccinationOrderManager::~TfrmVaccinationOrderManager() = default;

QString TfrmVaccinationOrderManager::NeedDataID() {
    return QStringLiteral("Vaccinations");
}

QString TfrmVaccinationOrderManager::NeedDataName(bool Capitalised) {
    const QString Name = OmText("Vaccinations");
    return Capitalised ? Name : Name.toLower();
}

// The null expression means no condition is sent, and the incoming arguments are left unused. A
// filter added here would also need its inputs reset in ClearParams.
void TfrmVaccinationOrderManager::BuildWhere(bool, TZOLTDADynWhereExpList &,
                                             TDAWhereBuilder &WhereBuilder) {
    WhereBuilder.SetExpression(nullptr);
}

// Empty because this search has no inputs of its own to reset.
void TfrmVaccinationOrderManager::ClearParams() {}
