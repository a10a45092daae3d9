// A billed visit of 50 service lines and 12 diagnoses written to the binary message and read
// back, beside a QDataStream writing and reading the same values into plain structures. The
// contract's table-driven structures aim to stay within 3 times the stream.

#include "KVSvrBilling_Intf.h"

#include "RO/BinSerializer.h"
#include "RTL/Currency.h"

#include <QBuffer>
#include <QDataStream>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int Lines = 50;
constexpr int Diagnoses = 12;

// Built on the first call and kept for the whole run. Both benchmarks start from this one visit,
// the stream's by way of Plain, so a value set here must also be copied there for the two to carry
// the same data.
TVisit &Visit() {
    static const std::unique_ptr<TVisit> visit = [] {
        auto v = std::make_unique<TVisit>();
        v->SetStartDate(TDateTime(45334));
        v->SetEndDate(TDateTime(45334));
        v->SetPriorAuthNumber(QStringLiteral("PA-20240212-7"));
        v->SetOriginalClaimNumber(QStringLiteral("OC9912734"));
        v->SetTypeOfBill(QStringLiteral("0131"));
        v->DateLastSeen()->SetValue(TDateTime(45300));
        // Left null on purpose beside two dates that are set, so both states of a nullable date
        // pass through the message.
        v->InitialTreatmentDate()->SetIsNull(true);
        v->SetConditionRelatedTo(QStringLiteral("A"));
        v->SetConditionRelatedToState(QStringLiteral("AL"));
        v->ConditionRelatedToDate()->SetValue(TDateTime(45290));
        v->Facility()->SetFacilityName(QStringLiteral("Main Location"));
        v->ReferredBy()->SetReferLocationName(QStringLiteral("Clínica Norte"));
        for (int i = 0; i < Diagnoses; ++i) {
            TDiagnosis *d = v->Diagnosis()->Add();
            d->SetDiagnosisID(i + 1);
            // The number is padded to two digits, so i = 3 gives J45.903 and i = 11 gives J45.911,
            // and all codes have the same length.
            d->SetDiagnosisCode(QStringLiteral("J45.9%1").arg(i, 2, 10, QLatin1Char('0')));
            d->SetDiagnosisName(QStringLiteral("Unspecified asthma, uncomplicated ") +
                                QString::number(i));
        }
        for (int i = 0; i < Lines; ++i) {
            TTreatment *t = v->Treatments()->Add();
            t->SetTreatmentID(1000 + i);
            t->SetStartDate(TDateTime(45334));
            t->SetEndDate(TDateTime(45334));
            t->ProcCode()->SetProcedureID(37);
            t->ProcCode()->SetProcedureCode(QStringLiteral("J1100"));
            t->ProcCode()->SetProcedureName(
                QStringLiteral("Injection, dexamethasone sodium phosphate, 1 mg"));
            t->SetModifier1(QStringLiteral("25"));
            t->SetDiagnosis1(true);
            // Set on even lines only, which makes 25 of the 50.
            t->SetDiagnosis10(i % 2 == 0);
            // Raw values count ten-thousandths, so 20000 is a quantity of 2.
            t->SetQuantity(Currency::FromRaw(20000));
            // The price rises by one raw unit per line, from 15.0000 to 15.0049, so no two lines
            // are equal.
            t->SetPrice(Currency::FromRaw(150000 + i));
            t->SetNDCNumber(QStringLiteral("63323016501"));
            t->SetNDCQuantityQualifier(QStringLiteral("ML"));
            t->SetNDCQuantity(Currency::FromRaw(10000));
            t->SetNDCUnitPrice(Currency::FromRaw(23500));
            t->SetMEARefID(QStringLiteral("OG"));
            t->SetMEAQualifier(QStringLiteral("R1"));
            t->SetMEAValue(Currency::FromRaw(125000));
        }
        return v;
    }();
    return *visit;
}

void BM_VisitWriteAndRead(benchmark::State &state) {
    TVisit &visit = Visit();
    qint64 bytes = 0;
    for (auto _ : state) {
        TROBinSerializer s;
        // Zero in the first iteration; after that it is the size of the previous message, so the
        // buffer need not grow while writing.
        s.Buffer().reserve(bytes);
        s.WriteStruct(QStringLiteral("Result"), &visit, TVisit::StaticClassInfo());
        bytes = s.Buffer().size();
        // Hands the serializer the bytes it has just written, so the same object reads them back.
        // The size is taken before this step.
        s.Reset(s.Buffer());
        // The visit read back is freed at the end of each iteration, so building and destroying
        // its objects both count in the time.
        std::unique_ptr<TVisit> back = ROReadStructValue<TVisit>(s, QStringLiteral("Result"));
        // The null test has to come first because the counts are read through the pointer. Only
        // the two list lengths are compared, not the values of the fields.
        if (!back || back->Treatments()->Count() != Lines ||
            back->Diagnosis()->Count() != Diagnoses)
            state.SkipWithError("the visit did not come back whole");
        benchmark::DoNotOptimize(back.get());
    }
    // A message counts once per iteration although it is both written and read.
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["message_bytes"] = double(bytes);
}
BENCHMARK(BM_VisitWriteAndRead)->Unit(benchmark::kMicrosecond);

