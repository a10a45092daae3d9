/*
 * Shows and edits the codes of one charge line, one row per code collection, or none when the line
 * uses the default. Load copies the line's records into FRows, SetUseDefault and ChooseCode change
 * only those working rows, and Save carries them back to the dataset. ShowRows rebuilds the grid
 * from FRows, so a grid row and its FRows element share an index. OnChanged, when set, tells the
 * owner of a user's change, passing whether the default is now in use.
 */
#include "uTreatmentServiceCodes.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "ZOLT.DB.Lib.h"

#include "UI/Guard.h"

#include "DB/DB.h"
#include "RTL/Strings.h"
#include "RTL/Variants.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString SvText(const char *Source) {
    return QCoreApplication::translate("uTreatmentServiceCodes", Source);
}

} // namespace

TfraTreatmentServiceCodes::TfraTreatmentServiceCodes(const QString &Kind, const QString &Title,
                                                     QWidget *Parent)
    : QGroupBox(Title, Parent)
    , FKind(Kind) {
    setObjectName(QStringLiteral("grp") + Kind);
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(6, 4, 6, 6);
    chkUseDefault = new QCheckBox(SvText("Use Default"), this);
    chkUseDefault->setObjectName(QStringLiteral("chkUseDefault") + Kind);
    Layout->addWidget(chkUseDefault);
    grdCodes = new QTableWidget(0, 2, this);
    grdCodes->setObjectName(QStringLiteral("grd") + Kind);
    grdCodes->setHorizontalHeaderLabels({SvText("Collection"), SvText("Code")});
    grdCodes->verticalHeader()->hide();
    grdCodes->horizontalHeader()->setStretchLastSection(true);
    grdCodes->setColumnWidth(0, 130);
    grdCodes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCodes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCodes->verticalHeader()->setDefaultSectionSize(24);
    Layout->addWidget(grdCodes, 1);
    // The clicked signal comes from the user only, so the setChecked calls in Load and
    // SetUseDefault do not run this handler or report a change.
    connect(chkUseDefault, &QCheckBox::clicked, this, [this](bool Checked) {
        Guarded([&] {
            SetUseDefault(Checked);
            if (OnChanged)
                OnChanged(Checked);
        });
    });
}

TfraTreatmentServiceCodes::~TfraTreatmentServiceCodes() = default;

// Field, table and widget names are all built from FKind: a kind of "TOS" would give the field
// TOSCodeID and the table TOSColl. SQL cannot take such names as parameters, so FKind must be a
// fixed identifier that matches the schema.
QString TfraTreatmentServiceCodes::Field(const char *Suffix) const {
    return FKind + QLatin1String(Suffix);
}

// Walks the whole of Copy and picks out the line's records, which leaves the cursor at the end; a
// caller that needs its position must restore it.
void TfraTreatmentServiceCodes::Load(TDataSet *Copy, std::int32_t TreatmentID, bool UseDefault) {
    FRows.clear();
    TZOLTAbstractQuery Collection, Code;
    Collection.SQL()->SetText(QStringLiteral("SELECT %1CodeCollectionName FROM %1Coll WHERE "
                                             "%1CodeCollectionID = :%1CodeCollectionID")
                                  .arg(FKind));
    Code.SQL()->SetText(
        QStringLiteral("SELECT %1CodeName FROM %1Codes WHERE %1CodeID = :%1CodeID").arg(FKind));
    // Each query is reused for every row, so it is closed before its parameter changes and then
    // opened again. A key without a record gives an empty name.
    const auto Lookup = [](TZOLTAbstractQuery &Query, const QString &Param, std::int32_t Key) {
        Query.Close();
        Query.ParamByName(Param)->SetAsInteger(Key);
        Query.Open();
        return Query.Eof() ? QString() : Query.Fields()[0]->AsString();
    };
    Copy->First();
    while (!Copy->Eof()) {
        if (Copy->FieldByName(QStringLiteral("TreatmentID"))->AsInteger() == TreatmentID) {
            TRow Row;
            Row.CollectionID = Copy->FieldByName(Field("CodeCollectionID"))->AsInteger();
            Row.CodeID = Copy->FieldByName(Field("CodeID"))->AsInteger();
            Row.CollectionName = Lookup(Collection, Field("CodeCollectionID"), Row.CollectionID);
            Row.CodeName = Lookup(Code, Field("CodeID"), Row.CodeID);
            FRows.push_back(Row);
        }
        Copy->Next();
    }
    // The box must be set before ShowRows, which reads it to decide whether the grid is visible.
    chkUseDefault->setChecked(UseDefault);
    ShowRows();
}

