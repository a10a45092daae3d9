#include "uZOLTScannerSettingListXML.h"

#include "uClientSvcSettingsFile.h"

#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QDomDocument>

#include <vector>

namespace {

const QString SSettingEntry = QStringLiteral("ScannerSetting");

QString ChildText(const QDomElement &Parent, QLatin1StringView Name) {
    return Parent.firstChildElement(QString(Name)).text();
}

double FloatOrZero(const QString &Text) {
    double value = 0;
    return TryStrToFloat(Text, value) ? value : 0;
}

qint32 IntOrZero(const QString &Text) {
    bool ok = false;
    const qint32 value = Text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

bool StrictBoolean(const QString &Text) {
    const QString text = Text.trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(Text));
    return number != 0;
}

QString BooleanText(bool Value) {
    return Value ? QStringLiteral("True") : QStringLiteral("False");
}

void CheckRootName(const QString &Name) {
    if (Name.isEmpty())
        throw Exception(QStringLiteral("No RootNode specified!"));
}

} // namespace

TZOLTScannerSettingListXML::TZOLTScannerSettingListXML(const QString &AFileName,
                                                       const QString &AListNodeName,
                                                       const QString &ARootSettingsNodeName)
    : FFileName(AFileName)
    , FListNodeName(AListNodeName)
    , FRootSettingsNodeName(ARootSettingsNodeName) {}

TZOLTScannerSettingListXML::~TZOLTScannerSettingListXML() = default;

void TZOLTScannerSettingListXML::ReadFromStorage() {
    CheckRootName(FRootSettingsNodeName);
    Clear();
    QDomDocument doc;
    ClientSvcLoadSettings(FFileName, doc);
    const QDomElement list = ClientSvcFindListElement(doc, FRootSettingsNodeName, FListNodeName);
    const TZOLTScannerSettingConsts &consts = ZOLTScannerSettingConsts();
    const TZOLTScannerSettingConfigConsts &keys = consts.Config();

    // Read whole before the list takes any, so a failed read leaves it empty.
    std::vector<std::unique_ptr<TZOLTScannerSetting>> read;
    for (QDomElement e = list.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        auto s = std::make_unique<TZOLTScannerSetting>();
        s->ScanSettingID = ChildText(e, keys.ScanSettingID);
        s->ScanSettingName = ChildText(e, keys.ScanSettingName);
        s->DataSource = ChildText(e, keys.DataSource);
        const QString typeCode = ChildText(e, keys.ScanType);
        const TZOLTScanTypeConstItem *type = consts.ScanTypes->GetItemByID(typeCode);
        if (!type)
            throw Exception(QStringLiteral("TZOLTScanTypeConsts: Could not find ID: ") + typeCode);
        s->ScanType = type->StrongType;
        const QString colorCode = ChildText(e, keys.ScanColorRes);
        const TZOLTScanColorResolutionConstItem *color =
            consts.ColorResolutions->GetItemByID(colorCode);
        if (!color)
            throw Exception(QStringLiteral("TZOLTScanColorResolutionConsts: Could not find ID: ") +
                            colorCode);
        s->ScanColorRes = color->StrongType;
        s->ScanTop = FloatOrZero(ChildText(e, keys.ScanTop));
        s->ScanLeft = FloatOrZero(ChildText(e, keys.ScanLeft));
        s->ScanHeight = FloatOrZero(ChildText(e, keys.ScanHeight));
        s->ScanWidth = FloatOrZero(ChildText(e, keys.ScanWidth));
        s->Brightness = IntOrZero(ChildText(e, keys.Brightness));
        s->Contrast = IntOrZero(ChildText(e, keys.Contrast));
        s->DPI = IntOrZero(ChildText(e, keys.DPI));
        s->ShowUI = StrictBoolean(ChildText(e, keys.ShowUI));
        s->UseADF = StrictBoolean(ChildText(e, keys.UseADF));
        s->Duplex = StrictBoolean(ChildText(e, keys.Duplex));
        s->UseSaveAhead = StrictBoolean(ChildText(e, keys.UseSaveAhead));
        read.push_back(std::move(s));
    }
    for (const auto &s : read)
        AddNew()->Assign(*s);
}

void TZOLTScannerSettingListXML::DoWriteToStorage() {
    CheckRootName(FRootSettingsNodeName);
    QDomDocument doc;
    ClientSvcLoadSettings(FFileName, doc);
    QDomElement list = ClientSvcClearedListElement(doc, FRootSettingsNodeName, FListNodeName);
    const TZOLTScannerSettingConsts &consts = ZOLTScannerSettingConsts();
    const TZOLTScannerSettingConfigConsts &keys = consts.Config();
    for (int i = 0; i < Count(); ++i) {
        const TZOLTScannerSetting &s = *Items(i);
        QDomElement e = doc.createElement(SSettingEntry);
        list.appendChild(e);
        const auto text = [&](QLatin1StringView Name, const QString &Value) {
            ClientSvcAppendText(doc, e, QString(Name), Value);
        };
        text(keys.ScanSettingID, s.ScanSettingID);
        text(keys.ScanSettingName, s.ScanSettingName);
        text(keys.DataSource, s.DataSource);
        text(keys.ScanType, consts.ScanTypes->GetItemByStrongType(s.ScanType)->ID);
        text(keys.ScanColorRes, consts.ColorResolutions->GetItemByStrongType(s.ScanColorRes)->ID);
        text(keys.ScanTop, FloatToStr(s.ScanTop));
        text(keys.ScanLeft, FloatToStr(s.ScanLeft));
        text(keys.ScanHeight, FloatToStr(s.ScanHeight));
        text(keys.ScanWidth, FloatToStr(s.ScanWidth));
        text(keys.Brightness, QString::number(s.Brightness));
        text(keys.Contrast, QString::number(s.Contrast));
        text(keys.DPI, QString::number(s.DPI));
        text(keys.ShowUI, BooleanText(s.ShowUI));
        text(keys.UseADF, BooleanText(s.UseADF));
        text(keys.Duplex, BooleanText(s.Duplex));
        text(keys.UseSaveAhead, BooleanText(s.UseSaveAhead));
    }
    ClientSvcSaveSettings(FFileName, doc, false);
}
