/*
 * Drops a list of matching procedures under a control and hands the chosen one to a callback.
 * OpenByCode and OpenByCodeName first store the callback and place the form through Open, then
 * Fill runs the shared drop-down query and adds its rows. SelectProcedure passes on the current
 * row and closes the form.
 */
#include "uProcedureDropDown.h"

#include "uProcedureData.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"

#include <QCoreApplication>
#include <QTreeWidget>

KV_DEFINE_CLASS(TfrmProcedureDropDown, TfrmKelvaCodeDropDown)

namespace {
QString DropText(const char *Source) {
    return QCoreApplication::translate("uProcedureDropDown", Source);
}
} // namespace

TfrmProcedureDropDown::TfrmProcedureDropDown(TComponent *AOwner)
    : TfrmKelvaCodeDropDown(AOwner, QStringLiteral("lvwProcedures"),
                            {DropText("Code"), DropText("Description")}) {
    lvwProcedures = lvwCodes;
}

TfrmProcedureDropDown::~TfrmProcedureDropDown() = default;

void TfrmProcedureDropDown::Open(QWidget *ParentControl,
                                 TProcedureSelectDropDownCallback Callback) {
    FCallback = std::move(Callback);
    PlaceUnder(ParentControl);
}

void TfrmProcedureDropDown::OpenByCode(const QString &Typed, QWidget *ParentControl,
                                       TProcedureSelectDropDownCallback Callback) {
    Open(ParentControl, std::move(Callback));
    Fill(Typed, false);
}

void TfrmProcedureDropDown::OpenByCodeName(const QString &Typed, QWidget *ParentControl,
                                           TProcedureSelectDropDownCallback Callback) {
    Open(ParentControl, std::move(Callback));
    Fill(Typed, true);
}

void TfrmProcedureDropDown::Fill(const QString &Typed, bool ByName) {
    ClearRows();
    TZOLTAbstractQuery Query(nullptr);
    OpenProcedureDropDownQuery(Query, Typed, ByName);
    // Fields are read by position in the order OpenProcedureDropDownQuery selects them: ID, code,
    // name.
    for (; !Query.Eof(); Query.Next())
        AddRow(Query.Fields().Fields(0)->AsInteger(), Query.Fields().Fields(1)->AsString(),
               Query.Fields().Fields(2)->AsString());
    Query.Close();
    ShowFilled();
}

void TfrmProcedureDropDown::SelectProcedure() {
    // With no current row or no callback the form just closes. The callback comes before Close, so
    // the row and the parent control are read while the form is still open.
    if (lvwCodes->currentItem() && FCallback)
        FCallback(CurrentID(), CurrentCode(), CurrentName(), ParentControl());
    Close();
}
