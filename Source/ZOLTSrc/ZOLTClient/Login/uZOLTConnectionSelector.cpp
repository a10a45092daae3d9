/*
 * Lets the user pick a connection in a modal grid and returns the matching object from the
 * caller's list. Select copies the names and order numbers to a table in memory, shows the window
 * and then searches the list for the name in the focused row. The name is the only tie between a
 * row and its connection. ZOLTSelectConnection creates the window, calls Select once and releases
 * the window whether Select returns or raises.
 */
#include "uZOLTConnectionSelector.h"

#include "uZOLTConnection.h"
#include "uZOLTUIHelper.h"

#include "DB/MemDataSet.h"
#include "UI/DBGrid.h"

#include <QPointer>

KV_DEFINE_CLASS(TfrmZOLTConnectionSelector, TfrmZOLTChoice)

TfrmZOLTConnectionSelector::TfrmZOLTConnectionSelector(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(QStringLiteral("Select a Connection"));
    SetClientWidth(360);
    SetClientHeight(220);

    mdsConnections = new TMemDataSet(this);
    mdsConnections->SetName(QStringLiteral("mdsConnections"));
    // Select appends its values by position, so the order of these definitions must match the
    // record built there.
    mdsConnections->FieldDefs().Add(QStringLiteral("ConnectionName"), TFieldType::ftString, 50);
    mdsConnections->FieldDefs().Add(QStringLiteral("ConnectionType"), TFieldType::ftInteger);
    mdsConnections->FieldDefs().Add(QStringLiteral("ConnectionBandwithType"),
                                    TFieldType::ftInteger);
    mdsConnections->FieldDefs().Add(QStringLiteral("ORDERID"), TFieldType::ftInteger);
    dsConnections = new TDataSource(this);
    dsConnections->SetName(QStringLiteral("dsConnections"));
    dsConnections->SetDataSet(mdsConnections);

    grdConnections = new TdxDBGrid(this);
    grdConnections->SetName(QStringLiteral("grdConnections"));
    grdConnections->SetParent(this);
    grdConnections->SetAlign(TAlign::alClient);
    grdConnections->SetOptions(DBGridOption(TDBGridOption::gopRowSelect));
    grdConnections->SetDataSource(dsConnections);
    TDBGridColumn *Name = grdConnections->CreateColumn(QStringLiteral("ConnectionName"));
    Name->SetCaption(QStringLiteral("Connection Name"));
    Name->SetWidth(240);
    // Hidden, but it sets the order of the rows: connections with OrderID 3, 1 and 2 appear as 1,
    // 2, 3, whatever their order in the list.
    TDBGridColumn *Order = grdConnections->CreateColumn(QStringLiteral("ORDERID"));
    Order->SetVisible(false);
    Order->SetSortOrder(TDBGridSortOrder::gsoAscending);

    // A double click and Enter call the same click handler, so both confirm in the same way.
    grdConnections->OnDblClick = [this](TObject *) { bbnOkClick(grdConnections); };
    grdConnections->OnKeyDown = [this](TObject *, int &Key, Qt::KeyboardModifiers) {
        if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
            return;
        // Key is a reference. It is cleared before the click, so the key is already used up even
        // if the click raises.
        Key = 0;
        bbnOkClick(grdConnections);
    };
}

TfrmZOLTConnectionSelector::~TfrmZOLTConnectionSelector() = default;

void TfrmZOLTConnectionSelector::FormCreate(TObject *Sender) {
    TfrmZOLTChoice::FormCreate(Sender);
    if (TInterfacePtr<IZOLTGlobalsUIHelper> Helper; Supports(ZOLTGlobals(), Helper))
        Helper->UIHelper()->SetTreeListColors(grdConnections);
}

void TfrmZOLTConnectionSelector::FormClose(TObject *Sender, TCloseAction &Action) {
    TfrmZOLTChoice::FormClose(Sender, Action);
    // Set after the base has run, so that it overrides the base's choice. Select still reads the
    // table once the window has closed, which needs the form to be alive.
    Action = TCloseAction::caHide;
}

TZOLTConnection *TfrmZOLTConnectionSelector::Select(TZOLTConnectionList &ConnectionList) {
    Center(nullptr);
    // Closing and creating the table again drops the rows of an earlier call, which would
    // otherwise be listed twice.
    mdsConnections->Close();
    mdsConnections->CreateDataSet();
    for (int I = 0; I < ConnectionList.Count(); ++I) {
        const TZOLTConnection *Connection = ConnectionList.Items(I);
        // The two empty values hold the places of ConnectionType and ConnectionBandwithType;
        // without them OrderID would land in the wrong field.
        mdsConnections->AppendRecord({Variant(Connection->ConnectionName), Variant(), Variant(),
                                      Variant(Connection->OrderID)});
    }
    grdConnections->GotoFirst();
    // Confirming an empty list gives null, just as cancelling does, because there is no row to
    // read a name from.
    if (!ClassFormShow() || mdsConnections->IsEmpty())
        return nullptr;
    return ConnectionList.FindByConnectionName(
        mdsConnections->FieldByName(QStringLiteral("ConnectionName"))->AsString());
}

TZOLTConnection *ZOLTSelectConnection(const TZOLTConnectionSelectorClass &FormClass,
                                      TZOLTConnectionList &ConnectionList) {
    // A QPointer turns null when the form is destroyed, so the tests before Release keep it from
    // being called on a form that is gone.
    QPointer<TfrmZOLTConnectionSelector> Form(FormClass(&Application()));
    TZOLTConnection *Result = nullptr;
    try {
        Result = Form->Select(ConnectionList);
    } catch (...) {
        if (Form)
            Form->Release();
        throw;
    }
    // It only hides itself on closing; nothing else would ever free it.
    if (Form)
        Form->Release();
    return Result;
}