// The same values as plain structures, each member streamed in the same order.
struct TPlainDate {
    // The value is streamed even when the date is null, so a date takes nine bytes in either case:
    // eight for the double and one for the flag.
    double Value = 0;
    bool IsNull = false;
};
struct TPlainLine {
    // The initial values matter: Plain fills only part of these members, and the rest are streamed
    // as they stand. The order of declaration does not decide the order in the stream; EachMember
    // does.
    qint32 TreatmentID = 0, ProcedureID = 0;
    double StartDate = 0, EndDate = 0;
    QString ProcedureCode, ProcedureName, RevenueCode;
    bool RequiresReferralInfo = false, RequiresMammographyNum = false, LabProcedure = false;
    QString Modifiers[4];
    bool Pointers[12] = {};
    bool ESPDT = false, EMG = false;
    qint64 Quantity = 0, Price = 0, NDCQuantity = 0, NDCUnitPrice = 0, MEAValue = 0;
    // QDataStream writes a string as a four-byte length and two bytes per UTF-16 unit, so an NDC
    // number of 11 digits takes 26 bytes and an unset string 4.
    QString Tooth, Surface, OralCavity, NDCNumber, NDCQuantityQualifier, MEARefID, MEAQualifier;
};
struct TPlainDiagnosis {
    // Has no EachMember, so the write loop and the read loop in the benchmark each name these
    // members and must keep the same order.
    qint32 ID = 0;
    QString Code, Name;
};
struct TPlainVisit {
    double StartDate = 0, EndDate = 0;
    QString PriorAuthNumber, OriginalClaimNumber, TypeOfBill, ConditionRelatedTo,
        ConditionRelatedToState, FacilityName, ReferLocationName;
    TPlainDate DateLastSeen, InitialTreatmentDate, ConditionRelatedToDate;
    // The two vectors are not visited by EachMember; the benchmark streams each one after the
    // visit's own members, with its count in front.
    std::vector<TPlainDiagnosis> Diagnoses;
    std::vector<TPlainLine> Lines;
};

// This pair lets EachMember treat a date as a single member; both must name the two parts in the
// same order.
QDataStream &operator<<(QDataStream &s, const TPlainDate &d) {
    return s << d.Value << d.IsNull;
}
QDataStream &operator>>(QDataStream &s, TPlainDate &d) {
    return s >> d.Value >> d.IsNull;
}
// The fold over the comma operator runs strictly from left to right, so members are streamed in
// the order of the arguments.
template <class F, class... M> void Each(F f, M &...members) {
    (f(members), ...);
}
// One list serves writing and reading, so the two directions cannot drift apart when a member is
// added or moved. The line is taken by non-const reference because reading fills it in. The
// callable is copied at each step, which is harmless to the stream position since the lambdas
// capture the stream by reference.
template <class F> void EachMember(TPlainLine &l, F f) {
    Each(f, l.TreatmentID, l.StartDate, l.EndDate, l.ProcedureID, l.ProcedureCode, l.ProcedureName,
         l.RevenueCode, l.RequiresReferralInfo, l.RequiresMammographyNum, l.LabProcedure);
    // The arrays have a fixed size, so no count goes in front of their elements.
    for (QString &m : l.Modifiers)
        f(m);
    for (bool &p : l.Pointers)
        f(p);
    Each(f, l.ESPDT, l.Quantity, l.Price, l.Tooth, l.Surface, l.OralCavity, l.EMG, l.NDCNumber,
         l.NDCQuantityQualifier, l.NDCQuantity, l.NDCUnitPrice, l.MEARefID, l.MEAQualifier,
         l.MEAValue);
}
template <class F> void EachMember(TPlainVisit &v, F f) {
    Each(f, v.StartDate, v.EndDate, v.PriorAuthNumber, v.OriginalClaimNumber, v.TypeOfBill,
         v.DateLastSeen, v.InitialTreatmentDate, v.ConditionRelatedTo, v.ConditionRelatedToState,
         v.ConditionRelatedToDate, v.FacilityName, v.ReferLocationName);
}

