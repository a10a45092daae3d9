#include "uClaimProfileManager.h"
#include "uClaimProfileEditor.h"

#include "uBillingNeighbourWindows.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTSearchExBase.h"

#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmClaimProfileManager, TfrmZOLTSearchExGrid)

namespace {

QString CpmTr(const char *Source) {
    return QCoreApplication::translate("uClaimProfileManager", Source);
}

const QString CpmKeyField = QStringLiteral("ClaimProfileID");
constexpr char ClaimProfilesItemID[] = "E37F127DE4A445BC98468B460D002B32";

} // namespace

TfrmClaimProfileManager::TfrmClaimProfileManager(TComponent *AOwner)
    : TfrmZOLTSearchExGrid(AOwner) {
    SetCaption(CpmTr("Claim Profile Manager"));
    SetHelpContext(729);
    KeyField = CpmKeyField;
    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(CpmTr("Standard Criteria"));
    rowName = insSearch->AddRow<TInspectorTextRow>(catStandard);
    rowName->SetCaption(CpmTr("Name"));
    rowName->SetMaxLength(50);
    rowActiveStatus = insSearch->AddRow<TInspectorPickRow>(catStandard);
    rowActiveStatus->SetCaption(CpmTr("Active Status"));
    rowActiveStatus->SetItems({CpmTr("Any"), CpmTr("Active Only"), CpmTr("Inactive Only")});
    rowActiveStatus->SetDropDownListStyle(true);
    rowActiveStatus->SetText(rowActiveStatus->Items().value(1));

    grdSearch->CreateColumn(QStringLiteral("CLAIMPROFILEID"))->SetVisible(false);
    TDBGridColumn *Name = grdSearch->CreateColumn(QStringLiteral("CLAIMPROFILENAME"));
    Name->SetCaption(CpmTr("Claim Profile Name"));
    Name->SetWidth(320);
    TDBGridColumn *Inactive = grdSearch->CreateColumn(QStringLiteral("CLAIMPROFILEINACTIVE"));
    Inactive->SetCaption(CpmTr("Inactive"));
    Inactive->SetKind(TDBGridColumnKind::gckCheck);
    Inactive->SetValueChecked(QStringLiteral("T"));
    Inactive->SetValueUnchecked(QStringLiteral("F"));
    Inactive->SetWidth(60);
}

TfrmClaimProfileManager::~TfrmClaimProfileManager() = default;

void TfrmClaimProfileManager::FormCreate(TObject *Sender) {
    TfrmZOLTSearchExGrid::FormCreate(Sender);
    SetConnectionName(QStringLiteral("DBMain"));
}

void TfrmClaimProfileManager::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTSearchExGrid::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = QStringLiteral("Claim Profiles");
    else if (Kind == 3)
        Text = CpmTr("Claim Profile Manager");
    else if (Kind == 4)
        Text = CpmTr("claim profile");
}

void TfrmClaimProfileManager::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                          TZOLTMessageParam Param2) {
    TfrmZOLTSearchExGrid::HandMessage(Sender, Msg, Param1, Param2);
    if (Msg == 40 && cdsSearch->Active())
        RefreshResults();
}

int TfrmClaimProfileManager::FocusedProfileID() const {
    if (!cdsSearch->Active() || cdsSearch->IsEmpty())
        return 0;
    return cdsSearch->FieldByName(CpmKeyField)->AsInteger();
}

void TfrmClaimProfileManager::FillSQLStringList(TStrings &SQL, bool ShowAll) {
    SQL.Add(QStringLiteral(
        "SELECT ClaimProfileID, ClaimProfileName, ClaimProfileInactive FROM ClmProfl"));
    if (ShowAll)
        return;
    bool Used = false;
    // Bound, with % and _ as plain characters: what was typed is what is looked for.
    if (!rowName->Text().trimmed().isEmpty())
        SQL.Add(ZOLTDBLib::AddToSQLWhere(
            QStringLiteral("UPPER(ClaimProfileName) LIKE :ProfileName ESCAPE '\\'"), Used));
    const int Active = int(rowActiveStatus->Items().indexOf(rowActiveStatus->Text()));
    if (Active == 1)
        SQL.Add(ZOLTDBLib::AddToSQLWhere(QStringLiteral("ClaimProfileInactive = 'F'"), Used));
    else if (Active == 2)
        SQL.Add(ZOLTDBLib::AddToSQLWhere(QStringLiteral("ClaimProfileInactive = 'T'"), Used));
}

void TfrmClaimProfileManager::FillSQLParams(bool ShowAll) {
    const QString Name = rowName->Text().trimmed().toUpper();
    if (!ShowAll && !Name.isEmpty())
        qrySearch->ParamByName(QStringLiteral("ProfileName"))
            ->SetAsString(QLatin1Char('%') + DAWhereLikeLiteral(Name) + QLatin1Char('%'));
}

void TfrmClaimProfileManager::ClearParams() {
    rowName->SetText(QString());
    rowActiveStatus->SetText(rowActiveStatus->Items().value(1));
    insSearch->SetFocusedRow(rowName);
}

void TfrmClaimProfileManager::Add() {
    AddClaimProfileMDI(this);
}

void TfrmClaimProfileManager::Edit() {
    if (const int ID = FocusedProfileID())
        EditClaimProfileMDI(ID, this);
}

void TfrmClaimProfileManager::Delete() {
    if (const int ID = FocusedProfileID())
        if (DeleteClaimProfile(ID, true, this))
            RefreshResults();
}

void TClaimProfilesManagerWrapper::Execute(const QString &) {
    ManageSearchExMDI<TfrmClaimProfileManager>(nullptr);
}

namespace {

const TZOLTManagerRegistrar
    ClaimProfileManagerRegistrar(QStringLiteral("Claim Profiles"),
                                 SearchExClassOf<TfrmClaimProfileManager>());

const struct TClaimProfilesNavigatorRegistrar {
    TClaimProfilesNavigatorRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(ClaimProfilesItemID),
                                            BillingOpener<TClaimProfilesManagerWrapper>());
    }
    ~TClaimProfilesNavigatorRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(ClaimProfilesItemID), {});
    }
} ClaimProfilesNavigatorRegistrar;

} // namespace
