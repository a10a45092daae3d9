/*
 * Turns the criteria rows of the provider search into a where expression. The constructor creates
 * the rows, FormCreate then fills the specialty list, BuildWhere reads the rows for a search and
 * ClearParams puts them back to their starting values. Because the texts on the rows are
 * translated, the pick rows are judged by the position of the chosen item, so the order of their
 * items is part of the logic. The constants at the end tie the form to the provider data ID as the
 * program starts.
 */
#include "uDoctorManager.h"

#include "uDoctorDataIncludeShared.h"
#include "uPatientInclude.h"
#include "uReferenceNavigatorItems.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTEditor.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "RTL/Strings.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmDoctorManager, TfrmKelvaRecordKindManager)

namespace {
// The context string is part of the key for every translated text here; changing it would make the
// look-ups miss, and translate then returns the source text.
QString DocManText(const char *Source) {
    return QCoreApplication::translate("uDoctorManager", Source);
}
} // namespace

TfrmDoctorManager::TfrmDoctorManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, DoctorRecordKind()) {
    SetCaption(DocManText("Provider Manager"));
    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(QStringLiteral("  Standard Criteria"));
    // Each pair carries the address of a member, so the loop sets the three row fields themselves
    // and not copies of them.
    for (auto [Row, Caption] : {std::pair{&rowLastName, DocManText("Last Name")},
                                std::pair{&rowFirstName, DocManText("First Name")},
                                std::pair{&rowMiddleName, DocManText("Middle Name")}}) {
        *Row = insSearch->AddRow<TInspectorTextRow>(catStandard);
        (*Row)->SetCaption(Caption);
        (*Row)->SetCharCase(TEditCharCase::ecUpperCase);
    }
    rowDoctorField = insSearch->AddRow<TInspectorPickRow>(catStandard);
    rowDoctorField->SetCaption(DocManText("Provider's Field"));
    // A first list, so that item 0 exists before FormCreate adds the specialties; BuildWhere and
    // ClearParams both take item 0 as "no choice made".
    rowDoctorField->SetItems({DocManText("Any")});
    rowDoctorField->SetText(DocManText("Any"));
    rowSex = insSearch->AddRow<TInspectorPickRow>(catStandard);
    rowSex->SetCaption(DocManText("Sex"));
    // BuildWhere maps position 1 to 'M' and position 2 to 'F'. The captions may change, but the
    // order may not.
    rowSex->SetItems({DocManText("Any"), DocManText("Male Only"), DocManText("Female Only")});
    rowSex->SetDropDownListStyle(true);
    rowSex->SetText(DocManText("Any"));
    rowActiveStatus = AddActiveStatusRow(catStandard);
}

TfrmDoctorManager::~TfrmDoctorManager() = default;

void TfrmDoctorManager::FormCreate(TObject *Sender) {
    TfrmKelvaRecordKindManager::FormCreate(Sender);
    // "Any" has to stay first, ahead of the names read below, since the first item stands for no
    // condition.
    QStringList Fields{DocManText("Any")};
    // A local table, gone when the method returns; only the names are copied out of it. Its two
    // fields are defined before Open.
    TDAMemDataTable Types;
    Types.SetRemoteDataAdapter(DARemoteDataAdapter);
    Types.SetLogicalName(QStringLiteral("DoctorTypeList"));
    Types.FieldDefs().Add(QStringLiteral("DOCTORTYPEID"), TFieldType::ftInteger);
    Types.FieldDefs().Add(QStringLiteral("DOCTORTYPENAME"), TFieldType::ftString, 30);
    Types.Open();
    for (Types.First(); !Types.Eof(); Types.Next())
        Fields << Types.FieldByName(QStringLiteral("DOCTORTYPENAME"))->AsString();
    rowDoctorField->SetItems(Fields);
}

// Gives an empty string when there is no data source or dataset, when the dataset is closed, or
// when it has no such field.
QString TfrmDoctorManager::FullName() const {
    TDataSet *Data = DataSource ? DataSource->DataSet() : nullptr;
    TField *F = Data && Data->Active() ? Data->FindField(QStringLiteral("FULLNAME")) : nullptr;
    return F ? F->AsString() : QString();
}

void TfrmDoctorManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                   TDAWhereBuilder &WhereBuilder) {
    // Adds one exact match to the list; used for the flags and codes, while the names and the
    // specialty go through AddStringExp.
    const auto Equal = [&](const char *Field, const QString &Value) {
        ExpList.AddToList(WhereBuilder.NewBinaryExpression(
            WhereBuilder.NewField(QString(), QLatin1String(Field)), WhereBuilder.NewConstant(Value),
            TDABinaryOperator::dboEqual));
    };
    if (!ShowAll) {
        // No length check: a part of any length may match.
        for (auto [Field, Row] : {std::pair{"LASTNAME", rowLastName},
                                  std::pair{"FIRSTNAME", rowFirstName},
                                  std::pair{"MIDDLENAME", rowMiddleName}})
            ExpList.AddStringExp(WhereBuilder, QLatin1String(Field), 0, Row->Text(), true, true);
        // A blank text or the first item adds no condition. On an empty list value(0) gives an
        // empty string, so the test needs no check of the count.
        if (const QString Field = rowDoctorField->Text().trimmed();
            !Field.isEmpty() && Field != rowDoctorField->Items().value(0))
            ExpList.AddStringExp(WhereBuilder, QStringLiteral("DOCTORFIELD"), 0, Field, true, true);
        // indexOf gives -1 for a text that is not in the list; like 0 for "Any", that adds no
        // condition. "Female Only" is at 2 and asks for SEX = 'F'.
        if (const int Sex = int(rowSex->Items().indexOf(rowSex->Text())); Sex == 1 || Sex == 2)
            Equal("SEX", Sex == 1 ? QStringLiteral("M") : QStringLiteral("F"));
        // The field marks inactive providers, so status 1 asks for 'F' and any other status but 0
        // asks for 'T'.
        if (const int Status = ActiveStatusIndex(rowActiveStatus); Status != 0)
            Equal("DOCTORINACTIVE", Status == 1 ? QStringLiteral("F") : QStringLiteral("T"));
    }
    // Reached with ShowAll too, when this method has added nothing to the list.
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmDoctorManager::ClearParams() {
    for (TInspectorTextRow *Row : {rowLastName, rowFirstName, rowMiddleName})
        Row->SetText(QString());
    rowDoctorField->SetText(rowDoctorField->Items().value(0));
    rowSex->SetText(rowSex->Items().value(0));
    // Back to the second item, unlike the two rows above, which return to their first.
    rowActiveStatus->SetText(rowActiveStatus->Items().value(1));
    insSearch->SetFocusedRow(rowLastName);
}

void TfrmDoctorManager::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                    TZOLTMessageParam Param2) {
    TfrmKelvaRecordKindManager::HandMessage(Sender, Msg, Param1, Param2);
    // The base class handles the message first. The sender and parameters are not looked at, so
    // every message 9 starts the search, whoever sent it.
    if (Msg == 9)
        StartSearch();
}

// ParentForm goes only to Manage, while the form is created with the application object; the
// navigator item below passes null for it.
void ManageDoctorsMDI(QWidget *ParentForm) {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmDoctorManager>(&Application());
    Form->Manage(ParentForm);
}

namespace {
const TZOLTManagerRegistrar DoctorManagerRegistrar(DoctorDataIncludeShared::DataID(),
                                                   SearchExClassOf<TfrmDoctorManager>());

// The item carries the same data ID as the manager registered above, so both must keep taking it
// from DataID.
const TZOLTPlugInRegistrar DoctorItems([] {
    AddReferenceNavigatorItem({"C963BC7F6DD84D9B8201029C033D0CD3",
                               ZOLTPlugInGroups::LibrariesCommon, "Providers", 8,
                               DoctorDataIncludeShared::DataID(), "DoctorsLarge"},
                              ReferenceNavigatorOpener([] { ManageDoctorsMDI(nullptr); }));
});
} // namespace