// Flattens the contract's objects into plain values: dates become doubles, currencies their raw
// integers, and nested objects such as the facility only the members needed here.
TPlainVisit Plain(const TVisit &v) {
    TPlainVisit p;
    p.StartDate = v.StartDate().Value();
    p.EndDate = v.EndDate().Value();
    p.PriorAuthNumber = v.PriorAuthNumber();
    p.OriginalClaimNumber = v.OriginalClaimNumber();
    p.TypeOfBill = v.TypeOfBill();
    p.DateLastSeen = {v.DateLastSeen()->Value().Value(), v.DateLastSeen()->IsNull()};
    p.InitialTreatmentDate = {v.InitialTreatmentDate()->Value().Value(),
                              v.InitialTreatmentDate()->IsNull()};
    p.ConditionRelatedTo = v.ConditionRelatedTo();
    p.ConditionRelatedToState = v.ConditionRelatedToState();
    p.ConditionRelatedToDate = {v.ConditionRelatedToDate()->Value().Value(),
                                v.ConditionRelatedToDate()->IsNull()};
    p.FacilityName = v.Facility()->FacilityName();
    p.ReferLocationName = v.ReferredBy()->ReferLocationName();
    for (int i = 0; i < v.Diagnosis()->Count(); ++i) {
        const TDiagnosis *d = v.Diagnosis()->GetItems(i);
        p.Diagnoses.push_back({d->DiagnosisID(), d->DiagnosisCode(), d->DiagnosisName()});
    }
    for (int i = 0; i < v.Treatments()->Count(); ++i) {
        const TTreatment *t = v.Treatments()->GetItems(i);
        TPlainLine l;
        l.TreatmentID = t->TreatmentID();
        l.StartDate = t->StartDate().Value();
        l.EndDate = t->EndDate().Value();
        l.ProcedureID = t->ProcCode()->ProcedureID();
        l.ProcedureCode = t->ProcCode()->ProcedureCode();
        l.ProcedureName = t->ProcCode()->ProcedureName();
        l.Modifiers[0] = t->Modifier1();
        l.Pointers[0] = t->Diagnosis1();
        // The array counts from zero, so Diagnosis10 belongs at index 9. The pointers that Visit
        // leaves alone stay false here.
        l.Pointers[9] = t->Diagnosis10();
        l.Quantity = t->Quantity().Raw();
        l.Price = t->Price().Raw();
        l.NDCNumber = t->NDCNumber();
        l.NDCQuantityQualifier = t->NDCQuantityQualifier();
        l.NDCQuantity = t->NDCQuantity().Raw();
        l.NDCUnitPrice = t->NDCUnitPrice().Raw();
        l.MEARefID = t->MEARefID();
        l.MEAQualifier = t->MEAQualifier();
        l.MEAValue = t->MEAValue().Raw();
        p.Lines.push_back(l);
    }
    return p;
}

void BM_QDataStreamSameValues(benchmark::State &state) {
    // Converted once before the loop, so only streaming is timed. It is not const because
    // EachMember takes a mutable reference.
    TPlainVisit visit = Plain(Visit());
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray buffer;
        buffer.reserve(bytes);
        {
            // The inner scope ends the writer before the buffer is measured and read.
            QDataStream out(&buffer, QIODevice::WriteOnly);
            EachMember(visit, [&out](const auto &m) { out << m; });
            // The cast fixes the width at four bytes to match the qint32 read below; a different
            // width would shift everything after it.
            out << qint32(visit.Diagnoses.size());
            for (const TPlainDiagnosis &d : visit.Diagnoses)
                out << d.ID << d.Code << d.Name;
            out << qint32(visit.Lines.size());
            for (TPlainLine &l : visit.Lines)
                EachMember(l, [&out](const auto &m) { out << m; });
        }
        bytes = buffer.size();
        TPlainVisit back;
        QDataStream in(buffer);
        EachMember(back, [&in](auto &m) { in >> m; });
        qint32 count = 0;
        in >> count;
        // The vector gets its size before the loop, which then fills the elements in place.
        back.Diagnoses.resize(size_t(count));
        for (TPlainDiagnosis &d : back.Diagnoses)
            in >> d.ID >> d.Code >> d.Name;
        in >> count;
        back.Lines.resize(size_t(count));
        for (TPlainLine &l : back.Lines)
            EachMember(l, [&in](auto &m) { in >> m; });
        if (back.Lines.size() != size_t(Lines) || back.Diagnoses.size() != size_t(Diagnoses))
            state.SkipWithError("the visit did not come back whole");
        benchmark::DoNotOptimize(back.Lines.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    // Stands beside message_bytes of the other benchmark, to compare the sizes of the two
    // encodings.
    state.counters["stream_bytes"] = double(bytes);
}
BENCHMARK(BM_QDataStreamSameValues)->Unit(benchmark::kMicrosecond);

} // namespace
