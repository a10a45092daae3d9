/*
 * Searches vaccine lots by number, vaccine, manufacturer and active status. The vaccine and
 * manufacturer criteria live in two ID strings, and their inspector rows only display the matching
 * names; SetVaccine and SetVaccineManufacturer change ID and row text together. Choices from the
 * managers, the Delete key and ClearParams all go through these two setters, and BuildWhere reads
 * the IDs, not the texts.
 */
#include "uVaccineLotManager.h"

#include "uVaccineManager.h"
#include "uVaccineManufacturerManager.h"
#include "uVaccineRecordKinds.h"

#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTSharedResourceStrings.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmVaccineLotManager, TfrmKelvaNameStatusManager)

namespace {
QString LmText(const char *Source) {
    return QCoreApplication::translate("uVaccineLotManager", Source);
}

// Used once an ID is set: a criterion without a name must still be visible as active, so it shows
// the "unknown" text and not a blank row.
QString ChosenName(const QString &Name) {
    return Name.isEmpty() ? sZOLTUnknown() : Name;
}
} // namespace

TfrmVaccineLotManager::TfrmVaccineLotManager(TComponent *AOwner)
    : TfrmKelvaNameStatusManager(AOwner, VaccineLotRecordKind()) {
    SetHelpContext(1438);
    // Passed to both managers; ZOLTSearchSelectResult sorts the answers by the class of the
    // sending form.
    FReceiver = NewSearchSelectForwarder(this, this);
    rowName->SetCaption(LmText("Lot Number"));
    rowVaccine = insSearch->AddRow<TInspectorButtonRow>(catStandard);
    rowVaccine->SetCaption(LmText("Vaccine"));
    rowVaccine->SetText(sZOLTAnyEdit());
    rowVaccine->OnButtonClick = [this](TObject *) {
        uVaccineManager::SelectVaccine(this, FReceiver.get());
    };
    rowManufacturer = insSearch->AddRow<TInspectorButtonRow>(catStandard);
    rowManufacturer->SetCaption(LmText("Manufacturer"));
    rowManufacturer->SetText(sZOLTAnyEdit());
    rowManufacturer->OnButtonClick = [this](TObject *) {
        auto *Manager =
            TfrmZOLTForm::CreateSimModal<TfrmVaccineManufacturerManager>(&Application(), nullptr);
        Manager->Select(this, FReceiver.get(), true, false, nullptr);
    };
    // Delete on the vaccine or manufacturer row sets it back to any.
    insSearch->OnKeyDown = [this](TObject *, int &Key, Qt::KeyboardModifiers) {
        // Backspace counts as Delete. Other keys leave at once with Key unchanged, so they keep
        // their normal effect.
        if (Key != Qt::Key_Delete && Key != Qt::Key_Backspace)
            return;
        if (insSearch->FocusedRow() == rowVaccine) {
            SetVaccine(QString(), QString());
            // Zero marks the key as handled. On rows other than these two Key is left alone, so
            // Delete still edits text in the lot number row.
            Key = 0;
        } else if (insSearch->FocusedRow() == rowManufacturer) {
            SetVaccineManufacturer(QString(), QString());
            Key = 0;
        }
    };
    grdSearch->ColumnByFieldName(QStringLiteral("RECEIVEDDATE"))
        ->SetSortOrder(TDBGridSortOrder::gsoDescending);
    grdSearch->ColumnByFieldName(QStringLiteral("EXPIRATIONDATE"))->SetVisible(false);
    // Runs after each open, so the date display is applied to the fields of every new search
    // result. The expiration date is formatted too, although its column starts hidden.
    dtSearch->AfterOpen = [](TDataSet *Data) {
        VaccineWindows::ShowAsDate(Data->FindField(QStringLiteral("RECEIVEDDATE")));
        VaccineWindows::ShowAsDate(Data->FindField(QStringLiteral("EXPIRATIONDATE")));
    };
}

TfrmVaccineLotManager::~TfrmVaccineLotManager() = default;

QString TfrmVaccineLotManager::NeedDataName(bool) {
    return LmText("Vaccine Lot");
}

void TfrmVaccineLotManager::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                                   TZOLTSearchCancel &) {
    // Null and empty IDs both become the empty string, which the setters take as "any".
    const QString Key = ID.IsNull() || ID.IsEmpty() ? QString() : ID.AsString();
    if (auto *Vaccines = dynamic_cast<TfrmVaccineManager *>(SearchForm))
        SetVaccine(Key, Vaccines->VaccineName());
    else if (auto *Makers = dynamic_cast<TfrmVaccineManufacturerManager *>(SearchForm))
        SetVaccineManufacturer(Key, Makers->VaccineManuName());
}

// The ID decides what the row shows. An empty ID gives the "any" text whatever Name holds, while
// an ID with an empty name gives the "unknown" text.
void TfrmVaccineLotManager::SetVaccine(const QString &VaccineID, const QString &Name) {
    FVaccineID = VaccineID;
    rowVaccine->SetText(VaccineID.isEmpty() ? sZOLTAnyEdit() : ChosenName(Name));
}

void TfrmVaccineLotManager::SetVaccineManufacturer(const QString &VaccineManuID,
                                                   const QString &Name) {
    FVaccineManuID = VaccineManuID;
    rowManufacturer->SetText(VaccineManuID.isEmpty() ? sZOLTAnyEdit() : ChosenName(Name));
}

void TfrmVaccineLotManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                       TDAWhereBuilder &WhereBuilder) {
    // Show all skips every criterion, the active status included, so inactive lots are listed as
    // well. The IDs and row texts are kept for the next normal search.
    if (!ShowAll) {
        ExpList.AddStringExp(WhereBuilder, QStringLiteral("LOTNUMBER"), 30, rowName->Text(), true,
                             true);
        const QString Table = QStringLiteral("CHVACCINELOTS");
        // An empty ID adds no condition. With vaccine "12" chosen and no manufacturer, the loop
        // adds just VACCINEID = "12". The fields are qualified with the lot table's name, and the
        // values are passed as string constants, matching the string IDs.
        for (const auto &[Field, Value] :
             {std::pair{QStringLiteral("VACCINEID"), FVaccineID},
              std::pair{QStringLiteral("VACCINEMANUID"), FVaccineManuID}})
            if (!Value.isEmpty())
                ExpList.AddToList(WhereBuilder.NewBinaryExpression(
                    WhereBuilder.NewField(Table, Field),
                    WhereBuilder.NewConstant(Value, TDADataType::datString),
                    TDABinaryOperator::dboEqual));
        ExpList.AddToList(VaccineWindows::ActiveStatusExp(WhereBuilder, Table,
                                                          QStringLiteral("VACCINELOTINACTIVE"),
                                                          ActiveStatusIndex(rowActiveStatus)));
    }
    // Set in both cases, so a show-all search replaces the expression and does not reuse the one
    // from an earlier search.
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmVaccineLotManager::ClearParams() {
    // The base class resets its own rows; the two added here are reset through the setters so that
    // ID and text go back to "any" together.
    TfrmKelvaNameStatusManager::ClearParams();
    SetVaccine(QString(), QString());
    SetVaccineManufacturer(QString(), QString());
}
