/*
 * Exchanges data tables with a remote service by building a call from a list of parameters and
 * reading the binary answer. FetchData and Fill use the prepared get call, ApplyUpdates the update
 * call, and all three go through Call, which checks the service, writes each parameter by its
 * kind, dispatches and returns the result bytes. Fill loads the answer into the tables; FetchData
 * only hands it back. ApplyUpdates merges the returned deltas first and deals with failed changes
 * afterwards.
 */
#include "DA/DARemoteDataAdapter.h"

#include "DA/DADataTable.h"
#include "DataAbstract4_Intf.h"
#include "RO/Proxy.h"
#include "RO/Serializer.h"

KV_DEFINE_EXCEPTION(EDAApplyUpdateFailed)

namespace {

// The adapter's calls name the remote service's service name and no library.
class TDAAdapterProxy : public TROProxy {
public:
    using TROProxy::TROProxy;

protected:
    QString __GetInterfaceName() const override { return QString(); }
};

// Parameter names are compared without regard to case, so "aDelta" and "ADELTA" find the same
// parameter.
bool SameName(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The declared ValueType picks the writer, not the type the variant happens to hold. For numbers,
// dates and GUIDs a cleared value is replaced by the type's default, so an Integer parameter
// without a value goes out as 0. A type not listed raises, and since Call writes before it
// dispatches, nothing has been sent by then.
void WriteValue(TROSerializer &s, const TDARequestParam &p) {
    const Variant &v = p.Value;
    switch (p.ValueType) {
    case TROTypeKind::UnicodeString:
        s.WriteUnicodeString(p.Name, VarToStr(v));
        break;
    case TROTypeKind::AnsiString:
        s.WriteAnsiString(p.Name, VarToStr(v));
        break;
    case TROTypeKind::UTF8String:
        s.WriteUTF8String(p.Name, VarToStr(v));
        break;
    case TROTypeKind::WideString:
        s.WriteWideString(p.Name, VarToStr(v));
        break;
    case TROTypeKind::Integer:
        s.WriteInteger(p.Name, VarIsClear(v) ? 0 : v.AsInteger());
        break;
    case TROTypeKind::Int64:
        s.WriteInt64(p.Name, VarIsClear(v) ? 0 : v.AsInt64());
        break;
    case TROTypeKind::Double:
        s.WriteDouble(p.Name, VarIsClear(v) ? 0.0 : v.AsDouble());
        break;
    case TROTypeKind::Currency:
        s.WriteDouble(p.Name, VarIsClear(v) ? Currency() : v.AsCurrency());
        break;
    case TROTypeKind::DateTime:
        s.WriteDateTime(p.Name, VarIsClear(v) ? TDateTime() : v.AsDateTime());
        break;
    // Enumerated values are handled as Booleans here; a cleared value is sent as false.
    case TROTypeKind::Enumerated:
        ROWriteBoolean(s, p.Name, !VarIsClear(v) && v.AsBoolean());
        break;
    case TROTypeKind::Guid:
        s.WriteGuid(p.Name, VarIsClear(v) ? TGUID() : v.AsGUID());
        break;
    case TROTypeKind::Variant:
        // Written as it stands, with no default put in for a cleared value.
        s.WriteVariant(p.Name, v);
        break;
    default:
        throw EDAException(QStringLiteral("Parameter '%1' cannot be sent as a value").arg(p.Name));
    }
}

// Makes one entry per table in the order given. Call builds the list of names from the same
// vector, so entry 0 belongs to name 0, and that order must be kept in both places.
std::unique_ptr<TableRequestInfoArray> RequestInfos(const std::vector<TDADataTable *> &tables,
                                                    bool includeSchema) {
    auto infos = std::make_unique<TableRequestInfoArray>();
    for (TDADataTable *t : tables) {
        auto *info = new TableRequestInfoV5;
        infos->Add(info);
        info->SetIncludeSchema(includeSchema);
        info->SetMaxRecords(t->MaxRecords());
        DataParameterArray *params = info->GetParameters();
        for (int i = 0; i < t->Params().Count(); ++i) {
            const TDAParam *p = t->Params().Items(i);
            DataParameter *dp = params->Add();
            dp->SetName(p->Name());
            dp->SetValue(p->Value());
        }
        // Without a dynamic condition the where clause is left unset instead of being given an
        // empty text.
        if (!t->DynamicWhere().IsEmpty())
            info->SetWhereClause(t->DynamicWhere().XmlText());
    }
    return infos;
}

} // namespace

// -- requests ---------------------------------------------------------------------------------

TDARequestParam &TDARemoteRequest::AddParam(const QString &name, TDARequestParamKind kind) {
    TDARequestParam p;
    p.Name = name;
    p.Kind = kind;
    FParams.push_back(std::move(p));
    return FParams.back();
}

// Returns null for an unknown name, where ParamByName raises. The pointer leads into the request's
// own list, so a value set through it is what the next call sends.
TDARequestParam *TDARemoteRequest::FindParam(const QString &name) {
    for (TDARequestParam &p : FParams)
        if (SameName(p.Name, name))
            return &p;
    return nullptr;
}

TDARequestParam &TDARemoteRequest::ParamByName(const QString &name) {
    if (TDARequestParam *p = FindParam(name))
        return *p;
    throw EDAException(QStringLiteral("Parameter '%1' not found").arg(name));
}

// -- the adapter ------------------------------------------------------------------------------

KV_DEFINE_CLASS(TDARemoteDataAdapter, TComponent)

namespace {
const TClassRegistrar DAAdapterClasses{&TDARemoteDataAdapter::StaticClassInfo()};
} // namespace

// Prepares both calls once. The parameters are written in the order they are added here, and their
// kinds tell Call what to fill in at the time of each call.
TDARemoteDataAdapter::TDARemoteDataAdapter(TComponent *owner)
    : TComponent(owner)
    , FOwnStreamer(std::make_unique<TDABin2DataStreamer>()) {
    FGetDataCall.SetMethodName(QStringLiteral("GetData"));
    FGetDataCall.AddParam(QStringLiteral("aTableNameArray"), TDARequestParamKind::rpkTableNames);
    FGetDataCall.AddParam(QStringLiteral("aTableRequestInfoArray"),
                          TDARequestParamKind::rpkTableRequestInfos);
    FUpdateDataCall.SetMethodName(QStringLiteral("UpdateData"));
    FUpdateDataCall.AddParam(QStringLiteral("aDelta"), TDARequestParamKind::rpkDelta);
}

TDARemoteDataAdapter::~TDARemoteDataAdapter() = default;

// A streamer set from outside takes precedence; without one the adapter falls back on its own, so
// setting null returns to the default.
TDADataStreamer *TDARemoteDataAdapter::DataStreamer() const {
    return FDataStreamer ? FDataStreamer : FOwnStreamer.get();
}

void TDARemoteDataAdapter::SetDataStreamer(TDADataStreamer *value) {
    if (FDataStreamer == value)
        return;
    // Only outside streamers are watched, as the adapter's own lives exactly as long as it does.
    // Changing from A to B ends the notice from A before B is asked for one.
    if (FDataStreamer && FDataStreamer != FOwnStreamer.get())
        FDataStreamer->RemoveFreeNotification(this);
    FDataStreamer = value;
    if (value && value != FOwnStreamer.get())
        value->FreeNotification(this);
}

void TDARemoteDataAdapter::Notification(TComponent *component, TOperation operation) {
    TComponent::Notification(component, operation);
    // A streamer destroyed elsewhere is forgotten here, which keeps FDataStreamer from dangling
    // and brings DataStreamer back to the adapter's own.
    if (operation == TOperation::opRemove && component == FDataStreamer)
        FDataStreamer = nullptr;
}

QByteArray TDARemoteDataAdapter::Call(const TDARemoteRequest &request,
                                      const std::vector<TDADataTable *> &tables,
                                      const QByteArray &delta, bool includeSchema) {
    // These checks run before the proxy is made, so an incomplete setup raises a clear error with
    // nothing written.
    if (!FRemoteService)
        throw EDAException(QStringLiteral("The remote data adapter has no remote service"));
    if (!FRemoteService->Message() || !FRemoteService->Channel())
        throw EDAException(QStringLiteral("The remote service has no message or no channel"));
    if (FRemoteService->ServiceName().isEmpty())
        throw EDAException(QStringLiteral("The remote service has no service name"));
    if (request.MethodName().isEmpty())
        throw EDAException(QStringLiteral("The data call names no operation"));

    auto *proxy = NewInterfaced<TDAAdapterProxy>(
        FRemoteService->Message(), FRemoteService->Channel(), FRemoteService->ServiceName());
    // Holds the proxy for the whole call. It is declared before the call object, so it is released
    // after it, and the call never refers to a proxy already gone.
    const TInterfacePtr<IInterface> hold(proxy);
    TROProxyCall call(*proxy, QString(), request.MethodName(), true);
    TROSerializer &s = call.Serializer();
    for (const TDARequestParam &p : request.Params()) {
        switch (p.Kind) {
        case TDARequestParamKind::rpkTableNames: {
            StringArray names;
            for (TDADataTable *t : tables)
                names.Add(t->LogicalName());
            s.WriteArray(p.Name, &names, StringArray::StaticClassInfo());
            break;
        }
        case TDARequestParamKind::rpkTableRequestInfos: {
            const auto infos = RequestInfos(tables, includeSchema);
            s.WriteArray(p.Name, infos.get(), TableRequestInfoArray::StaticClassInfo());
            break;
        }
        case TDARequestParamKind::rpkDelta: {
            TROBinaryMemoryStream bytes(delta);
            s.WriteBinary(p.Name, &bytes);
            break;
        }
        // A null structure has no class of its own to ask, so the base class describes it.
        case TDARequestParamKind::rpkStruct:
            s.WriteStruct(p.Name, p.Struct,
                          p.Struct ? p.Struct->ClassInfo() : TROComplexType::StaticClassInfo());
            break;
        case TDARequestParamKind::rpkValue:
            WriteValue(s, p);
            break;
        }
    }
    call.Dispatch();
    const std::unique_ptr<TROBinaryMemoryStream> result =
        ROReadBinaryValue(s, request.ResultName());
    // An answer without a binary value becomes an empty byte array, which callers hand to the
    // stream reader like any other.
    return result ? result->Bytes() : QByteArray();
}

TDAStreamedDataset TDARemoteDataAdapter::FetchData(TDADataTable &table, bool includeSchema) {
    if (table.LogicalName().isEmpty())
        throw EDAException(QStringLiteral("The table has no logical name"));
    // The answer is searched by logical name, which is why a table without one is refused before
    // the call.
    const TDAStreamReader reader(Call(FGetDataCall, {&table}, QByteArray(), includeSchema));
    return reader.ReadDataset(table.LogicalName());
}

void TDARemoteDataAdapter::Fill(const std::vector<TDADataTable *> &tables, bool includeSchema) {
    if (tables.empty())
        return;
    for (TDADataTable *t : tables)
        if (t->LogicalName().isEmpty())
            throw EDAException(QStringLiteral("The table has no logical name"));
    // Everything is read before any table changes, so a bad answer leaves every table as it was.
    const TDAStreamReader reader(Call(FGetDataCall, tables, QByteArray(), includeSchema));
    std::vector<TDAStreamedDataset> data;
    data.reserve(tables.size());
    for (TDADataTable *t : tables)
        data.push_back(reader.ReadDataset(t->LogicalName()));
    // The datasets were read in table order, so data[i] belongs to tables[i]; each is moved out
    // and used once.
    for (size_t i = 0; i < tables.size(); ++i)
        tables[i]->LoadStreamedDataset(std::move(data[i]), includeSchema);
}

void TDARemoteDataAdapter::ApplyUpdates(const std::vector<TDADataTable *> &tables) {
    std::vector<TDADataTable *> changed;
    TDAStreamWriter writer;
    for (TDADataTable *t : tables) {
        // Closed tables are passed over, and so are open ones without changes. With three tables
        // of which one is closed and one unchanged, a single delta is sent.
        if (!t->Active())
            continue;
        // Must come before ChangeCount, so that a record still being edited is dealt with before
        // the changes are counted and written.
        t->CheckBrowseMode();
        if (t->ChangeCount() == 0)
            continue;
        if (t->LogicalName().isEmpty())
            throw EDAException(QStringLiteral("The table has no logical name"));
        writer.WriteDelta(*t->GetDelta());
        changed.push_back(t);
    }
    if (changed.empty())
        return;
    const TDAStreamReader reader(Call(FUpdateDataCall, changed, writer.Finish(), false));
    // All answers are read before the first merge, so an error while reading one leaves every
    // table's changes unmerged.
    std::vector<std::unique_ptr<TDADelta>> answers;
    for (TDADataTable *t : changed)
        answers.push_back(reader.ReadDelta(t->LogicalName()));

    // These pointers lead into the deltas held by answers, so answers has to stay alive and
    // unchanged until the failures have been reported.
    std::vector<TDADeltaChange *> failed;
    for (size_t i = 0; i < changed.size(); ++i) {
        changed[i]->MergeDelta(*answers[i]);
        for (int c = 0; c < answers[i]->Count(); ++c)
            if (answers[i]->Changes(c).Status() == TDAChangeStatus::csFailed)
                failed.push_back(&answers[i]->Changes(c));
    }
    if (failed.empty())
        return;

    bool handled = false;
    if (FFailureBehavior == TDAFailureBehavior::fbShowReconcile ||
        FFailureBehavior == TDAFailureBehavior::fbBoth) {
        for (TDADeltaChange *c : failed)
            if (OnShowReconcileRecordInAppUI) {
                bool recordHandled = false;
                OnShowReconcileRecordInAppUI(this, *c, recordHandled);
            }
        if (OnShowReconcleDialog)
            OnShowReconcleDialog(this, failed, handled);
    }
    // With fbRaiseException the error is raised for any failure; with fbBoth it is raised unless
    // the dialog handler set handled; other behaviors return quietly.
    if (handled || (FFailureBehavior != TDAFailureBehavior::fbRaiseException &&
                    FFailureBehavior != TDAFailureBehavior::fbBoth))
        return;
    // One line per failed change, such as "Orders: Duplicate key". The merges above are already
    // done and are not undone by this exception.
    QStringList lines;
    for (const TDADeltaChange *c : failed)
        lines << QStringLiteral("%1: %2").arg(c->Delta()->LogicalName(), c->Message());
    throw EDAApplyUpdateFailed(lines.join(QLatin1Char('\n')));
}