// Choosing the default empties the rows, which Save takes as the order to delete the line's
// records. Leaving the default offers one row per collection, but only when there are none yet, so
// codes already loaded or chosen survive.
void TfraTreatmentServiceCodes::SetUseDefault(bool UseDefault) {
    chkUseDefault->setChecked(UseDefault);
    if (UseDefault) {
        FRows.clear();
    } else if (FRows.empty()) {
        TZOLTAbstractQuery Collections;
        Collections.SQL()->SetText(
            QStringLiteral("SELECT * FROM %1Coll ORDER BY %1CodeCollectionName").arg(FKind));
        Collections.Open();
        while (!Collections.Eof()) {
            TRow Row;
            Row.CollectionID = Collections.FieldByName(Field("CodeCollectionID"))->AsInteger();
            Row.CollectionName = Collections.FieldByName(Field("CodeCollectionName"))->AsString();
            // A row nobody chose a code for is stored with code 0, as the list shows it.
            Row.Modified = true;
            FRows.push_back(Row);
            Collections.Next();
        }
    }
    ShowRows();
}

void TfraTreatmentServiceCodes::ShowRows() {
    // While this is set ChooseCode ignores the lists, which are only half built.
    FShowing = true;
    grdCodes->setRowCount(int(FRows.size()));
    TZOLTAbstractQuery Codes;
    Codes.SQL()->SetText(QStringLiteral("SELECT %1CodeID, %1Code, %1CodeName FROM %1Codes\n"
                                        "WHERE %1CodeCollectionID = :%1CodeCollectionID\n"
                                        "ORDER BY %1CodeName")
                             .arg(FKind));
    for (int R = 0; R < int(FRows.size()); ++R) {
        const TRow &Row = FRows[size_t(R)];
        grdCodes->setItem(R, 0, new QTableWidgetItem(Row.CollectionName));
        auto *Box = new QComboBox(grdCodes);
        Box->setObjectName(QStringLiteral("cbx%1Code%2").arg(FKind).arg(R));
        // Entry 0 stands for no code and carries the id 0, which is what ChooseCode stores when
        // the user picks it.
        Box->addItem(QString(), 0);
        Codes.Close();
        Codes.ParamByName(Field("CodeCollectionID"))->SetAsInteger(Row.CollectionID);
        Codes.Open();
        while (!Codes.Eof()) {
            // Fields are read by position: the third column of the SELECT is shown and the first
            // is kept as the item's data, so the column order in the query matters.
            Box->addItem(Codes.Fields()[2]->AsString(), Codes.Fields()[0]->AsInteger());
            Codes.Next();
        }
        // A code that is not in the collection's list shows as the blank entry, while the working
        // row keeps its id.
        Box->setCurrentIndex(std::max(0, Box->findData(Row.CodeID)));
        // R is captured by value and stays right because each ShowRows call builds new lists; the
        // grid owns them and deletes a replaced one.
        connect(Box, &QComboBox::activated, this,
                [this, R](int Index) { Guarded([&] { ChooseCode(R, Index); }); });
        grdCodes->setCellWidget(R, 1, Box);
    }
    grdCodes->setVisible(!chkUseDefault->isChecked());
    FShowing = false;
}

void TfraTreatmentServiceCodes::ChooseCode(int Row, int Index) {
    auto *Box = qobject_cast<QComboBox *>(grdCodes->cellWidget(Row, 1));
    if (FShowing || !Box || Row >= int(FRows.size()))
        return;
    TRow &Working = FRows[size_t(Row)];
    Working.CodeID = Box->itemData(Index).toInt();
    Working.CodeName = Box->itemText(Index);
    Working.Modified = true;
    // Picking a code means the line no longer relies on the default, hence false.
    if (OnChanged)
        OnChanged(false);
}

void TfraTreatmentServiceCodes::Save(TDataSet *Copy, std::int32_t TreatmentID) const {
    const QString LineField = QStringLiteral("TreatmentID");
    // No rows means the default is in use, so the line's records go. Delete leaves the cursor on
    // the following record, and calling Next as well would skip it.
    if (FRows.empty()) {
        Copy->First();
        while (!Copy->Eof()) {
            if (Copy->FieldByName(LineField)->AsInteger() == TreatmentID)
                Copy->Delete();
            else
                Copy->Next();
        }
        return;
    }
    for (const TRow &Row : FRows) {
        if (!Row.Modified)
            continue;
        // A record is identified by line and collection together. The search does not advance
        // after a match, so the cursor still stands on the record that is compared and edited
        // below.
        bool Found = false;
        Copy->First();
        while (!Copy->Eof() && !Found) {
            Found = Copy->FieldByName(LineField)->AsInteger() == TreatmentID &&
                    Copy->FieldByName(Field("CodeCollectionID"))->AsInteger() == Row.CollectionID;
            if (!Found)
                Copy->Next();
        }
        if (Found) {
            // Say collection 2 has code 5 chosen: a record already holding 5 is left alone, one
            // holding 3 is edited to 5, and without a record one is appended. Saving the same rows
            // twice therefore adds no duplicates.
            if (Copy->FieldByName(Field("CodeID"))->AsInteger() == Row.CodeID)
                continue;
            Copy->Edit();
        } else {
            Copy->Append();
            Copy->FieldByName(LineField)->SetAsInteger(TreatmentID);
            Copy->FieldByName(Field("CodeCollectionID"))->SetAsInteger(Row.CollectionID);
        }
        Copy->FieldByName(Field("CodeID"))->SetAsInteger(Row.CodeID);
        Copy->Post();
    }
}
