#include "uTemplateItemTextEditor.h"
#include "uTemplateBrokerExecute.h"
#include "uTemplateInclude.h"

#include "uObjectManagerInclude.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTEditor.h"
#include "uZOLTGlobals.h"

#include "DB/DB.h"
#include "RTL/Streams.h"
#include "UI/Guard.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmTemplateItemTextEditor, TfrmZOLTForm)

TfrmTemplateItemTextEditor::TfrmTemplateItemTextEditor(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {
    setWindowTitle(QStringLiteral("Free Text"));
    auto *Layout = new QVBoxLayout(this);
    memText = new QPlainTextEdit(this);
    Layout->addWidget(memText);
    bbnSave = new QPushButton(QStringLiteral("Save"), this);
    Layout->addWidget(bbnSave);
    QObject::connect(bbnSave, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            Save();
            close();
        });
    });
    if (ZOLTGlobals())
        ZOLTGlobals()->NeedLegacyObjManIntf(FObjMan);
}

TfrmTemplateItemTextEditor::~TfrmTemplateItemTextEditor() = default;

void TfrmTemplateItemTextEditor::SetObjMan(const TInterfacePtr<IZOLTObjMan> &ObjMan) {
    if (ObjMan)
        FObjMan = ObjMan;
}

void TfrmTemplateItemTextEditor::Add(const QString &EncounterID, std::int32_t PatientID,
                                     QWidget *ParentForm, const QString &TemplateClass,
                                     const QString &BridgeType, int OrderID) {
    FEncounterID = EncounterID;
    FPatientID = PatientID;
    FTemplateClass = TemplateClass;
    FBridgeType = BridgeType;
    FOrderID = OrderID;
    Center(ParentForm);
    show();
}

QString TfrmTemplateItemTextEditor::Save() {
    TEncounterSectionRow Row;
    Row.BridgeID = ZOLTEditorNewStringID();
    Row.EncounterID = FEncounterID;
    Row.PatientID = FPatientID;
    Row.BridgeType = FBridgeType;
    Row.OrderID = FOrderID;
    Row.BrokerName = QStringLiteral("Free Text");
    Row.BrokerType = QStringLiteral("TXT");
    Row.BrokerClass = FTemplateClass;
    {
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(QStringLiteral("SELECT ENCOUNTERDATE FROM ChEncntr WHERE EncounterID "
                                            "= :EncounterID"));
        Query.ParamByName(QStringLiteral("EncounterID"))->SetAsString(FEncounterID);
        Query.Open();
        if (!Query.Eof())
            Row.BridgeDate = Query.FieldByName(QStringLiteral("ENCOUNTERDATE"))->AsDateTime();
    }
    ZOLTAdminInTransaction([&] {
        TZOLTAbstractQuery Move;
        // A patient's own history has no owner: the patient keeps it apart from the others'.
        Move.SQL()->SetText(QStringLiteral(
            "UPDATE ChBridge SET ORDERID = ORDERID + 1 WHERE OWNERID = :OwnerID AND "
            "PATIENTID = :PatientID AND TEMPLATEBROKERCLASS = :Class AND BRIDGETYPE = "
            ":BridgeType AND ORDERID >= :OrderID"));
        Move.ParamByName(QStringLiteral("OwnerID"))->SetAsString(FEncounterID);
        Move.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
        Move.ParamByName(QStringLiteral("Class"))->SetAsString(FTemplateClass);
        Move.ParamByName(QStringLiteral("BridgeType"))->SetAsString(FBridgeType);
        Move.ParamByName(QStringLiteral("OrderID"))->SetAsInteger(FOrderID);
        Move.ExecSQL();
        InsertEncounterSection(Row);
    });
    if (FObjMan) {
        const QByteArray Text = memText->toPlainText().toUtf8();
        TMemoryStream Stream;
        Stream.Write(Text.constData(), Text.size());
        Stream.SetPosition(0);
        FObjMan->AddObject(Row.BridgeID, &Stream, nullptr, TObjectManagerConstsDataType::PlainText,
                           TObjectManagerConstsCompression::None);
    }
    TEncounterModified Modified;
    Modified.BridgeID = Row.BridgeID;
    Modified.BridgeType = FBridgeType;
    AppMessage(this, QString(), EncounterMessages::SectionModified,
               reinterpret_cast<TZOLTMessageParam>(&Modified), FPatientID);
    return Row.BridgeID;
}
